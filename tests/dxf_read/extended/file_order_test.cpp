// The extended reading of whole files as other readers take them: values with
// blanks, long lines, bytes after EOF, files cut short, sections in any order.

#include "dxf_read/read_fixture.h"
#include "entities/line_circle_arc.h"
#include "entities/text.h"
#include "support/dxf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The body must already be finished pair text, since it is only set between the SECTION/name pairs
// and the ENDSEC pair. The wrapper adds four lines before the body and two after it, which the
// expected line numbers below count on.
std::string section(std::string_view name, const std::string& body)
{
    return dxf_text({{0, "SECTION"}, {2, name}}) + body + dxf_text({{0, "ENDSEC"}});
}

const std::string header = section("HEADER", dxf_text({{9, "$ACADVER"}, {1, "AC1009"}}));
const std::string tables = section("TABLES", dxf_text({{0, "TABLE"},
                                                       {2, "LAYER"},
                                                       {0, "LAYER"},
                                                       {2, "A"},
                                                       {62, "1"},
                                                       {0, "LAYER"},
                                                       {2, "B"},
                                                       {62, "2"},
                                                       {0, "ENDTAB"}}));
const std::string two_entities = dxf_text({{0, "LINE"},
                                           {8, "A"},
                                           {10, "1"},
                                           {20, "2"},
                                           {11, "3"},
                                           {21, "4"},
                                           {0, "CIRCLE"},
                                           {8, "B"},
                                           {10, "0"},
                                           {20, "0"},
                                           {40, "10"}});
// Must stay below two_entities: constants of one source file are initialised in the order of their
// definition, and this one copies that text.
const std::string entities = section("ENTITIES", two_entities);
const std::string eof = dxf_text({{0, "EOF"}});

// Gives one "name/colour" string for each layer, such as "A/1", in the order the reading holds
// them, so a comparison checks order as well as colour.
std::vector<std::string> layer_colours(const Read_result& r)
{
    std::vector<std::string> names;
    for (const auto& layer : r.layers)
        names.push_back(layer->name + "/" + std::to_string(layer->layer_colour));
    return names;
}

TEST(ExtendedValues, NumbersWithBlanksRealsForIntegersAndPlusExponentsAreRead)
{
    const std::string line =
        dxf_text(
            {{0, "LINE"}, {8, "A"}, {62, " 3 "}, {10, "1.5\t"}, {20, " 2"}, {11, "1.5E+1"}, {21, "\t4\t"}}) +
        "  0 \r\nCIRCLE\r\n8\r\nB\r\n62\r\n5.0\r\n40\r\n2e+0\r\n";
    // The colours 3 and 5 differ from those of layers A and B (1 and 2), so a value dropped in
    // favour of the layer's colour would show. The circle's text is written by hand to put blanks
    // around a group code too.
    const Read_result r(header + tables + section("ENTITIES", line) + eof);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(r.prompts.shown.empty()) << r.prompts.texts().front();
    // at(0) throws when no such entity was read and the reference cast throws when the type
    // differs; either one fails the test instead of reading a wrong object.
    const auto& read_line = dynamic_cast<const Line_&>(*r.entities("A", "Line_").at(0));
    EXPECT_EQ(read_line.colinx, 3);
    EXPECT_EQ(read_line.p1.x, 1.5);
    EXPECT_EQ(read_line.p1.y, 2);
    EXPECT_EQ(read_line.p2.x, 15);
    EXPECT_EQ(read_line.p2.y, 4);
    const auto& circle = dynamic_cast<const Circle_&>(*r.entities("B", "Circle_").at(0));
    EXPECT_EQ(circle.colinx, 5);
    EXPECT_EQ(circle.radius, 2);

    // The classic reading keeps its strict rules.
    const Read_result classic(header + tables + section("ENTITIES", line) + eof, {}, classic_reading);
    EXPECT_FALSE(classic.prompts.shown.empty());
}

TEST(ExtendedValues, ValuesThatAreNoNumberAreToldOncePerCauseWithACount)
{
    std::string bad;
    // Each of the three lines has one bad integer (62) and one bad real (10). With the circle's
    // "1,5", where a comma stands for the point, that makes 3 integers and 4 reals.
    for (int i = 0; i < 3; ++i)
        bad += dxf_text({{0, "LINE"}, {8, "A"}, {62, "red"}, {10, "x"}, {11, "1"}});
    bad += dxf_text({{0, "CIRCLE"}, {8, "B"}, {40, "1,5"}});
    const Read_result r(header + tables + section("ENTITIES", bad) + eof, {Prompt_answer::cancel});
    // A bad value costs only itself: all four entities are kept, even the circle whose radius
    // could not be read.
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=3", "B:Circle_=1"}));
    EXPECT_EQ(
        r.prompts.texts(),
        (std::vector<std::string>{
            "Invalid Integer conversion: 3 values not read, left at their defaults (the first at line 44)",
            "Invalid Floating point conversion: 4 values not read, left at their defaults (the first at "
            "line 46)"}));
    // The colour stays at its default, so the layer's (1) is taken; the end
    // point is as given.
    const auto& line = dynamic_cast<const Line_&>(*r.entities("A", "Line_").at(0));
    EXPECT_EQ(line.colinx, 1);
    EXPECT_EQ(line.p1.x, 0);
    EXPECT_EQ(line.p2.x, 1);
}

