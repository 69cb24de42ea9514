// The extended reading of what is drawn and in which colour: extents of what
// is drawn, layers missing, off and frozen, invisible and paper-space
// entities, the full colour index and true colours, the point style.

#include "dxf_read/read_fixture.h"
#include "entities/insert.h"
#include "entities/styles/aci_palette.h"
#include "support/dxf_text.h"

#include <string>
#include <vector>

namespace {

// Wraps body as one section. The tests join sections in the order they want them read, since that
// order can matter to the result.
std::string section(std::string_view name, const std::string& body)
{
    return dxf_text({{0, "SECTION"}, {2, name}}) + body + dxf_text({{0, "ENDSEC"}});
}

// Takes the numbers as text, so that a value such as 1e20 stands in the file just as the test
// writes it.
std::string header_box(std::string_view x0, std::string_view y0, std::string_view x1, std::string_view y1)
{
    return section("HEADER",
                   dxf_text({{9, "$EXTMIN"}, {10, x0}, {20, y0}, {9, "$EXTMAX"}, {10, x1}, {20, y1}}));
}

// A LAYER table of (name, colour, flags 70, true colour or "") entries.
struct Layer_entry {
    std::string_view name;
    std::string_view colour;
    // Bit 1 freezes the layer and bit 4 locks it. Being off is no flag: it is told by a negative
    // colour number.
    std::string_view flags = "0";
    // Empty means that group 420 is left out altogether, not written without a value.
    std::string_view true_colour = "";
};

std::string layer_table(std::initializer_list<Layer_entry> layers)
{
    std::string body = dxf_text({{0, "TABLE"}, {2, "LAYER"}});
    for (const Layer_entry& layer : layers) {
        body += dxf_text({{0, "LAYER"}, {2, layer.name}, {70, layer.flags}, {62, layer.colour}});
        if (!layer.true_colour.empty())
            body += dxf_text({{420, layer.true_colour}});
    }
    return section("TABLES", body + dxf_text({{0, "ENDTAB"}}));
}

// Also ends the file, so it must come last; a test that puts a section after the entities has to
// use section() instead.
std::string entities(const std::string& body)
{
    return section("ENTITIES", body) + dxf_text({{0, "EOF"}});
}

// Writes no colour group, so the circle takes the colour of its layer.
std::string circle(std::string_view layer, std::string_view x, std::string_view y, std::string_view r)
{
    return dxf_text({{0, "CIRCLE"}, {8, layer}, {10, x}, {20, y}, {40, r}});
}

void expect_box(const Read_result& r, double x0, double y0, double x1, double y1, const std::string& what)
{
    EXPECT_NEAR(r.min_extent.x, x0, 1e-9) << what;
    EXPECT_NEAR(r.min_extent.y, y0, 1e-9) << what;
    EXPECT_NEAR(r.max_extent.x, x1, 1e-9) << what;
    EXPECT_NEAR(r.max_extent.y, y1, 1e-9) << what;
}

// A missing name fails the test but still has to return some layer, so the first one stands in; r
// must hold at least one. The reference points into r and must not outlive it.
const DXF_Layer& layer_named(const Read_result& r, const std::string& name)
{
    for (const auto& layer : r.layers)
        if (layer->name == name)
            return *layer;
    ADD_FAILURE() << "no layer " << name;
    return *r.layers.front();
}

} // namespace

