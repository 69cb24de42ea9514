/*
 * Steps through DXF text pair by pair and checks codes, values, status and line numbers. Each test
 * writes a temporary file and opens a DXF_Reader on it, then calls next_group_code() and looks at
 * current_value() or converts it. A bad group code shows in the returned -2 and in status(),
 * whereas a bad value raises DXF_read_exception when it is converted. Other tests cover marking
 * and rewinding, pairs put back, points, and the progress bar that the constructor sets.
 */
#include "dxf_read/dxf_reader.h"

#include "platform/progress.h"
#include "support/dxf_text.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps its own copy of a pair, since next_pair() fills the same two variables again and again.
// The defaulted == lets whole vectors be compared.
struct Pair_read {
    std::int32_t code;
    std::string value;
    friend bool operator==(const Pair_read&, const Pair_read&) = default;
};

// The quotes make blanks at either end of a value visible in a failure message.
std::ostream& operator<<(std::ostream& out, const Pair_read& pair)
{
    return out << pair.code << ":\"" << pair.value << '"';
}

// Collects pairs until next_pair() fails. A 0/EOF pair does not end the loop: it is returned like
// the others.
std::vector<Pair_read> all_pairs(const std::string& contents)
{
    Temp_file file(contents);
    DXF_Reader reader(file.path_string());
    std::vector<Pair_read> pairs;
    std::int32_t code = 0;
    std::string value;
    while (reader.next_pair(code, value))
        pairs.push_back({code, value});
    return pairs;
}

TEST(DxfReaderPairs, LfAndCrLfFilesReadAlike)
{
    const std::initializer_list<Dxf_pair> pairs = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, " a b "},
                                                   {10, "1.5"},    {0, "ENDSEC"},   {0, "EOF"}};
    const auto with_lf = all_pairs(dxf_text(pairs, "\n"));
    EXPECT_EQ(with_lf, all_pairs(dxf_text(pairs, "\r\n")));
    ASSERT_EQ(with_lf.size(), 7u);
    // Blanks around a value belong to it, unlike those before a group code.
    EXPECT_EQ(with_lf[3], (Pair_read{8, " a b "}));
}

// Leading blanks and a sign are accepted, a trailing blank is not. The failures all return -2, and
// status() tells them apart: 1 for an empty line, 2 for a line that is no integer, 3 for a blank
// after the number.
TEST(DxfReaderPairs, GroupCodeLines)
{
    const struct {
        std::string code_line;
        std::int32_t code;
        std::int32_t status;
    } cases[] = {
        {"  0", 0, 0},  {" 10", 10, 0}, {"+10", 10, 0}, {"999", 999, 0}, {"-5", -5, 0},
        {"10 ", -2, 3}, {"1O", -2, 2},  {"", -2, 1},    {"1.0", -2, 2},
    };
    for (const auto& c : cases) {
        Temp_file file(c.code_line + "\r\nvalue\r\n");
        DXF_Reader reader(file.path_string());
        reader.set_read_options(Read_options{.classic = true});
        EXPECT_EQ(reader.next_group_code(), c.code) << '"' << c.code_line << '"';
        EXPECT_EQ(reader.status(), c.status) << '"' << c.code_line << '"';
        if (c.status == 0) {
            EXPECT_EQ(reader.current_value(), "value");
        }
    }
}

TEST(DxfReaderPairs, ABadCodeStopsThePairsUntilARewind)
{
    Temp_file file(dxf_text({{0, "A"}}) + "1O\r\nB\r\n" + dxf_text({{0, "C"}, {0, "D"}}));
    DXF_Reader reader(file.path_string());
    reader.mark_position();
    EXPECT_EQ(reader.next_group_code(), 0);
    EXPECT_EQ(reader.next_group_code(), -2);
    EXPECT_EQ(reader.status(), 2);
    // Each further call takes one line and still fails: the block is not re-read.
    EXPECT_EQ(reader.next_group_code(), -2);
    EXPECT_EQ(reader.next_group_code(), -2);
    EXPECT_EQ(reader.line_number(), 5);
    reader.rewind_to_mark();
    EXPECT_EQ(reader.next_group_code(), 0);
    EXPECT_EQ(reader.current_value(), "A");
    EXPECT_EQ(reader.status(), 0);
}

TEST(DxfReaderPairs, ABadCodeEndsAtTheNextBlockRead)
{
    // After the bad code, lines of "7" fill the first block; the last one
    // crosses into the second block, whose read clears the failure.
    std::string contents = "1O\n";
    // Starts at 3 bytes and adds 2 at a time, so it lands exactly on 4095 after 2046 lines. The
    // "7" added next is the last byte of the first 4096-byte block, and its line end is the first
    // byte of the second.
    while (contents.size() < 4095)
        contents += "7\n";
    ASSERT_EQ(contents.size(), 4095u);
    contents += "7\nafter\n";
    Temp_file file(contents);
    DXF_Reader reader(file.path_string());
    EXPECT_EQ(reader.next_group_code(), -2);
    int failures = 0;
    std::int32_t code = -2;
    // The limit of 5000 ends the loop if the failure is never cleared.
    while ((code = reader.next_group_code()) == -2 && failures < 5000)
        ++failures;
    EXPECT_EQ(failures, 2046);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(reader.current_value(), "after");
}

