/*
 * Checks how a DXF source splits bytes into lines, from a file and from memory, and how it reports
 * position, status and progress. Most line tests go through all_lines, which reads the same
 * contents both ways, demands equal results and returns the file's lines for comparison with a
 * written list or with a simple model of the rules. Other tests drive a source call by call,
 * because the line count, the progress bar and the mark depend on the order of calls. The last
 * group covers what the constructor refuses to open.
 */
#include "dxf_read/pairs/dxf_line_source.h"

#include "platform/errors.h"
#include "platform/progress.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// One call of next_line: the text it left and whether a line feed ended it. Bytes after the last
// LF come with ended false, and so does the empty read at the end of the input.
struct Line_read {
    std::string text;
    bool ended;
    friend bool operator==(const Line_read&, const Line_read&) = default;
};

// Lets a failed comparison print readable lines: a read without a line end shows as "EOF" (cut).
std::ostream& operator<<(std::ostream& out, const Line_read& line)
{
    return out << '"' << line.text << '"' << (line.ended ? "" : " (cut)");
}

// Reads lines until the first failed read, which is included.
std::vector<Line_read> lines_of(DXF_line_source& source)
{
    std::vector<Line_read> lines;
    for (;;) {
        const bool ended = source.next_line();
        // The text is copied at once, so the list does not depend on what line() refers to after
        // the next call. The failed read is stored too, as it may hold the last line of a file
        // without a final LF.
        lines.push_back({std::string(source.line()), ended});
        if (!ended)
            return lines;
    }
}

// The lines of the contents read from a file; the same bytes read from
// memory must give the same lines.
std::vector<Line_read> all_lines(const std::string& contents)
{
    Temp_file file(contents);
    Thinking_bar bar;
    DXF_line_source from_file(file.path_string(), bar);
    const std::vector<Line_read> lines = lines_of(from_file);
    // An exact-size copy, so that AddressSanitizer sees any read past the end.
    const auto copy = std::make_unique<char[]>(contents.size());
    std::copy(contents.begin(), contents.end(), copy.get());
    DXF_line_source from_memory(std::span<const char>(copy.get(), contents.size()), bar);
    // A mismatch here is recorded without ending the test, so the caller's own comparison of the
    // file's lines still runs.
    EXPECT_EQ(lines_of(from_memory), lines) << "read from memory";
    return lines;
}