TEST(Visibility, TheExtentsAreThoseOfWhatIsDrawnTheHeaderOnlyWhenNothingIs)
{
    // The negative colour switches the layer OFF off, which is what hides its circles in the cases
    // below.
    const std::string table = layer_table({{"A", "1"}, {"OFF", "-2"}});
    // The default header has its minimum at 1e20 and its maximum at -1e20, an inside-out box that
    // must not win over the circle. The arc from 0 to 90 degrees spans only (0, 0) to (10, 10),
    // while the one from 10 round to 5 passes all four axis directions and fills the box of the
    // whole circle.
    const struct {
        const char* what;
        std::string text;
        double x0, y0, x1, y1;
    } cases[] = {
        {"stale header",
         header_box("100", "100", "200", "200") + table + entities(circle("A", "0", "0", "10")), -10, -10, 10,
         10},
        {"default header",
         header_box("1e20", "1e20", "-1e20", "-1e20") + table + entities(circle("A", "5", "5", "1")), 4, 4, 6,
         6},
        // Far from the origin, with no header: the origin is no part of it.
        {"no header", table + entities(circle("A", "500000", "4000000", "2")), 499998, 3999998, 500002,
         4000002},
        {"arc by its extreme points",
         table + entities(dxf_text(
                     {{0, "ARC"}, {8, "A"}, {10, "0"}, {20, "0"}, {40, "10"}, {50, "0"}, {51, "90"}})),
         0, 0, 10, 10},
        // The classic box takes every axis point for an arc ending at 0.
        {"arc from 270 to 0 degrees: a quarter",
         table + entities(dxf_text(
                     {{0, "ARC"}, {8, "A"}, {10, "0"}, {20, "0"}, {40, "10"}, {50, "270"}, {51, "0"}})),
         0, -10, 10, 0},
        {"arc from 10 to 5 degrees: almost whole",
         table + entities(dxf_text(
                     {{0, "ARC"}, {8, "A"}, {10, "0"}, {20, "0"}, {40, "10"}, {50, "10"}, {51, "5"}})),
         -10, -10, 10, 10},
        // Nothing shows of a circle or arc of radius 0: the origin stays out.
        {"radius 0 shows nothing",
         table + entities(circle("A", "0", "0", "0") +
                          dxf_text({{0, "ARC"}, {8, "A"}, {10, "0"}, {20, "0"}, {40, "0"}, {51, "90"}}) +
                          circle("A", "50", "50", "1")),
         49, 49, 51, 51},
        {"hidden layer left out",
         table + entities(circle("A", "0", "0", "1") + circle("OFF", "50", "50", "1")), -1, -1, 1, 1},
        {"nothing drawable: the header", header_box("1", "2", "3", "4") + table + entities(""), 1, 2, 3, 4},
        {"only hidden: the header",
         header_box("1", "2", "3", "4") + table + entities(circle("OFF", "50", "50", "1")), 1, 2, 3, 4},
    };
    for (const auto& c : cases) {
        const Read_result r(c.text);
        expect_box(r, c.x0, c.y0, c.x1, c.y1, c.what);
    }
    // The classic reading keeps the header's box.
    const Read_result classic(cases[0].text, {}, classic_reading);
    expect_box(classic, 100, 100, 200, 200, "classic");
}

TEST(Visibility, LayersMissingFromTheTableAreMadeAndToldOnce)
{
    const Read_result r(layer_table({{"A", "1"}}) +
                        entities(circle("LOST", "0", "0", "1") + circle("LOST", "1", "1", "1") +
                                 circle("0", "2", "2", "1") + circle("A", "0", "0", "1")));
    EXPECT_TRUE(r.prompts.shown.empty());
    // Layers stand in the order in which they come to exist: A from the table, then LOST and 0
    // with their first entities.
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Circle_=1", "LOST:Circle_=2", "0:Circle_=1"}));
    EXPECT_EQ(layer_named(r, "LOST").layer_colour, 7);
    // Layer 0 always exists: it is made without a word.
    EXPECT_EQ(std::vector<std::string>(r.messages.begin(), r.messages.end()),
              (std::vector<std::string>{"Missing layer LOST"}));
    // Layer 0 is the last one here because its first entity comes after those of LOST.
    EXPECT_EQ(r.layers.back()->layer_colour, 7);
}

// Two hundred entities of an inserted block on a layer the table lacks: one
// message and no box, wherever the table stands; the classic reading of the
// entities section keeps its box per entity.
TEST(Visibility, BlockEntitiesOnAMissingLayerAreToldOnce)
{
    // Both bodies hold the same 200 circles: one goes inside a block for the extended reading, the
    // other straight into the entities section for the classic one.
    std::string block_body;
    std::string entity_body;
    for (int i = 0; i < 200; ++i) {
        block_body += circle("LOST", std::to_string(i), "0", "1");
        entity_body += circle("LOST", std::to_string(i), "0", "1");
    }
    const std::string blocks =
        section("BLOCKS", dxf_text({{0, "BLOCK"}, {8, "0"}, {2, "U"}, {10, "0"}, {20, "0"}, {70, "0"}}) +
                              block_body + dxf_text({{0, "ENDBLK"}}));
    const std::string insert = dxf_text({{0, "INSERT"}, {8, "0"}, {2, "U"}, {10, "0"}, {20, "0"}});
    const std::string table = layer_table({{"A", "1"}});
    // Sections are read in file order, so the place of the table decides whether the layers are
    // known when the block's circles are read. The result must be the same in all three cases.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"table before the blocks", table + blocks + entities(insert)},
        {"table after the blocks", blocks + table + entities(insert)},
        {"no table", blocks + entities(insert)},
    };
    for (const auto& c : cases) {
        const Read_result r(c.text);
        EXPECT_TRUE(r.prompts.shown.empty()) << c.what;
        EXPECT_EQ(std::vector<std::string>(r.messages.begin(), r.messages.end()),
                  (std::vector<std::string>{"Missing layer LOST"}))
            << c.what;
        // The circles keep their own layer LOST although the insert is on layer 0, and none is
        // lost with the single message.
        EXPECT_EQ(r.entities("LOST", "Circle_").size(), 200u) << c.what;
    }
    const Read_result classic(table + entities(entity_body), {}, classic_reading);
    EXPECT_EQ(classic.prompts.shown.size(), 200u);
}

