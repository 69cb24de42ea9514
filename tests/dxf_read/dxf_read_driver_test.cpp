/*
 * Checks whole reads, from the text of a file to the layers, extents, prompts and progress events
 * that come out. Tests join section texts, hand them to Read_result with options, and compare what
 * it recorded. The expected events retell the order of a read: header, tables, blocks, entities,
 * with a rewind after a failed search, then a scan of the extents if the header gave none that can
 * be used. The classic and the extended reading differ in places, and the extended one applies
 * where no options are given. Two tests drive DXF_Reader directly, to watch ownership and memory
 * running out.
 */
#include "read_fixture.h"
#include "support/dxf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>

namespace {

// Adds 4 lines before the body and 2 after it, which the expected line numbers below count on. An
// empty body gives a section that ends at once.
std::string section(std::string_view name, const std::string& body)
{
    return dxf_text({{0, "SECTION"}, {2, name}}) + body + dxf_text({{0, "ENDSEC"}});
}

// Neither corner is the origin, so a read that takes these extents needs no scan.
const std::string header_body =
    dxf_text({{9, "$EXTMIN"}, {10, "-5"}, {20, "-6"}, {9, "$EXTMAX"}, {10, "50"}, {20, "60"}});
const std::string tables_body = dxf_text({{0, "TABLE"},
                                          {2, "LAYER"},
                                          {0, "LAYER"},
                                          {2, "A"},
                                          {62, "1"},
                                          {0, "LAYER"},
                                          {2, "B"},
                                          {62, "2"},
                                          {0, "ENDTAB"}});
// The circle of radius 10 about the origin encloses the line from (1, 2) to (3, 4), so a scan of
// both gives -10 and 10 in x and y.
const std::string entities_body = dxf_text({{0, "LINE"},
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
const std::string eof = dxf_text({{0, "EOF"}});

// Recorded events start with "show:" for a plain message and with "bar:" for one shown with the
// progress bar. The notice test cuts off the 5 characters of "show:" with substr(5).
const std::string no_header = "show:No Header or invalid Header section in DXF file";
const std::string no_tables = "show:No Layers or invalid Tables section in DXF file";
const std::string scanning = "show:File contained no Max/Min extents. Scanning...";
const std::string reading = "bar:Reading DXF file...";
// Has no prefix, as it is compared with the text of a prompt and not with a progress event.
const std::string no_entities = "No Entities or invalid Entities section in DXF file";

void expect_point(const Point3D& point, double x, double y, double z)
{
    EXPECT_EQ(point.x, x);
    EXPECT_EQ(point.y, y);
    EXPECT_EQ(point.z, z);
}

// The absent BLOCKS section brings no notice, pause or prompt. The bar is shown twice, at the
// start and again for the entities, and no scan follows because the header gave both corners.
TEST(DxfReadFile, AFileWithoutBlocksReadsQuietly)
{
    const Read_result r(section("HEADER", header_body) + section("TABLES", tables_body) +
                            section("ENTITIES", entities_body) + eof,
                        {}, classic_reading);
    EXPECT_TRUE(r.returned);
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1", "B:Circle_=1"}));
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(r.prompts.shown.empty());
    EXPECT_TRUE(r.prompts.pauses.empty());
    EXPECT_EQ(r.progress.events, (std::vector<std::string>{reading, reading, "hide"}));
    expect_point(r.min_extent, -5, -6, 0);
    expect_point(r.max_extent, 50, 60, 0);
    // No VPORT table was read, so the ratio is still 1.
    EXPECT_EQ(r.aspect_ratio, 1.0);
}

// Groups 2 and 8 of the block pass silently, while its 0 pairs are listed, down to the ENDSEC of
// the section. The LINE inside the block is not built, so layer A still holds one line.
TEST(DxfReadFile, BlocksArePassedOverWithTheirZeroPairsReported)
{
    const Read_result r(
        section("HEADER", header_body) + section("TABLES", tables_body) +
            section("BLOCKS", dxf_text({{0, "BLOCK"}, {2, "X"}, {0, "LINE"}, {8, "A"}, {0, "ENDBLK"}})) +
            section("ENTITIES", entities_body) + eof,
        {}, Read_options{.classic = true});
    EXPECT_EQ(r.messages, (std::vector<std::string>{"BLOCK", "LINE", "ENDBLK", "ENDSEC"}));
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1", "B:Circle_=1"}));
    EXPECT_TRUE(r.prompts.shown.empty());
}

// The search for HEADER stops at TABLES and uses up that name, so the tables can be found
// afterwards only because of the rewind. The absence of the no-tables notice from the events shows
// that it worked.
TEST(DxfReadFile, MissingHeaderRewindsAndScansTheExtents)
{
    const Read_result r(section("TABLES", tables_body) + section("ENTITIES", entities_body) + eof);
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1", "B:Circle_=1"}));
    EXPECT_EQ(r.progress.events, (std::vector<std::string>{reading, no_header, reading, scanning, "hide"}));
    // One pause belongs to the missing header, the other to the scan.
    EXPECT_EQ(r.prompts.pauses, (std::vector<int>{1500, 1500}));
    EXPECT_TRUE(r.prompts.shown.empty());
    // Widened from the origin over the line and the circle.
    expect_point(r.max_extent, 10, 10, 0);
    expect_point(r.min_extent, -10, -10, 0);
}

// With header and tables both missing there are three notices, in the order header, tables, scan.
// Layers A and B still come into being, made for the entities that name them.
TEST(DxfReadFile, NoticesOfTheExtendedReadingGoToTheirListenerWithoutAPause)
{
    const std::string no_header_or_tables = section("ENTITIES", entities_body) + eof;
    std::vector<std::string> notices;
    Read_options listened;
    listened.notice = [&](const std::string& notice) { notices.push_back(notice); };
    const Read_result extended(no_header_or_tables, {}, listened);
    EXPECT_EQ(extended.contents(), (std::vector<std::string>{"A:Line_=1", "B:Circle_=1"}));
    EXPECT_EQ(notices,
              (std::vector<std::string>{no_header.substr(5), no_tables.substr(5), scanning.substr(5)}));
    EXPECT_TRUE(extended.prompts.pauses.empty());
    EXPECT_TRUE(extended.prompts.shown.empty());
    // The passed-over names' list stays theirs alone.
    for (const std::string& notice : notices)
        EXPECT_EQ(std::find(extended.messages.begin(), extended.messages.end(), notice),
                  extended.messages.end());

    // The classic reading pauses for each, listener or not; so does the
    // extended one without a listener.
    notices.clear();
    listened.classic = true;
    const Read_result classic(no_header_or_tables, {}, listened);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(classic.prompts.pauses, (std::vector<int>{1500, 1500, 1500}));
    EXPECT_EQ(Read_result(no_header_or_tables).prompts.pauses, (std::vector<int>{1500, 1500, 1500}));
}

// The scan widens the header's corners instead of starting afresh. The maximum stays at (100, 50),
// as the entities reach no further than 10, while the minimum moves from (0, 0) to (-10, -10).
TEST(DxfReadFile, ExtentsFromTheHeaderAreWidenedWhenOneIsTheOrigin)
{
    const Read_result r(
        section("HEADER",
                dxf_text({{9, "$EXTMIN"}, {10, "0"}, {20, "0"}, {9, "$EXTMAX"}, {10, "100"}, {20, "50"}})) +
            section("TABLES", tables_body) + section("ENTITIES", entities_body) + eof,
        {}, classic_reading);
    expect_point(r.max_extent, 100, 50, 0);
    expect_point(r.min_extent, -10, -10, 0);
    EXPECT_EQ(r.progress.events, (std::vector<std::string>{reading, reading, scanning, "hide"}));
}

// In the classic reading the LINE gets layer A made for it because there are no layers yet. Once A
// exists, the unknown B of the CIRCLE is an error that ends the read.
TEST(DxfReadFile, MissingTablesLetsTheFirstEntityMakeItsLayerOnly)
{
    const Read_result r(section("HEADER", header_body) + section("ENTITIES", entities_body) + eof, {},
                        classic_reading);
    EXPECT_EQ(r.progress.events[1], no_tables);
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1"}));
    // The 46 below counts the file's own lines: 18 for the header section, 4 to open the entities,
    // 12 for the LINE, 10 for the CIRCLE and 2 for ENDSEC. The circle's layer is thus checked
    // after the pair that ends the circle has been read.
    ASSERT_EQ(r.prompts.shown.size(), 1u);
    // Lines read again after a rewind are counted again: the failed searches
    // for TABLES and BLOCKS each read the ENTITIES section's first 4 lines.
    EXPECT_EQ(r.prompts.shown[0].text, at_line("Invalid Layer (B)", 46 + 8));
    // A layer made for an entity has no table entry to give it a colour, and has 0.
    EXPECT_EQ(r.layers[0]->layer_colour, 0);
}

// The search for TABLES ends at BLOCKS and is rewound, BLOCKS is then found, and the search for
// ENTITIES runs into TABLES and gives up. The reader does not go back for the tables, so there are
// no layers.
TEST(DxfReadFile, SectionsOutOfOrderEndWithoutEntities)
{
    const Read_result r(section("HEADER", header_body) + section("BLOCKS", "") +
                            section("TABLES", tables_body) + section("ENTITIES", entities_body) + eof,
                        {}, classic_reading);
    EXPECT_TRUE(r.returned);
    EXPECT_TRUE(r.layers.empty());
    ASSERT_EQ(r.prompts.shown.size(), 1u);
    EXPECT_EQ(r.prompts.shown[0].title, "DXF Read Error");
    EXPECT_EQ(r.prompts.shown[0].text, no_entities);
    EXPECT_EQ(r.prompts.shown[0].buttons, Prompt_buttons::ok);
    EXPECT_EQ(r.prompts.shown[0].icon, Prompt_icon::exclamation);
}

// EOF turns up where an entity or ENDSEC could stand. It is listed like an unknown entity and the
// data then ends, which brings the prompt but does not discard the objects already built.
TEST(DxfReadFile, EntitiesWithoutEndsecAreKept)
{
    const Read_result r(section("HEADER", header_body) + section("TABLES", tables_body) +
                            dxf_text({{0, "SECTION"}, {2, "ENTITIES"}}) + entities_body + eof,
                        {}, classic_reading);
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1", "B:Circle_=1"}));
    EXPECT_EQ(r.prompts.texts(), (std::vector<std::string>{no_entities}));
    EXPECT_EQ(r.messages, (std::vector<std::string>{"EOF"}));
}

// The first pair puts the minimum above the maximum; the second lies beyond the range of a double,
// about 1.8e308. Unlike a corner at the origin, such corners are dropped and not widened: an
// infinite one could never come back to 10.
TEST(DxfReadFile, HeaderExtentsThatEncloseNothingAreScannedAgain)
{
    for (const auto& [low, high] : {std::pair{"1e20", "-1e20"}, std::pair{"-1E999", "1E999"}}) {
        const Read_result r(
            section(
                "HEADER",
                dxf_text({{9, "$EXTMIN"}, {10, low}, {20, low}, {9, "$EXTMAX"}, {10, high}, {20, high}})) +
            section("TABLES", tables_body) + section("ENTITIES", entities_body) + eof);
        expect_point(r.max_extent, 10, 10, 0);
        expect_point(r.min_extent, -10, -10, 0);
        EXPECT_EQ(r.progress.events[2], scanning);
    }
}

TEST(DxfReadFile, ABadExtentNumberEndsTheReadWithNoLayers)
{
    const Read_result r(section("HEADER", dxf_text({{9, "$EXTMAX"}, {10, "1,5"}, {20, "2"}})) +
                            section("TABLES", tables_body) + section("ENTITIES", entities_body) + eof,
                        {}, classic_reading);
    EXPECT_TRUE(r.returned);
    EXPECT_TRUE(r.layers.empty());
    EXPECT_EQ(r.prompts.texts(), (std::vector<std::string>{at_line("Invalid Floating point conversion", 8)}));
    EXPECT_EQ(r.prompts.shown[0].title, "DXF Read Error");
    expect_point(r.max_extent, 0, 0, 0);
    expect_point(r.min_extent, 0, 0, 0);
    // The failure hides the bar before the entities' turn. The scan still runs, but over no
    // entities, which leaves both corners at the origin.
    EXPECT_EQ(r.progress.events, (std::vector<std::string>{reading, "hide", scanning, "hide"}));
}

// The second bar event comes even though there is no ENTITIES section to read. From there the
// events end as after a bad number: hide, scan, hide.
TEST(DxfReadFile, AnEmptyFile)
{
    const Read_result r("", {}, classic_reading);
    EXPECT_TRUE(r.returned);
    EXPECT_TRUE(r.layers.empty());
    EXPECT_EQ(r.progress.events,
              (std::vector<std::string>{reading, no_header, no_tables, reading, "hide", scanning, "hide"}));
    EXPECT_EQ(r.prompts.texts(), (std::vector<std::string>{no_entities}));
}

// Looks for a prompt with exactly this text; a text that merely contains it does not count.
bool shows(const Read_result& r, const std::string& text)
{
    const std::vector<std::string> texts = r.prompts.texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(DxfReadFile, FilesOfOtherFormatsAreToldPlainlyBeforeAnythingIsRead)
{
    using namespace std::string_literals;
    const std::string ascii_body = section("ENTITIES", entities_body) + eof;
    // The s suffix keeps the NUL bytes, at which a plain C string would end. The first start is
    // the whole 22-byte sentinel of binary DXF, the last two are the UTF-16 byte order marks,
    // little endian first.
    const struct {
        std::string start;
        const char* error;
    } cases[] = {
        {"AutoCAD Binary DXF\r\n\x1a\0"s, "Binary DXF is not supported; save the drawing as ASCII DXF"},
        {"AC1015\0\0\0\0\0\x01"s, "This is a DWG file, not a DXF file"},
        {"\xFF\xFE"s, "UTF-16 encoded files are not supported"},
        {"\xFE\xFF"s, "UTF-16 encoded files are not supported"},
    };
    for (const auto& c : cases) {
        // Classic reading keeps its own complaints.
        const Read_result classic(c.start + ascii_body, {}, Read_options{.classic = true});
        EXPECT_FALSE(shows(classic, c.error));
        // The extended reading reads binary files (extended/file_order_test.cpp).
        if (c.start == cases[0].start)
            continue;
        const Read_result r(c.start + ascii_body);
        EXPECT_EQ(r.prompts.texts(), std::vector<std::string>{c.error});
        EXPECT_EQ(r.prompts.shown[0].title, "DXF Read Error");
        EXPECT_TRUE(r.layers.empty());
        EXPECT_TRUE(r.messages.empty());
        // The single bar event shows that the read ended before the entities' turn.
        EXPECT_EQ(r.progress.events, (std::vector<std::string>{reading, "hide", scanning, "hide"}))
            << c.error;
    }
    // Only the whole sentinel marks a binary file.
    const Read_result cut("AutoCAD Binary DXF\n" + ascii_body);
    // This start lacks the carriage return, the \x1a and the NUL of the sentinel, so it is not
    // taken for a binary file.
    EXPECT_FALSE(shows(cut, cases[0].error));
}

TEST(DxfReadFile, ALaterVersionFileReadsItsSupportedEntities)
{
    const std::filesystem::path data = std::getenv("DXFSCOPE_TEST_DATA");
    const Read_result r(read_whole_file(data / "later_version.dxf"), {}, classic_reading);
    // GoogleTest evaluates the streamed part just when the check fails, and then there is a
    // prompt, so front() has an element to return.
    EXPECT_TRUE(r.prompts.shown.empty()) << r.prompts.texts().front();
    // There is one entry for each pair of layer and entity type, with the layers in table order.
    // Defpoints holds no entities and is missing here, though it is among the layer names checked
    // below.
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"0:Point_=1", "0:Text_=1", "0:Face3D_=1",
                                                      "WALLS:Line_=2", "WALLS:Polyline_=1", "DOORS:Circle_=1",
                                                      "DOORS:Arc_=1", "DOORS:Insert_=1"}));
    // The extended reading also builds the LWPOLYLINE, and nothing else changes.
    const Read_result extended(read_whole_file(data / "later_version.dxf"));
    EXPECT_EQ(extended.contents(),
              (std::vector<std::string>{"0:Point_=1", "0:Text_=1", "0:Face3D_=1", "0:Polyline_=1",
                                        "WALLS:Line_=2", "WALLS:Polyline_=1", "DOORS:Circle_=1",
                                        "DOORS:Arc_=1", "DOORS:Insert_=1"}));
    EXPECT_EQ(std::find(extended.messages.begin(), extended.messages.end(), "LWPOLYLINE"),
              extended.messages.end());
    std::vector<std::string> names;
    for (const auto& layer : r.layers)
        names.push_back(layer->name + "/" + std::to_string(layer->layer_colour));
    EXPECT_EQ(names, (std::vector<std::string>{"0/7", "Defpoints/7", "WALLS/1", "DOORS/4"}));
    // The CLASSES section's name is reported on the way to the tables, the
    // unsupported entity on the way through the entities.
    EXPECT_NE(std::find(r.messages.begin(), r.messages.end(), "CLASSES"), r.messages.end());
    EXPECT_NE(std::find(r.messages.begin(), r.messages.end(), "LWPOLYLINE"), r.messages.end());
    // The header marks the drawing as empty (1e20 and -1e20): the extents
    // come from the entities instead.
    expect_point(r.max_extent, 100, 50, 3);
    // The scan grows from the origin, so a minimum of 0 does not mean that an entity touches it.
    expect_point(r.min_extent, 0, 0, 0);
}

// Nobody takes the layers from this reader. Two layers and two entities stay counted while it
// lives, and its destructor at the end of the inner block must bring both counters back.
TEST(DxfReadFile, TheReaderFreesWhatWasNotTaken)
{
    const std::int32_t layers = layers_in_memory;
    const std::int32_t entities = entities_in_memory;
    {
        Temp_file file(section("TABLES", tables_body) + section("ENTITIES", entities_body));
        Scripted_prompts prompts;
        DXF_Reader reader(file.path_string());
        reader.read_file();
        EXPECT_EQ(layers_in_memory, layers + 2);
        EXPECT_EQ(entities_in_memory, entities + 2);
    }
    EXPECT_EQ(layers_in_memory, layers);
    EXPECT_EQ(entities_in_memory, entities);
}

} // namespace