TEST(DxfLineSource, LineEnds)
{
    const struct {
        const char* name;
        std::string contents;
        std::vector<Line_read> lines;
    } cases[] = {
        {"LF", "  0\nSECTION\n", {{"  0", true}, {"SECTION", true}, {"", false}}},
        {"CR LF", "  0\r\nSECTION\r\n", {{"  0", true}, {"SECTION", true}, {"", false}}},
        {"lone CR dropped", "  0\rSECTION\n", {{"  0SECTION", true}, {"", false}}},
        {"CR only: one long cut line", "0\rA\r", {{"0A", false}}},
        {"CR CR LF", "a\r\r\nb\n", {{"a", true}, {"b", true}, {"", false}}},
        {"empty lines", "\n\r\n", {{"", true}, {"", true}, {"", false}}},
        {"last line without end", "0\nEOF", {{"0", true}, {"EOF", false}}},
        {"blanks kept", " x \n", {{" x ", true}, {"", false}}},
        {"empty file", "", {{"", false}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(all_lines(c.contents), c.lines) << c.name;
}

TEST(DxfLineSource, LongLinesKeepTheirFirst255Bytes)
{
    const std::string long_line(300, 'x');
    // Dropped CRs do not count towards the limit: 200 y and the first 55 z make the 255 bytes
    // kept, although a CR stood between them.
    const std::string with_cr = std::string(200, 'y') + "\r" + std::string(100, 'z');
    EXPECT_EQ(all_lines(long_line + "\r\nnext\n"),
              (std::vector<Line_read>{{std::string(255, 'x'), true}, {"next", true}, {"", false}}));
    EXPECT_EQ(all_lines(with_cr + "\n"),
              (std::vector<Line_read>{{std::string(200, 'y') + std::string(55, 'z'), true}, {"", false}}));
}

TEST(DxfLineSource, LineEndsAcrossTheBlockBoundaryCountOnce)
{
    // The CR is the last byte of the first block, the LF the first of the next.
    const std::string first = std::string(4000, 'a') + "\n" + std::string(94, 'b');
    // 4000 + 1 + 94 bytes leave exactly one free place in a 4096-byte block, so the byte appended
    // next is the block's last. The cases below rest on this sum.
    ASSERT_EQ(first.size(), 4095u);
    EXPECT_EQ(all_lines(first + "\r\nnext\r\n"),
              (std::vector<Line_read>{{std::string(4000, 'a').substr(0, 255), true},
                                      {std::string(94, 'b'), true},
                                      {"next", true},
                                      {"", false}}));
    // The LF is the last byte of the block.
    EXPECT_EQ(all_lines(first + "\nnext\n"),
              (std::vector<Line_read>{
                  {std::string(255, 'a'), true}, {std::string(94, 'b'), true}, {"next", true}, {"", false}}));
    // A lone CR at the end of a block is dropped.
    EXPECT_EQ(all_lines(first + "\rc\n"),
              (std::vector<Line_read>{
                  {std::string(255, 'a'), true}, {std::string(94, 'b') + "c", true}, {"", false}}));
}

// The cut line b makes next_line return false and status -1, yet its text stays readable. The two
// calls after it fail as well but still count, which brings the line number to 4.
TEST(DxfLineSource, CountsEveryCallAndKeepsFailingAtTheEnd)
{
    Temp_file file("a\nb");
    Thinking_bar bar;
    DXF_line_source source(file.path_string(), bar);
    EXPECT_TRUE(source.next_line());
    EXPECT_EQ(source.status(), 0);
    EXPECT_FALSE(source.next_line());
    EXPECT_EQ(source.line(), "b");
    EXPECT_EQ(source.status(), -1);
    EXPECT_FALSE(source.next_line());
    EXPECT_FALSE(source.next_line());
    EXPECT_EQ(source.line_number(), 4);
}

TEST(DxfLineSource, MemoryLikeAFileOverManyChunks)
{
    std::string contents;
    // Each round adds two LFs, with text lines of 0 to 299 bytes, so lines both under and over the
    // 255 limit fall across some 49 blocks.
    for (int i = 0; contents.size() < 200'000; ++i)
        contents += std::to_string(i) + (i % 7 == 0 ? "\r\n" : "\n") +
                    std::string(static_cast<std::size_t>(i % 300), 'q') + "\n";
    const std::vector<Line_read> lines = all_lines(contents);
    // The extra one is the final failed read, empty here because the contents end in an LF.
    EXPECT_EQ(lines.size(), std::count(contents.begin(), contents.end(), '\n') + 1u);
}

// What the rules give, line by line: each LF ends a line, every CR is
// dropped, a line keeps its first 255 bytes and the bytes after the last LF
// are the cut line that fails.
std::vector<Line_read> lines_by_the_rules(const std::string& contents)
{
    std::vector<Line_read> lines;
    std::string line;
    for (const char c : contents) {
        if (c == '\n') {
            // The cut comes after the CRs are gone, so only kept bytes count towards the limit.
            lines.push_back({line.substr(0, DXF_line_source::max_line_length), true});
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // Added even when empty, to match the failed read that closes every list from lines_of.
    lines.push_back({line.substr(0, DXF_line_source::max_line_length), false});
    return lines;
}

TEST(DxfLineSource, LineEndsAnywhereInLongRunsOfBytes)
{
    // Lines of every length up to past 255, with CRs and LFs at every place a
    // scan many bytes at a time can meet them, across many blocks.
    std::uint32_t state = 12345;
    // The comma makes the lambda return state >> 16, not the value assigned. Unsigned arithmetic
    // wraps at 2^32, and the upper half is used because the low bits of such a generator repeat
    // after short periods. The fixed seed gives the same contents on every run.
    const auto next_random = [&state] { return state = state * 1103515245u + 12345u, state >> 16; };
    // The order matters: index 0 or 1 picks a line end, while 2 + n % 4 picks one of the ordinary
    // characters.
    const char alphabet[] = {'\n', '\r', 'x', 'y', '0', ' '};
    // The scale is an exclusive bound on each run: 0 to 3, 0 to 19 or 0 to 299 bytes.
    for (const int line_scale : {4, 20, 300}) {
        std::string contents;
        while (contents.size() < 20'000) {
            const auto length = next_random() % static_cast<std::uint32_t>(line_scale);
            for (std::uint32_t i = 0; i < length; ++i)
                contents += alphabet[2 + next_random() % 4];
            // Line ends of each kind, sometimes with a stray CR before them.
            if (next_random() % 5 == 0)
                contents += '\r';
            // When a lone CR is drawn the line does not end, so the next run joins it and lines
            // can grow past the scale.
            contents += next_random() % 3 == 0 ? "\r\n" : std::string(1, alphabet[next_random() % 2]);
        }
        EXPECT_EQ(all_lines(contents), lines_by_the_rules(contents)) << "line scale " << line_scale;
    }
}

TEST(DxfLineSource, LeadingBytesLeaveThePositionAlone)
{
    const std::string contents = "0\nSECTION\n";
    Temp_file file(contents);
    Thinking_bar bar;
    DXF_line_source from_file(file.path_string(), bar);
    DXF_line_source from_memory(std::span<const char>(contents), bar);
    for (DXF_line_source* source : {&from_file, &from_memory}) {
        EXPECT_TRUE(source->next_line());
        // The bytes come from the start of the input although one line is already read, and asking
        // for 100 gives just the 10 there are. The next read must still give SECTION.
        EXPECT_EQ(source->leading_bytes(4), "0\nSE");
        EXPECT_EQ(source->leading_bytes(100), contents);
        EXPECT_TRUE(source->next_line());
        EXPECT_EQ(source->line(), "SECTION");
    }
}

TEST(DxfLineSource, ProgressOfASmallFile)
{
    Temp_file file("0\nEOF\n");
    Thinking_bar bar;
    bar.set_Position(77);
    DXF_line_source source(file.path_string(), bar);
    // The maximum counts whole blocks of 4096, so 6 bytes give 0, and opening the source resets
    // the old position 77.
    EXPECT_EQ(bar.Max(), 0);
    EXPECT_EQ(bar.Position(), 0);
    source.next_line();
    // The position moves once per block fetched, not per line: both lines come from the first
    // block, and each call past the end tries another fetch and adds one.
    EXPECT_EQ(bar.Position(), 1);
    source.next_line();
    EXPECT_EQ(bar.Position(), 1);
    source.next_line(); // past the end
    EXPECT_EQ(bar.Position(), 2);
    source.next_line();
    EXPECT_EQ(bar.Position(), 3);
}

TEST(DxfLineSource, ProgressCountsBlocksAndSaturates)
{
    std::string contents;
    while (contents.size() < 3 * 4096 + 10)
        contents += "line\n";
    Temp_file file(contents);
    Thinking_bar bar;
    DXF_line_source source(file.path_string(), bar);
    // The contents come to 12300 bytes, three whole blocks and 12 bytes over. The maximum leaves
    // out the partial block, so the position ends above it.
    EXPECT_EQ(bar.Max(), 3);
    while (source.next_line()) {
    }
    EXPECT_EQ(bar.Position(), 5); // four blocks with bytes, one empty read

    // One step reaches 65535, and the second must stay there.
    bar.set_Position(65534);
    source.fill_buffer();
    source.fill_buffer();
    EXPECT_EQ(bar.Position(), 65535);
}

TEST(DxfLineSource, MaxOfAHugeFileIsClamped)
{
    Temp_file file;
    // A sparse file: 70000 blocks without writing them.
    ASSERT_EQ(::truncate(file.path_string().c_str(), 70000LL * 4096), 0);
    Thinking_bar bar;
    DXF_line_source source(file.path_string(), bar);
    // 70000 blocks exceed the bar's limit of 65535.
    EXPECT_EQ(bar.Max(), 65535);
}

TEST(DxfLineSource, OpeningFailuresCarryTheSystemText)
{
    Thinking_bar bar;
    Temp_file folder;
    try {
        DXF_line_source source((folder.folder() / "missing.dxf").string(), bar);
        FAIL() << "a missing file opened";
    } catch (const Io_error& error) {
        EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos)
            << error.what();
    }
    // A folder exists but cannot be read as a file, so the constructor must throw here too.
    EXPECT_THROW(DXF_line_source(folder.folder().string(), bar), Io_error);
}

TEST(DxfLineSource, StreamsThatMayNeverEndAreRefusedWithoutWaiting)
{
    Temp_file folder;
    const std::string fifo = (folder.folder() / "pipe").string();
    // Opening a pipe for reading normally waits until a writer appears, and /dev/zero never
    // reaches an end, so a missing check would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Thinking_bar bar;
    for (const std::string& name : {fifo, std::string("/dev/zero")}) {
        try {
            DXF_line_source source(name, bar);
            FAIL() << name << " opened";
        } catch (const Io_error& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open " + name + ": not a regular file");
        }
    }
}

TEST(DxfLineSource, ReadOnlyFilesOpen)
{
    Temp_file file("0\nEOF\n");
    ASSERT_EQ(::chmod(file.path_string().c_str(), 0444), 0);
    Thinking_bar bar;
    DXF_line_source source(file.path_string(), bar);
    EXPECT_TRUE(source.next_line());
    EXPECT_EQ(source.line(), "0");
}

TEST(DxfLineSource, RewindGoesBackToTheMark)
{
    const std::string contents = "a\nb\nc\n";
    Temp_file file(contents);
    Thinking_bar bar;
    DXF_line_source from_file(file.path_string(), bar);
    DXF_line_source from_memory(std::span<const char>(contents), bar);
    for (DXF_line_source* source : {&from_file, &from_memory}) {
        source->next_line();
        source->mark_position();
        source->next_line();
        source->next_line();
        source->rewind_to_mark();
        EXPECT_TRUE(source->next_line());
        EXPECT_EQ(source->line(), "b");
        // Rewinding moves the reading place but not the count: three calls before it and one after
        // make 4, though b is the second line.
        EXPECT_EQ(source->line_number(), 4);
    }
}

} // namespace