TEST(Visibility, ATableAfterTheEntitiesGivesItsLayersTheirColourAndState)
{
    // Sections are read in file order: the entities come first.
    const std::string body =
        circle("L", "0", "0", "1") + dxf_text({{0, "CIRCLE"}, {8, "L"}, {62, "3"}, {40, "1"}}) +
        circle("OFF", "5", "0", "1") + circle("LOST", "9", "0", "1") + circle("LOST", "9", "0", "2");
    // L has both a colour number and a true colour, to show which of them an entity without a
    // colour of its own gets.
    const std::string table = layer_table({{"L", "1", "0", "255"}, {"OFF", "-2"}});
    // Built with section() because entities() would write the EOF before the table.
    const Read_result r(section("ENTITIES", body) + table + dxf_text({{0, "EOF"}}));
    EXPECT_EQ(std::vector<std::string>(r.messages.begin(), r.messages.end()),
              (std::vector<std::string>{"Missing layer LOST"}));
    EXPECT_EQ(layer_named(r, "L").layer_colour, 1);
    const auto& on_l = r.entities("L", "Circle_");
    ASSERT_EQ(on_l.size(), 2u);
    // The first circle has no group 62, so its number is the layer's, known only once the table
    // has been read.
    EXPECT_EQ(on_l[0]->colinx, 1);
    EXPECT_EQ(on_l[0]->colour, true_colour_screen(255)); // the table's true colour
    // A number of the entity's own stays as it is when the late table brings the layer's colours.
    EXPECT_EQ(on_l[1]->colinx, 3);
    EXPECT_EQ(on_l[1]->colour, aci_screen_colour(3));
    EXPECT_FALSE(layer_named(r, "OFF").shown);
    // The entity takes the layer's number with its sign, so -2 here and not 2.
    EXPECT_EQ(r.entities("OFF", "Circle_")[0]->colinx, -2);
    // LOST is not in the late table either, so it keeps the colour of a layer made on demand. Its
    // larger circle, radius 2 around (9, 0), takes the box below to x = 11 and y = -2 and 2.
    EXPECT_EQ(layer_named(r, "LOST").layer_colour, 7);
    // What is drawn: L and LOST, not OFF.
    expect_box(r, -1, -2, 11, 2, "table after entities");
}

TEST(Visibility, OffAndFrozenLayersAreReadButHidden)
{
    // One layer for each state: a negative colour is off, flag 1 is frozen, and flag 4 is locked,
    // which does not hide anything.
    const Read_result r(
        layer_table({{"ON", "1"}, {"OFF", "-3"}, {"FROZEN", "4", "1"}, {"LOCKED", "5", "4"}}) +
        entities(circle("ON", "0", "0", "1") + circle("OFF", "0", "0", "1") +
                 circle("FROZEN", "0", "0", "1") + circle("LOCKED", "0", "0", "1")));
    // Off and frozen are told apart: both have shown false, but only the frozen layer sets frozen,
    // and only the off layer has a negative colour.
    const struct {
        const char* name;
        bool shown;
        bool frozen;
        std::int32_t colour;
    } expected[] = {{"ON", true, false, 1},
                    {"OFF", false, false, -3},
                    {"FROZEN", false, true, 4},
                    {"LOCKED", true, false, 5}};
    for (const auto& e : expected) {
        const DXF_Layer& layer = layer_named(r, e.name);
        EXPECT_EQ(layer.shown, e.shown) << e.name;
        EXPECT_EQ(layer.frozen, e.frozen) << e.name;
        EXPECT_EQ(layer.layer_colour, e.colour) << e.name;
        // The circle is kept on a hidden layer too; hiding affects the drawing, not the reading.
        EXPECT_EQ(layer.num_lists(), 1) << e.name;
    }
    // An entity on an off layer shows the layer's colour once shown.
    const DXF_Entity& on_off = *r.entities("OFF", "Circle_")[0];
    // The screen colour ignores the sign that marks the layer as off: -3 gives the colour of 3.
    EXPECT_EQ(on_off.colour, aci_screen_colour(3));

    const Read_result classic(layer_table({{"OFF", "-3"}, {"FROZEN", "4", "1"}}) +
                                  entities(circle("OFF", "0", "0", "1")),
                              {}, classic_reading);
    // The classic reading takes neither the negative colour nor the frozen flag as a reason to
    // hide a layer.
    for (const auto& layer : classic.layers)
        EXPECT_TRUE(layer->shown) << layer->name;
}