TEST(ExtendedLines, ALongLineIsReadWholeWhereTheClassicReadingCutsIt)
{
    // One text fits a block; the other spans several.
    for (const std::size_t length : {300u, 9000u}) {
        std::string value;
        // The running alphabet makes a piece put in the wrong place visible, which one repeated
        // letter would hide.
        for (std::size_t i = 0; i < length; ++i)
            value += static_cast<char>('a' + i % 26);
        const std::string file =
            header + tables + section("ENTITIES", dxf_text({{0, "TEXT"}, {8, "A"}, {40, "1"}, {1, value}})) +
            eof;
        const Read_result r(file);
        EXPECT_EQ(dynamic_cast<const Text_&>(*r.entities("A", "Text_").at(0)).textstr, value) << length;
        const Read_result classic(file, {}, classic_reading);
        // Both lengths exceed 255, so the classic reading must cut both to the same first 255
        // characters.
        EXPECT_EQ(dynamic_cast<const Text_&>(*classic.entities("A", "Text_").at(0)).textstr,
                  value.substr(0, 255))
            << length;
    }
}

TEST(ExtendedFileOrder, BytesAfterTheEofPairAreNotRead)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes inside the second text, which a plain literal would end
    // at, and gives the list one element type. The first and third texts are well-formed pairs, so
    // reading on would add a second line on A or open another section.
    for (const std::string& junk : {dxf_text({{0, "LINE"}, {8, "A"}, {0, "SECTION"}, {2, "TABLES"}}),
                                    "\x1a\0\0\xff garbage\r\n"s, "0\r\nSECTION\r\n2\r\nENTITIES\r\n"s}) {
        // Also where the section's end is left out and EOF closes it.
        for (const std::string& body :
             {entities, dxf_text({{0, "SECTION"}, {2, "ENTITIES"}}) + two_entities}) {
            const Read_result r(tables + body + eof + junk);
            EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1", "B:Circle_=1"}));
            EXPECT_TRUE(r.prompts.shown.empty()) << r.prompts.texts().front();
            EXPECT_TRUE(r.messages.empty()) << r.messages[0];
        }
    }
}