namespace {

// Runs out of memory when the bar is shown for the entities.
class Exhausted_progress_box : public Recording_progress_box {
public:
    // Records first and throws afterwards, so the event of the failing call is still in the list.
    void show(Thinking_anchor anchor, std::string_view message, bool with_bar) override
    {
        Recording_progress_box::show(anchor, message, with_bar);
        // A message without the bar does not reach the increment, so the missing-header notice
        // between the two bar shows is not counted.
        if (with_bar && ++bar_shows == 2)
            throw std::bad_alloc();
    }
    int bar_shows = 0;
};

// The prompts and the progress box are not passed to the reader; they take effect by being
// constructed, and so must exist before the read. The exception does not leave read_file(), which
// still returns true.
TEST(DxfReadFile, RunningOutOfMemoryEndsTheReadWithAWarning)
{
    Temp_file file(section("TABLES", tables_body) + section("ENTITIES", entities_body) + eof);
    Scripted_prompts prompts;
    Exhausted_progress_box progress;
    DXF_Reader reader(file.path_string());
    EXPECT_TRUE(reader.read_file());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, Scripted_prompts::Kind::warning);
    // rfind from position 0 can match just at the start of the text, so this checks the beginning
    // and leaves the line number open.
    EXPECT_EQ(prompts.shown[0].text.rfind(
                  "Out of memory while reading " + file.path_string() + " at or near line ", 0),
              0u)
        << prompts.shown[0].text;
    EXPECT_EQ(progress.events,
              (std::vector<std::string>{reading, no_header, reading, "hide", scanning, "hide"}));
    EXPECT_EQ(reader.layers().size(), 2u); // the tables were read
}

} // namespace