TEST(Visibility, LayerFlagsThatAreNoNumbersAreCountedAndTheReadGoesOn)
{
    // Found by fuzzing: the value used to end the program.
    const Read_result r(layer_table({{"A", "1", "x"}, {"B", "2", "0", "y"}}) +
                        entities(circle("A", "0", "0", "1") + circle("B", "5", "0", "1")));
    // Both circles are there, so the reading went on past the flags x of layer A and the true
    // colour y of layer B.
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Circle_=1", "B:Circle_=1"}));
    // Flags that cannot be read leave the layer visible.
    EXPECT_TRUE(layer_named(r, "A").shown);
    // The unreadable true colour does not spoil the colour number read beside it.
    EXPECT_EQ(layer_named(r, "B").layer_colour, 2);
}

TEST(Visibility, InvisibleAndPaperSpaceEntitiesAreNotDrawn)
{
    const std::string table = layer_table({{"A", "1"}});
    // Group 60 set to 1 makes an entity invisible and group 67 set to 1 puts it in paper space.
    // The cases with 0 write the default out, which must change nothing.
    const struct {
        const char* what;
        std::string body;
        std::vector<std::string> contents;
        std::vector<std::string> messages;
    } cases[] = {
        {"invisible",
         dxf_text({{0, "LINE"}, {8, "A"}, {60, "1"}, {11, "1"}}) + circle("A", "0", "0", "1"),
         {"A:Circle_=1"},
         {"Invisible entities are not drawn"}},
        {"visible (60 = 0)", dxf_text({{0, "LINE"}, {8, "A"}, {60, "0"}, {11, "1"}}), {"A:Line_=1"}, {}},
        {"paper space",
         dxf_text({{0, "LWPOLYLINE"}, {8, "A"}, {67, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}}) +
             dxf_text({{0, "CIRCLE"}, {8, "A"}, {67, "1"}, {40, "1"}}) + circle("A", "0", "0", "1"),
         {"A:Circle_=1"},
         {"Paper space entities are not drawn"}},
        {"model space (67 = 0)",
         dxf_text({{0, "CIRCLE"}, {8, "A"}, {67, "0"}, {40, "1"}}),
         {"A:Circle_=1"},
         {}},
    };
    for (const auto& c : cases) {
        // In the paper space case two entities are left out, yet the expected list has a single
        // message.
        const Read_result r(table + entities(c.body));
        EXPECT_EQ(r.contents(), c.contents) << c.what;
        EXPECT_EQ(std::vector<std::string>(r.messages.begin(), r.messages.end()), c.messages) << c.what;
    }
    // The classic reading does not heed group 60, so the invisible LINE is there beside the
    // circle.
    const Read_result classic(table + entities(cases[0].body), {}, classic_reading);
    EXPECT_EQ(classic.contents(), (std::vector<std::string>{"A:Line_=1", "A:Circle_=1"}));
}

