// Block definitions and the copies that INSERT and DIMENSION make of them.

#include "dxf_read/read_fixture.h"
#include "entities/insert.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "support/dxf_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Layers 0 (colour 7, unless left out), A (colour 1) and B (colour 2), the
// given BLOCKS and ENTITIES section bodies.
std::string drawing(const std::string& blocks, const std::string& entities, bool with_layer_zero = true)
{
    // Layers come first, so their colours are known before the sections that use them by layer.
    // Both bodies must be whole runs of groups, since they are spliced in between the section
    // marks unchanged.
    std::string text = dxf_text({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}});
    // The pairs hold plain char pointers, so the name is compared through a string_view: that
    // compares characters, where == on two pointers would compare addresses.
    for (const auto& [name, colour] : {std::pair{"0", "7"}, {"A", "1"}, {"B", "2"}})
        if (with_layer_zero || name != std::string_view("0"))
            text += dxf_text({{0, "LAYER"}, {2, name}, {62, colour}});
    text += dxf_text({{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}}) + blocks;
    text += dxf_text({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) + entities;
    return text + dxf_text({{0, "ENDSEC"}, {0, "EOF"}});
}

// Wraps finished entity text in BLOCK and ENDBLK. The base point is the point of the block that
// lands on the insertion point: with base 1,1 and an insert at 10,10, a line starting at 1,1 is
// expected to start at 10,10.
std::string block(std::string_view name, const std::string& entities, std::string_view base_x = "0",
                  std::string_view base_y = "0")
{
    return dxf_text({{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, base_x}, {20, base_y}, {30, "0"}}) +
           entities + dxf_text({{0, "ENDBLK"}, {8, "0"}});
}

// Gives no group 62, so the line is by layer. On the default layer 0 inside a block it takes on
// the layer of the insert, which is why so many expected rows begin with A.
std::string line(std::string_view x1, std::string_view y1, std::string_view x2, std::string_view y2,
                 std::string_view layer = "0")
{
    return dxf_text({{0, "LINE"}, {8, layer}, {10, x1}, {20, y1}, {11, x2}, {21, y2}});
}

// The default layer A differs from the layer 0 of the block entities, so a copy that failed to
// take the insert's layer shows up in the result. Groups left out of more fall to the reader's
// defaults.
std::string insert(std::string_view name, std::initializer_list<Dxf_pair> more = {},
                   std::string_view layer = "A")
{
    std::string text = dxf_text({{0, "INSERT"}, {8, layer}, {2, name}});
    for (const auto& [code, value] : more)
        text += dxf_text({{code, value}});
    return text;
}