TEST(DxfReaderPairs, ValueConversions)
{
    Temp_file file(
        dxf_text({{62, "256"}, {62, "2.0"}, {10, "1.0E+20"}, {10, "1."}, {10, "12 "}, {0, "EOF"}}));
    DXF_Reader reader(file.path_string());
    reader.set_read_options(Read_options{.classic = true});
    reader.next_group_code();
    EXPECT_EQ(reader.value_as_integer(), 256);
    reader.next_group_code();
    try {
        reader.value_as_integer();
        FAIL() << "2.0 converted to an integer";
    } catch (const DXF_read_exception& error) {
        EXPECT_STREQ(error.what(), "Invalid Integer conversion\r\nError occured at or near line number 4");
    }
    reader.next_group_code();
    EXPECT_EQ(reader.value_as_real(), 1.0e20);
    for (const char* expected_line : {"8", "10"}) {
        reader.next_group_code();
        try {
            reader.value_as_real();
            FAIL() << reader.current_value() << " converted to a real";
        } catch (const DXF_read_exception& error) {
            EXPECT_EQ(
                std::string(error.what()),
                std::string("Invalid Floating point conversion\r\nError occured at or near line number ") +
                    expected_line);
        }
    }
    // The failed values were consumed; reading goes on.
    EXPECT_EQ(reader.next_group_code(), 0);
    EXPECT_EQ(reader.current_value(), "EOF");
}

TEST(DxfReaderPairs, AValueErrorInTheFirstPairIsOnLine2)
{
    Temp_file file(dxf_text({{10, "x"}}));
    DXF_Reader reader(file.path_string());
    reader.set_read_options(Read_options{.classic = true});
    std::int32_t code = 0;
    double real = 0;
    try {
        reader.next_real_pair(code, real);
        FAIL();
    } catch (const DXF_read_exception& error) {
        EXPECT_STREQ(error.what(),
                     "Invalid Floating point conversion\r\nError occured at or near line number 2");
    }
}

// With -1 as the line number the text stands alone, while 0 is still added as a line.
TEST(DxfReaderPairs, ExceptionWithoutLineNumber)
{
    EXPECT_STREQ(DXF_read_exception("User aborted", -1).what(), "User aborted");
    EXPECT_STREQ(DXF_read_exception("m", 0).what(), "m\r\nError occured at or near line number 0");
}

// The pair put back comes before the rest of the file and takes no lines, so the count stays at 2.
TEST(DxfReaderPairs, PutBackPairComesBackUnread)
{
    Temp_file file(dxf_text({{8, "A"}, {8, "B"}}));
    DXF_Reader reader(file.path_string());
    reader.next_group_code();
    reader.push_back_pair(0, "LINE");
    EXPECT_EQ(reader.next_group_code(), 0);
    EXPECT_EQ(reader.current_value(), "LINE");
    EXPECT_EQ(reader.line_number(), 2);
    EXPECT_EQ(reader.next_group_code(), 8);
    EXPECT_EQ(reader.current_value(), "B");
}

// The line number counts lines read, not the place in the file. The first pair brings it to 2, and
// reading 1/B twice brings it to 4 and then 6. The mark can be used again after a rewind.
TEST(DxfReaderPairs, RewindRightAfterMarkChangesNothingButTheLineCount)
{
    Temp_file file(dxf_text({{0, "A"}, {1, "B"}, {2, "C"}}));
    DXF_Reader reader(file.path_string());
    reader.next_group_code();
    reader.mark_position();
    reader.rewind_to_mark();
    EXPECT_EQ(reader.next_group_code(), 1);
    EXPECT_EQ(reader.current_value(), "B");
    EXPECT_EQ(reader.line_number(), 4);
    reader.rewind_to_mark();
    EXPECT_EQ(reader.next_group_code(), 1);
    EXPECT_EQ(reader.line_number(), 6);
}

// A last line without a line end is not handed out as a value. The code is already set to -2 by
// then, but the value is left alone.
TEST(DxfReaderPairs, EndOfData)
{
    Temp_file file("0\r\nEOF"); // the value line has no end
    DXF_Reader reader(file.path_string());
    std::int32_t code = 0;
    std::string value = "untouched";
    EXPECT_FALSE(reader.next_pair(code, value));
    EXPECT_EQ(code, -2);
    EXPECT_EQ(value, "untouched");
    EXPECT_EQ(reader.status(), -1);
    EXPECT_EQ(reader.next_group_code(), -2);
}

// The pair 20/9 is skipped because x must come from group 10; y then comes from the 30 pair,
// whatever its code, and z is not touched. When the data ends after x, the call returns false with
// x already stored.
TEST(DxfReaderPairs, NextPointTakesXFromGroup10AndYFromThePairAfterIt)
{
    Temp_file file(dxf_text({{20, "9"}, {10, "1.5"}, {30, "2.5"}, {10, "7"}}));
    DXF_Reader reader(file.path_string());
    Point3D point{0, 0, 42};
    EXPECT_TRUE(reader.next_point(point));
    EXPECT_EQ(point.x, 1.5);
    EXPECT_EQ(point.y, 2.5);
    EXPECT_EQ(point.z, 42);
    Point3D cut{0, 0, 0};
    EXPECT_FALSE(reader.next_point(cut));
    EXPECT_EQ(cut.x, 7);
}

// 8197 bytes hold two whole blocks of 4096, hence a maximum of 2. The position is set to 9 first
// so that the reset to 0 can be seen.
TEST(DxfReaderPairs, ConstructionSetsTheBar)
{
    Temp_file file(std::string(2 * 4096 + 5, '\n'));
    bar().set_Position(9);
    DXF_Reader reader(file.path_string());
    EXPECT_EQ(bar().Max(), 2);
    EXPECT_EQ(bar().Position(), 0);
}

} // namespace