TEST(Visibility, ColoursComeFromTheWholeIndexAndFromTrueColours)
{
    // Standard values of the colour index (0x00BBGGRR); 7 contrasts with the
    // light background.
    const struct {
        // A negative number gives the colour of its absolute value: -1 is red like 1. The numbers
        // 0, 256 and 1000 lie outside 1 to 255 and give black.
        std::int32_t number;
        Screen_colour colour;
    } index[] = {{1, 0x0000FF},   {2, 0x00FFFF},   {3, 0x00FF00},   {4, 0xFFFF00},   {5, 0xFF0000},
                 {6, 0xFF00FF},   {7, 0x000000},   {8, 0x808080},   {9, 0xC0C0C0},   {10, 0x0000FF},
                 {30, 0x007FFF},  {250, 0x000000}, {251, 0x656565}, {252, 0x666666}, {254, 0xCCCCCC},
                 {255, 0xFFFFFF}, {-1, 0x0000FF},  {0, 0x000000},   {256, 0x000000}, {1000, 0x000000}};
    for (const auto& c : index)
        EXPECT_EQ(aci_screen_colour(c.number), c.colour) << c.number;
    // The file has red in the high byte and the screen value has it in the low one, so 12 and 56
    // change places and 34 stays in the middle.
    EXPECT_EQ(true_colour_screen(0x123456), 0x563412u);

    // The lines on A are set against a plain layer colour, those on T against a layer with a true
    // colour. 65280 is 0x00FF00, pure green, which reads the same in both byte orders.
    const Read_result r(
        layer_table({{"A", "3"}, {"T", "3", "0", "255"}}) +
        entities(dxf_text({{0, "LINE"}, {8, "A"}, {62, "8"}}) + dxf_text({{0, "LINE"}, {8, "A"}}) +
                 dxf_text({{0, "LINE"}, {8, "A"}, {62, "1"}, {420, "65280"}}) +
                 dxf_text({{0, "LINE"}, {8, "T"}}) + dxf_text({{0, "LINE"}, {8, "T"}, {62, "2"}})));
    // Entities stand in file order, so the indices below follow the order in which the lines are
    // written above.
    const auto& a = r.entities("A", "Line_");
    const auto& t = r.entities("T", "Line_");
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(a[0]->colour, 0x808080u);               // 8: grey, not the olive of the classic table
    EXPECT_EQ(a[1]->colour, 0x00FF00u);               // by layer
    EXPECT_EQ(a[2]->colour, 0x00FF00u);               // 420 over 62
    EXPECT_EQ(a[2]->colinx, 1);                       // written back as read
    EXPECT_EQ(t[0]->colour, true_colour_screen(255)); // the layer's true colour
    // The line's own number 2, yellow, wins over the true colour of its layer.
    EXPECT_EQ(t[1]->colour, 0x00FFFFu);
    // Kept as the file has it; the bytes are swapped only for the screen colour.
    EXPECT_EQ(layer_named(r, "T").true_colour, 255);

    const Read_result classic(layer_table({{"A", "3"}}) +
                                  entities(dxf_text({{0, "LINE"}, {8, "A"}, {62, "8"}})),
                              {}, classic_reading);
    // The classic reading takes its colours from a table of its own, so the same number 8 is
    // compared with another function here.
    EXPECT_EQ(classic.entities("A", "Line_")[0]->colour, screen_colour_of(8));
}