// Formats with six significant digits, so rounding errors of rotations don't reach the expected
// strings.
std::string number(double value)
{
    // A cosine of 90 degrees comes out near 6e-17 and a mirrored zero can be negative. Without
    // this step they would print as "6.12323e-17" and "-0" instead of "0".
    if (std::fabs(value) < 5e-7)
        value = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Leaves z out, so the rows built from this say nothing about heights above the plane.
std::string point_text(const Point3D& p)
{
    return number(p.x) + "," + number(p.y);
}

// One line per entity: layer, class, geometry, colour number (as resolved on
// filing); inserts without attributes left out.
std::vector<std::string> copies(const Read_result& r)
{
    // Rows come in the order of layers, lists and entities, which the caller must sort before
    // comparing. Arc_ is tried before Circle_, so an object that matches both is written with its
    // angles.
    std::vector<std::string> result;
    for (const auto& layer : r.layers) {
        for (const auto& list : layer->entity_lists()) {
            for (const auto& entity : list->entities()) {
                std::string text = layer->name + " ";
                if (const auto* i = dynamic_cast<const Insert_*>(entity.get())) {
                    // Each plain INSERT stays in the drawing beside its copies. Skipping it here
                    // keeps it out of every expected list.
                    if (i->num_attribs == 0)
                        continue;
                    // Writes the first attribute alone; the check above has made sure there is
                    // one.
                    text += "insert " + point_text(i->p1) + " attrib " + point_text(i->attribs[0]->p1) +
                            " h" + number(i->attribs[0]->height);
                } else if (const auto* l = dynamic_cast<const Line_*>(entity.get()))
                    text += "line " + point_text(l->p1) + " " + point_text(l->p2);
                else if (const auto* a = dynamic_cast<const Arc_*>(entity.get()))
                    text += "arc " + point_text(a->p1) + " r" + number(a->radius) + " " +
                            number(a->angle1 * 180 / std::numbers::pi) + ".." +
                            number(a->angle2 * 180 / std::numbers::pi);
                else if (const auto* c = dynamic_cast<const Circle_*>(entity.get()))
                    text += "circle " + point_text(c->p1) + " r" + number(c->radius);
                else if (const auto* t = dynamic_cast<const Text_*>(entity.get()))
                    text += "text " + point_text(t->p1) + " h" + number(t->height);
                else if (const auto* p = dynamic_cast<const Polyline_*>(entity.get())) {
                    // A Face3D_ also passes the cast to Polyline_, so the class name is needed to
                    // tell the two apart.
                    text += std::string(p->class_name()) + (p->closed ? " closed" : " open");
                    // Vertices are listed for polylines of up to four; a longer one gives just its
                    // class and whether it is closed.
                    for (int i = 0; i < p->numvertices() && p->numvertices() <= 4; ++i) {
                        text += " " + point_text(p->vertex(i));
                        if (p->has_bulges())
                            text += " b" + number(p->bulge(i));
                    }
                } else if (const auto* pt = dynamic_cast<const Point_*>(entity.get()))
                    text += "point " + point_text(pt->p1);
                // Layer and colour can come from different places. A line on layer B with colour
                // 0, inserted on layer A with colour 3, gives a row starting with B and ending in
                // c3: the layer is its own, the colour the insert's. An entity of no class tested
                // above still gets a row, so it can't slip by.
                result.push_back(text + " c" + std::to_string(entity->colinx));
            }
        }
    }
    return result;
}

// The expected rows may stand in any order and leave out the extra line on layer 0, which the test
// adds itself.
struct Expansion_case {
    const char* what;
    std::string blocks;
    std::string entities;
    std::vector<std::string> expected;
};

TEST(DxfBlocks, InsertsCopyTheirBlocks)
{
    // Its two ends differ, so turns and mirrors show. In the array case, a rotation of 90 turns
    // the column step 10 into 0,10 and the row step 20 into -20,0. With extrusion -z the insertion
    // x of 5 becomes -5 and the line runs on to -6.
    const std::string unit_line = block("U", line("0", "0", "1", "0"));
    // A mirror reverses the sweep, so start and end must swap to keep the arc counterclockwise. In
    // x, 0..90 becomes 180-90..180-0, that is 90..180; in y it becomes -90..0, written 270..0. Its
    // own colour 5 survives the insert.
    const std::string quarter_arc =
        block("Q", dxf_text({{0, "ARC"}, {8, "0"}, {40, "1"}, {50, "0"}, {51, "90"}, {62, "5"}}));
    // The order is: subtract the base, scale, rotate, move. For the table, 1,2 less base 7,7 is
    // -6,-5; direction 0,1 turns that to 5,-6, and adding 50,10 gives 55,4. Nested, the point at 1
    // moves to 11 in B, then to 2*11+100 = 122 in A3, then to 1122. In the polyline case the third
    // vertex gives y alone and keeps x = 2 from the vertex before, while a bulge left out is 0.
    const Expansion_case cases[] = {
        {"base point and insertion point",
         block("U", line("1", "1", "2", "1"), "1", "1"),
         insert("U", {{10, "10"}, {20, "10"}}),
         {"A line 10,10 11,10 c1"}},
        {"scale",
         block("U", line("0", "0", "1", "1")),
         insert("U", {{10, "5"}, {41, "2"}, {42, "3"}}),
         {"A line 5,0 7,3 c1"}},
        {"rotation", unit_line, insert("U", {{50, "90"}}), {"A line 0,0 0,1 c1"}},
        {"a mirror turns an arc round", quarter_arc, insert("Q", {{41, "-1"}}), {"A arc 0,0 r1 90..180 c5"}},
        {"a mirror in y", quarter_arc, insert("Q", {{42, "-1"}}), {"A arc 0,0 r1 270..0 c5"}},
        {"uniform scale and rotation keep a circle",
         block("C", dxf_text({{0, "CIRCLE"}, {8, "0"}, {10, "1"}, {40, "1"}})),
         insert("C", {{41, "2"}, {42, "2"}, {50, "90"}}),
         {"A circle 0,2 r2 c1"}},
        {"array of columns and rows, spaced along the rotated axes",
         unit_line,
         insert("U", {{70, "2"}, {71, "2"}, {44, "10"}, {45, "20"}, {50, "90"}}),
         {"A line 0,0 0,1 c1", "A line 0,10 0,11 c1", "A line -20,0 -20,1 c1", "A line -20,10 -20,11 c1"}},
        {"an extrusion of -z mirrors x",
         unit_line,
         insert("U", {{10, "5"}, {230, "-1"}}),
         {"A line -5,0 -6,0 c1"}},
        {"nesting three deep",
         block("C", dxf_text({{0, "POINT"}, {8, "0"}, {10, "1"}})) +
             block("B", insert("C", {{10, "10"}}, "0")) +
             block("A3", insert("B", {{10, "100"}, {41, "2"}}, "0")),
         insert("A3", {{10, "1000"}}),
         {"A point 1122,0 c1"}},
        // Without group 62 an entity of a block is by layer; 0 is by block.
        {"layer 0 and by-block take the insert's; other layers and by-layer keep theirs",
         block("L", line("0", "0", "1", "0") + line("0", "0", "2", "0", "B") +
                        dxf_text({{0, "LINE"}, {8, "0"}, {62, "256"}, {11, "3"}}) +
                        dxf_text({{0, "LINE"}, {8, "B"}, {62, "0"}, {11, "4"}})),
         insert("L", {{62, "3"}}),
         {"A line 0,0 1,0 c1", "B line 0,0 2,0 c2", "A line 0,0 3,0 c1", "B line 0,0 4,0 c3"}},
        {"a text moves and scales its height by the y scale",
         block("T", dxf_text({{0, "TEXT"}, {8, "0"}, {10, "1"}, {40, "2"}, {1, "hi"}})),
         insert("T", {{41, "5"}, {42, "3"}}),
         {"A text 5,0 h6 c1"}},
        {"polylines and faces move vertex by vertex",
         block("P", dxf_text({{0, "POLYLINE"},
                              {8, "0"},
                              {66, "1"},
                              {70, "1"},
                              {0, "VERTEX"},
                              {10, "1"},
                              {0, "VERTEX"},
                              {10, "2"},
                              {0, "VERTEX"},
                              {20, "1"},
                              {0, "SEQEND"},
                              {0, "3DFACE"},
                              {8, "0"},
                              {10, "1"},
                              {11, "2"},
                              {12, "2"},
                              {22, "1"},
                              {13, "2"},
                              {23, "1"}})),
         insert("P", {{10, "10"}, {50, "90"}}),
         {"A Polyline_ closed 10,1 10,2 9,2 c1", "A Face3D_ closed 10,1 10,2 9,2 c1"}},
        {"a mirror turns bulges round",
         block("W", dxf_text({{0, "POLYLINE"},
                              {8, "0"},
                              {66, "1"},
                              {0, "VERTEX"},
                              {42, "1"},
                              {0, "VERTEX"},
                              {10, "2"},
                              {42, "0.5"},
                              {0, "VERTEX"},
                              {10, "3"},
                              {0, "SEQEND"}})),
         insert("W", {{10, "10"}, {41, "-1"}}),
         {"A Polyline_ open 10,0 b-1 8,0 b-0.5 7,0 b0 c1"}},
        {"a nested insert is copied with its attributes",
         block("I", dxf_text({{0, "INSERT"},
                              {8, "0"},
                              {2, "NONE"},
                              {66, "1"},
                              {10, "1"},
                              {0, "ATTRIB"},
                              {8, "0"},
                              {10, "1"},
                              {20, "1"},
                              {40, "2"},
                              {1, "v"},
                              {2, "T"},
                              {0, "SEQEND"}})),
         insert("I", {{10, "10"}, {41, "3"}}),
         {"A insert 13,0 attrib 13,1 h2 c1"}},
        {"a dimension draws its block untransformed",
         block("*D1",
               dxf_text({{0, "LINE"}, {8, "0"}, {62, "0"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}), "7",
               "7"),
         dxf_text({{0, "DIMENSION"}, {8, "B"}, {2, "*D1"}, {10, "50"}, {41, "9"}, {62, "4"}}),
         {"B line 1,2 3,4 c4"}},
        {"a table places its block (base 7,7) at its insertion point along its direction",
         block("*T1",
               dxf_text({{0, "LINE"}, {8, "0"}, {62, "0"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}), "7",
               "7"),
         dxf_text({{0, "ACAD_TABLE"},
                   {8, "B"},
                   {2, "*T1"},
                   {10, "50"},
                   {20, "10"},
                   {11, "0"},
                   {21, "1"},
                   {62, "4"}}),
         {"B line 55,4 53,6 c4"}},
        {"model and paper space blocks are not drawn",
         block("*Model_Space", line("0", "0", "1", "0")) + block("*paper_space12", line("0", "0", "1", "0")),
         insert("*MODEL_SPACE") + insert("*Paper_Space12"),
         {}},
    };
    for (const Expansion_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The line on layer 0 beside the inserts shows where entity filing
        // goes once the blocks are read.
        const Read_result r(drawing(c.blocks, c.entities + line("0", "0", "0", "0")));
        // A copy, because the cases are const and one more row is needed.
        std::vector<std::string> expected = c.expected;
        expected.push_back("0 line 0,0 0,0 c7");
        std::vector<std::string> got = copies(r);
        // Sorting both sides makes filing order irrelevant, yet a missing or doubled copy still
        // fails the comparison.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
        // Covers boxes, not messages: one case nests an INSERT of NONE, which none of its blocks
        // defines.
        EXPECT_TRUE(r.prompts.shown.empty());
    }
}

// With scales 3 and 1 no circle or arc can describe the result, so each of the three shapes is
// expected as a polyline along the ellipse.
TEST(DxfBlocks, ACircleUnderUnequalScaleFollowsItsEllipse)
{
    // The circle, the arc and a bulged half circle all lie on the unit circle.
    const Read_result r(drawing(block("C", dxf_text({{0, "CIRCLE"}, {8, "0"}, {40, "1"}}) +
                                               dxf_text({{0, "ARC"}, {8, "0"}, {40, "1"}, {51, "90"}}) +
                                               dxf_text({{0, "POLYLINE"},
                                                         {8, "0"},
                                                         {66, "1"},
                                                         {0, "VERTEX"},
                                                         {10, "1"},
                                                         {42, "1"},
                                                         {0, "VERTEX"},
                                                         {10, "-1"},
                                                         {0, "SEQEND"}})),
                                insert("C", {{10, "10"}, {41, "3"}, {42, "1"}, {50, "30"}})));
    const auto& lists = r.entities("A", "Polyline_");
    // Must stop the test on failure, as the checks at the end index the first three entries. They
    // rely on the order of the block: circle, arc, bulged polyline.
    ASSERT_EQ(lists.size(), 3U);
    // Cosine and sine of the insert's 30 degrees, used below to undo its rotation.
    const double c = std::cos(std::numbers::pi / 6);
    const double s = std::sin(std::numbers::pi / 6);
    for (const auto& entity : lists) {
        const auto& polyline = dynamic_cast<const Polyline_&>(*entity);
        // The bulged polyline starts with two vertices, so more than eight proves that the curve
        // was divided. It also keeps the loop below from passing on an empty polyline.
        ASSERT_GT(polyline.numvertices(), 8);
        for (int i = 0; i < polyline.numvertices(); ++i) {
            // Back into the block: unrotate, unscale; the point is on the unit circle.
            const Point3D p = polyline.vertex(i);
            // Undoes the steps in reverse: move, rotation, scale. The block point 1,0 lands at
            // 10+3c, 3s, and this gives (3c*c + 3s*s)/3 = 1. The y scale is 1, so y needs no
            // division.
            const double x = ((p.x - 10) * c + p.y * s) / 3;
            const double y = -(p.x - 10) * s + p.y * c;
            EXPECT_NEAR(std::hypot(x, y), 1, 1e-9);
        }
    }
    EXPECT_TRUE(dynamic_cast<const Polyline_&>(*lists[0]).closed);
    EXPECT_FALSE(dynamic_cast<const Polyline_&>(*lists[1]).closed);
    // A bulge stands for a circular arc, so it must be gone once straight pieces follow the
    // ellipse.
    EXPECT_FALSE(dynamic_cast<const Polyline_&>(*lists[2]).has_bulges());
}

TEST(DxfBlocks, LoopsDepthAndMissingBlocksAreReportedOnce)
{
    // N0 to N19 each hold a line and an insert of the next. N19 refers to an undefined N20, but
    // the cut at N16 comes first, so no missing block is reported for it.
    std::string chain;
    for (int i = 0; i < 20; ++i)
        chain += block("N" + std::to_string(i),
                       line("0", "0", "1", "0") + insert("N" + std::to_string(i + 1), {}, "0"));
    // S and NOPE are inserted twice each, to show that a repeated problem gives one message.
    const Read_result r(drawing(block("S", line("0", "0", "1", "0") + insert("S", {}, "0")) + chain,
                                insert("S") + insert("S") + insert("NOPE") + insert("NOPE") + insert("N0")));
    EXPECT_EQ(r.messages, (std::vector<std::string>{"Block S inserts itself", "Missing block NOPE",
                                                    "Blocks nested deeper than 16 cut at N16"}));
    // One copy per S, none of NOPE, the first 16 of the chain.
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Insert_=23", "A:Line_=18"}));
    EXPECT_TRUE(r.prompts.shown.empty());
}

TEST(DxfBlocks, HostileReferencesEndAtTheCopyLimit)
{
    const std::string blocks = block("U", line("0", "0", "1", "0")) + block("E", "");
    const Read_options limited{.classic = false, .max_block_copies = 1000};
    // Taken once before the loop. Each result is destroyed at the end of its round, so entities
    // left over from an earlier text would show up in a later comparison.
    const std::int32_t entities_before = entities_in_memory;
    // The first grid asks for 900 million copies. The second has 4e18 cells of an empty block, so
    // a count of entities made would never reach the limit. In the third, 1e308 + 1e308 overflows
    // a double, and a row of 2000 copies follows.
    for (const std::string& entities :
         {insert("U", {{70, "30000"}, {71, "30000"}}) + insert("U"),
          insert("E", {{70, "2000000000"}, {71, "2000000000"}}),
          insert("U", {{41, "1e308"}, {42, "-1e308"}, {10, "1e308"}}) + insert("U", {{70, "2000"}})}) {
        const Read_result r(drawing(blocks, entities), {}, limited);
        ASSERT_LE(r.prompts.shown.size(), 1U);
        std::int64_t total = 0;
        for (const auto& layer : r.layers)
            for (const auto& list : layer->entity_lists())
                total += list->num_entities();
        // The limit counts copies, while the total also holds the INSERT entities themselves, at
        // most two in these texts; the margin of 3 covers them.
        EXPECT_LE(total, 1000 + 3);
        // Every entity alive is in a layer: the block definitions are gone.
        EXPECT_EQ(entities_in_memory - entities_before, total);
    }
}

TEST(DxfBlocks, ClassicReadingPassesBlocksOver)
{
    const std::string text = drawing(block("U", line("0", "0", "1", "0")), insert("U"));
    // Classic reading keeps the INSERT but makes no copy of its block; the records of the BLOCKS
    // section turn up as messages instead.
    const Read_result classic(text, {}, Read_options{.classic = true});
    EXPECT_EQ(classic.contents(), (std::vector<std::string>{"A:Insert_=1"}));
    EXPECT_EQ(classic.messages, (std::vector<std::string>{"BLOCK", "LINE", "ENDBLK", "ENDSEC"}));
    // The same text with default options expands the block and leaves no message.
    const Read_result extended(text);
    EXPECT_EQ(extended.contents(), (std::vector<std::string>{"A:Insert_=1", "A:Line_=1"}));
    EXPECT_TRUE(extended.messages.empty());
}

TEST(DxfBlocks, LayerZeroOfABlockNeedNotBeListed)
{
    // The false leaves layer 0 out of the table although the block's line names it. The line ends
    // on layer A, so no layer 0 is needed to hold it.
    const Read_result r(drawing(block("U", line("0", "0", "1", "0")), insert("U"), false));
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Insert_=1", "A:Line_=1"}));
    EXPECT_TRUE(r.prompts.shown.empty());
}

TEST(DxfBlocks, AMalformedBlockEntityIsReportedAndReadingGoesOn)
{
    // The x coordinate is the letter x, not a number. The one scripted ok answers the box, and the
    // good line after the bad one shows that reading carried on inside the same block.
    const Read_result r(
        drawing(block("U", dxf_text({{0, "LINE"}, {8, "0"}, {10, "x"}}) + line("0", "0", "1", "0")),
                insert("U")),
        {Prompt_answer::ok});
    // The line keeps its x at the default; the one box tells of the value.
    ASSERT_EQ(r.prompts.shown.size(), 1U);
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Insert_=1", "A:Line_=2"}));
}

} // namespace