TEST(ExtendedFileOrder, AFileCutShortKeepsWhatWasReadAndTellsWhereOnce)
{
    const std::string whole = header + tables + entities + eof;
    // What is told names the innermost thing left open, with the line where it starts rather than
    // where the file stops. An entity counts as complete only once the next code 0 pair follows:
    // after "40, 10" the circle has all its values and is still dropped, while with ENDSEC it is
    // kept and the lacking EOF is not told.
    const struct {
        std::string cut_after; // the file ends after the first occurrence of this text
        std::string told;
        std::vector<std::string> contents;
    } cases[] = {
        {"$ACADVER\r\n", "File ends inside the HEADER section at line 1", {}},
        {"0\r\nLAYER\r\n2\r\nA\r\n", "File ends inside the TABLES section at line 11", {}},
        {"ENTITIES\r\n", "File ends inside the ENTITIES section at line 35", {}},
        {"CIRCLE\r\n8\r\nB\r\n10\r\n0\r\n", "File ends inside CIRCLE at line 51", {"A:Line_=1"}},
        {"40\r\n10\r\n", "File ends inside CIRCLE at line 51", {"A:Line_=1"}},
        {"40\r\n10\r\n0\r\nENDSEC\r\n", "", {"A:Line_=1", "B:Circle_=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut_after);
        // Each cut_after must occur in the whole text, and its first occurrence counts. "0, LAYER,
        // 2, A" skips the table's own name pair, because there LAYER follows a 2.
        const std::string cut = whole.substr(0, whole.find(c.cut_after) + c.cut_after.size());
        const Read_result r(cut);
        EXPECT_EQ(r.contents(), c.contents);
        if (c.told.empty()) {
            EXPECT_TRUE(r.prompts.shown.empty()) << r.prompts.texts().front();
            continue;
        }
        // Stops the test here on a mismatch, as the next line reads the first prompt and needs it
        // to exist.
        ASSERT_EQ(r.prompts.texts(), std::vector<std::string>{c.told});
        EXPECT_EQ(r.prompts.shown[0].title, "DXF Read Error");
    }
}

TEST(ExtendedFileOrder, SectionsInAnyOrderAndEntitiesAloneAreRead)
{
    // In the first two files the entities name layers A and B before the table does, and the
    // table's colours must still win. The last file has neither tables nor EOF.
    const struct {
        std::string file;
        std::vector<std::string> layers;
    } cases[] = {
        {header + entities + tables + eof, {"A/1", "B/2"}},
        {entities + header + tables + eof, {"A/1", "B/2"}},
        // Layers no table gives are made as CAD programs make them: colour 7.
        {entities + eof, {"A/7", "B/7"}},
        {entities, {"A/7", "B/7"}},
    };
    for (const auto& c : cases) {
        const Read_result r(c.file);
        EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1", "B:Circle_=1"}));
        EXPECT_EQ(layer_colours(r), c.layers);
        for (const auto& shown : r.prompts.shown)
            ADD_FAILURE() << shown.text;
    }
}

TEST(ExtendedFileOrder, BlocksWithoutBlockRecordsAndAfterTheEntitiesAreRead)
{
    const std::string block = section("BLOCKS", dxf_text({{0, "BLOCK"},
                                                          {8, "0"},
                                                          {2, "U"},
                                                          {10, "0"},
                                                          {20, "0"},
                                                          {0, "LINE"},
                                                          {8, "0"},
                                                          {11, "1"},
                                                          {0, "ENDBLK"}}));
    const std::string insert =
        section("ENTITIES", dxf_text({{0, "INSERT"}, {8, "A"}, {2, "U"}, {10, "5"}, {20, "5"}}));
    const Read_result r(header + tables + block + insert + eof);
    // The line in the block lies on layer 0 but is counted on A, the layer of the insert that
    // places it.
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Insert_=1", "A:Line_=1"}));
    EXPECT_TRUE(r.prompts.shown.empty());
}

} // namespace

namespace {

using namespace std::string_literals;

// A binary file of later form (two-byte codes) from its pairs: values of
// codes 10 to 59 are doubles, 60 to 79 16-bit integers, the rest text here.
std::string binary_file(std::initializer_list<std::pair<std::uint16_t, std::string_view>> pairs)
{
    // The s suffix keeps the closing zero byte. The opening is 22 bytes long: 18 letters and
    // blanks, two line-end bytes, 0x1A and the zero.
    std::string bytes = "AutoCAD Binary DXF\r\n\x1a\0"s;
    // Copies the value's bytes as they lie in memory, so the argument's type sets the width in the
    // file and the machine sets the byte order.
    const auto append = [&bytes](const auto& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    for (const auto& [code, value] : pairs) {
        append(code);
        // A real takes 2 + 8 bytes with its code and an integer 2 + 2. The cast to 16 bits is
        // needed because stoi gives an int, which would append more bytes and shift all later
        // pairs. A text takes its length and a closing zero, so "A" makes 4 bytes in all.
        if (code >= 10 && code < 60)
            append(std::stod(std::string(value)));
        else if (code >= 60 && code < 80)
            append(static_cast<std::int16_t>(std::stoi(std::string(value))));
        else
            bytes.append(value).push_back('\0');
    }
    return bytes;
}

TEST(ExtendedBinary, ABinaryFileReadsAsItsTextAndACutOneTellsTheByte)
{
    const std::string file = binary_file({{0, "SECTION"},
                                          {2, "ENTITIES"},
                                          {0, "LINE"},
                                          {8, "A"},
                                          {62, "3"},
                                          {10, "1.5"},
                                          {20, "2"},
                                          {11, "3"},
                                          {21, "4"},
                                          {0, "CIRCLE"},
                                          {8, "B"},
                                          {40, "2"},
                                          {0, "ENDSEC"},
                                          {0, "EOF"}});
    const Read_result r(file);
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1", "B:Circle_=1"}));
    EXPECT_TRUE(r.prompts.shown.empty()) << r.prompts.texts().front();
    const auto& line = dynamic_cast<const Line_&>(*r.entities("A", "Line_").at(0));
    EXPECT_EQ(line.colinx, 3);
    EXPECT_EQ(line.p1.x, 1.5);
    EXPECT_EQ(line.p2.y, 4);

    // Cut inside the circle's radius: the line stays, the circle (at byte
    // 22 + 10 + 11 + 7 + 4 + 4 + 4 * 10 = 98) is told.
    const Read_result cut(file.substr(0, file.find("B\0"s) + 5));
    // The cut keeps "B", its zero, the two bytes of code 40 and one of the radius's eight.
    // Searching with the zero matters, as a bare "B" would first match in "Binary" of the opening.
    EXPECT_EQ(cut.contents(), (std::vector<std::string>{"A:Line_=1"}));
    EXPECT_EQ(cut.prompts.texts(), (std::vector<std::string>{"File ends inside CIRCLE at byte 98"}));

    // Cut after the EOF pair's code: the drawing is whole, the damage told.
    const Read_result no_eof(file.substr(0, file.size() - 3));
    // The EOF pair is 2 + 3 + 1 = 6 bytes, and dropping three leaves its code and the "E". The
    // pair starts at size - 6, here 136 - 6 = 130. ENDSEC has already closed the circle, so both
    // entities stay.
    EXPECT_EQ(no_eof.contents(), (std::vector<std::string>{"A:Line_=1", "B:Circle_=1"}));
    EXPECT_EQ(no_eof.prompts.texts(), (std::vector<std::string>{"Binary DXF ends inside the pair at byte " +
                                                                std::to_string(file.size() - 6)}));

    // The classic reading does not read binary files.
    const Read_result classic(file, {}, classic_reading);
    EXPECT_TRUE(classic.layers.empty());
}

} // namespace