TEST(Visibility, AnInsertsTrueColourPassesToTheByBlockEntitiesOfItsBlock)
{
    // B: a by-block line, a by-block circle with its own true colour, and a
    // reference to C, by block, whose line is by block too.
    const std::string blocks = section(
        "BLOCKS", dxf_text({{0, "BLOCK"}, {8, "0"}, {2, "C"}, {10, "0"}, {20, "0"}}) +
                      dxf_text({{0, "LINE"}, {8, "0"}, {62, "0"}, {11, "1"}}) + dxf_text({{0, "ENDBLK"}}) +
                      dxf_text({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {10, "0"}, {20, "0"}}) +
                      dxf_text({{0, "LINE"}, {8, "0"}, {62, "0"}, {11, "1"}}) +
                      dxf_text({{0, "CIRCLE"}, {8, "0"}, {62, "0"}, {420, "255"}, {40, "1"}}) +
                      dxf_text({{0, "INSERT"}, {8, "0"}, {62, "0"}, {2, "C"}}) + dxf_text({{0, "ENDBLK"}}));
    // 16711680 is 0xFF0000, red, unlike the insert's green, so a by-block line that took the
    // attribute's colour would show. SEQEND closes the attributes announced by group 66 of the
    // insert.
    const std::string attribute =
        dxf_text({{0, "ATTRIB"}, {8, "A"}, {420, "16711680"}, {1, "v"}, {2, "T"}, {40, "1"}}) +
        dxf_text({{0, "SEQEND"}});
    const struct {
        const char* what;
        std::string layer;
        std::string insert;
        Screen_colour lines; // of the by-block lines, B's and C's
    } cases[] = {
        {"true colour", "A", dxf_text({{0, "INSERT"}, {8, "A"}, {62, "1"}, {420, "65280"}, {2, "B"}}),
         0x00FF00},
        {"colour number only", "A", dxf_text({{0, "INSERT"}, {8, "A"}, {62, "1"}, {2, "B"}}), 0x0000FF},
        {"by layer: the layer's true colour", "T", dxf_text({{0, "INSERT"}, {8, "T"}, {2, "B"}}),
         true_colour_screen(0x123456)},
        {"with an attribute of another true colour", "A",
         dxf_text({{0, "INSERT"}, {8, "A"}, {62, "1"}, {420, "65280"}, {66, "1"}, {2, "B"}}) + attribute,
         0x00FF00},
    };
    for (const auto& c : cases) {
        // 1193046 is 0x123456, the true colour of layer T that the by-layer case expects on the
        // lines.
        const Read_result r(layer_table({{"A", "3"}, {"T", "3", "0", "1193046"}}) + blocks +
                            entities(c.insert));
        const std::string& layer = c.layer;
        // The block's entities are on layer 0 and so land on the layer of the insert, which is why
        // they are looked up there.
        const auto& lines = r.entities(layer, "Line_");
        // One line comes from B and one from C inside it, so the colour has to pass through two
        // levels of by-block inserts.
        ASSERT_EQ(lines.size(), 2u) << c.what;
        for (const auto& line : lines)
            EXPECT_EQ(line->colour, c.lines) << c.what;
        ASSERT_EQ(r.entities(layer, "Circle_").size(), 1u) << c.what;
        // The circle is by block as well, but its own group 420 wins over whatever the insert
        // passes down.
        EXPECT_EQ(r.entities(layer, "Circle_")[0]->colour, true_colour_screen(255)) << c.what;
    }
}

TEST(Visibility, AnInsertWhoseBlockIsDrawnHasNoCrossAndNoPointInTheBox)
{
    const std::string blocks =
        section("BLOCKS", dxf_text({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {10, "0"}, {20, "0"}}) +
                              circle("0", "0", "0", "1") + dxf_text({{0, "ENDBLK"}}));
    // The first insert moves the circle of radius 1 to (100, 0), which gives the box x up to 101
    // and y from -1 to 1. NONE names no block, so its own point sets the left edge at -5.
    const Read_result r(layer_table({{"A", "1"}}) + blocks +
                        entities(dxf_text({{0, "INSERT"}, {8, "A"}, {2, "B"}, {10, "100"}, {20, "0"}}) +
                                 dxf_text({{0, "INSERT"}, {8, "A"}, {2, "NONE"}, {10, "-5"}, {20, "0"}})));
    const auto& inserts = r.entities("A", "Insert_");
    ASSERT_EQ(inserts.size(), 2u);
    // The cast is to a reference, so an entity of another type would throw and fail the test
    // instead of giving a null pointer.
    EXPECT_TRUE(dynamic_cast<const Insert_&>(*inserts[0]).block_drawn);
    EXPECT_FALSE(dynamic_cast<const Insert_&>(*inserts[1]).block_drawn);
    // The copy of the circle around (100, 0), and the cross of the insert
    // without a block at (-5, 0).
    expect_box(r, -5, -1, 101, 1, "inserts");
}

TEST(Visibility, ThePointStyleComesFromTheHeader)
{
    const std::string text =
        section("HEADER", dxf_text({{9, "$PDMODE"}, {70, "34"}, {9, "$PDSIZE"}, {40, "-10"}})) +
        layer_table({{"A", "1"}}) + entities(dxf_text({{0, "POINT"}, {8, "A"}}));
    // Uses the reader itself, as the point style is asked of it and not of the layers. The file
    // has to stay until read_file() is done.
    Temp_file file(text);
    DXF_Reader reader(file.path_string());
    // Has to exist before read_file() so that a prompt during the read would meet the scripted
    // answers.
    Scripted_prompts prompts;
    reader.read_file();
    // Both values are asked for after the read, which takes them from the header; the size keeps
    // its negative sign.
    EXPECT_EQ(reader.point_mode(), 34);
    EXPECT_EQ(reader.point_size(), -10);
}
