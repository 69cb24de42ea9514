/*
 * Feeds small DXF texts to the reader and checks which entities end up on which layer, with what
 * values, and which messages and prompts appear on the way. The helpers build the text, and
 * Read_result runs the read, taking scripted prompt answers and reading options as optional
 * arguments. Several tests compare the classic reading, which prompts at the point of trouble,
 * with the extended one used by default, which sums up at the end. Expected line numbers are
 * worked out from two lines per group, so a change to a helper's groups shifts them.
 */
#include "entities/insert.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "read_fixture.h"
#include "support/dxf_text.h"

#include <gtest/gtest.h>

namespace {

// A file with a LAYER table (name, colour) and the given ENTITIES section
// body. It has no BLOCKS section: the search for one reads the first 4 lines
// of the ENTITIES section once more, so the line numbers in messages count
// them twice (40 lines precede the section's first entity, 44 are counted).
std::string drawing(std::initializer_list<std::pair<std::string, std::string>> layers,
                    const std::string& entities, bool with_endsec = true)
{
    // The fixed part up to the layer table takes 26 lines, each layer adds 6 and the lead-in to
    // ENTITIES 8. The 40 lines named above therefore hold for one layer; a test that checks line
    // numbers with two layers would have to start from 46.
    std::string text = dxf_text({{0, "SECTION"},
                                 {2, "HEADER"},
                                 {9, "$EXTMIN"},
                                 {10, "-1"},
                                 {20, "-1"},
                                 {9, "$EXTMAX"},
                                 {10, "1"},
                                 {20, "1"},
                                 {0, "ENDSEC"},
                                 {0, "SECTION"},
                                 {2, "TABLES"},
                                 {0, "TABLE"},
                                 {2, "LAYER"}});
    for (const auto& [name, colour] : layers)
        text += dxf_text({{0, "LAYER"}, {2, name}, {62, colour}});
    text += dxf_text({{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) + entities;
    // Leaving out the end lets a test cut the file off in the middle of an entity.
    if (with_endsec)
        text += dxf_text({{0, "ENDSEC"}, {0, "EOF"}});
    return text;
}

// A minimal LINE of 8 lines in the file, mostly placed after a doubtful entity to prove that
// reading picked up again at the right group. Coordinates it does not give are left to the reader.
std::string line_on(std::string_view layer)
{
    return dxf_text({{0, "LINE"}, {8, layer}, {10, "0"}, {11, "1"}});
}

TEST(DxfEntities, EachKindIsBuiltAndFiledWithItsColourResolved)
{
    // The POINT has no colour group and the TEXT has 256, and both must take the layer's colour 5,
    // while the LINE keeps its own 3. The first 3DFACE repeats its third corner (1, 1) as the
    // fourth; the second gives no fourth corner at all.
    const Read_result r(drawing(
        {{"A", "5"}}, dxf_text({
                          {0, "POINT"},    {8, "A"},    {10, "1"},     {20, "2"}, {0, "TEXT"},   {8, "A"},
                          {62, "256"},     {10, "3"},   {20, "4"},     {30, "5"}, {40, "2.5"},   {1, "Hello"},
                          {7, "STANDARD"}, {0, "LINE"}, {8, "A"},      {62, "3"}, {6, "DASHED"}, {39, "2"},
                          {10, "0"},       {20, "0"},   {11, "7"},     {21, "8"}, {31, "9"},     {210, "0"},
                          {220, "0"},      {230, "1"},  {0, "CIRCLE"}, {8, "A"},  {10, "1"},     {20, "1"},
                          {40, "3"},       {0, "ARC"},  {8, "A"},      {40, "2"}, {50, "30"},    {51, "120"},
                          {0, "3DFACE"},   {8, "A"},    {10, "0"},     {11, "1"}, {12, "1"},     {22, "1"},
                          {13, "1"},       {23, "1"},   {0, "3DFACE"}, {8, "A"},  {11, "1"},     {12, "1"},
                          {22, "1"},
                      })));
    // Lists appear in the order in which their kinds first occur in the file, and the two faces
    // share one list.
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Point_=1", "A:Text_=1", "A:Line_=1", "A:Circle_=1",
                                                      "A:Arc_=1", "A:Face3D_=2"}));
    EXPECT_TRUE(r.prompts.shown.empty());
    EXPECT_TRUE(r.messages.empty());

    // A cast to a reference throws std::bad_cast if the entity is of another kind, so a wrongly
    // built entity fails the test here.
    const auto& point = dynamic_cast<const Point_&>(*r.entities("A", "Point_")[0]);
    EXPECT_TRUE(points_equal(point.p1, make_point3D(1, 2, 0)));
    EXPECT_EQ(point.colinx, 5);
    const auto& text = dynamic_cast<const Text_&>(*r.entities("A", "Text_")[0]);
    EXPECT_TRUE(points_equal(text.p1, make_point3D(3, 4, 5)));
    EXPECT_EQ(text.textstr, "Hello");
    EXPECT_EQ(text.height, 2.5);
    EXPECT_EQ(text.colinx, 5);
    const auto& line = dynamic_cast<const Line_&>(*r.entities("A", "Line_")[0]);
    EXPECT_TRUE(points_equal(line.p2, make_point3D(7, 8, 9)));
    EXPECT_EQ(line.colinx, 3);
    EXPECT_EQ(line.colour, DXF_colour_table[3]);
    const auto& circle = dynamic_cast<const Circle_&>(*r.entities("A", "Circle_")[0]);
    EXPECT_EQ(circle.radius, 3);
    const auto& arc = dynamic_cast<const Arc_&>(*r.entities("A", "Arc_")[0]);
    EXPECT_EQ(arc.radius, 2);
    // The file gives angles in degrees, while the entity holds them in radians.
    EXPECT_NEAR(arc.angle1, 30 * 3.14159265358979 / 180, 1e-12);
    // A fourth corner equal to the third is dropped, which leaves a closed triangle.
    const auto& triangle = dynamic_cast<const Face3D_&>(*r.entities("A", "Face3D_")[0]);
    EXPECT_EQ(triangle.numvertices(), 3);
    EXPECT_TRUE(triangle.closed);
    // No fourth corner given: it lies at the origin.
    const auto& quad = dynamic_cast<const Face3D_&>(*r.entities("A", "Face3D_")[1]);
    // The fourth corner falls on the first one, (0, 0), and still counts: only the match with the
    // third corner made a triangle above.
    EXPECT_EQ(quad.numvertices(), 4);
}

TEST(DxfEntities, UnsupportedTypesAndStrayPartsAreReportedAndPassedOver)
{
    const Read_result r(drawing({{"A", "1"}}, dxf_text({{0, "SOLID"},
                                                        {8, "A"},
                                                        {10, "1"},
                                                        {0, "DIMENSION"},
                                                        {8, "A"},
                                                        {0, "VERTEX"},
                                                        {10, "5"},
                                                        {0, "ATTRIB"},
                                                        {1, "x"},
                                                        {0, "SEQEND"}}) +
                                                  line_on("A")),
                        {}, classic_reading);
    // Each type is reported once, in file order, and its groups are skipped up to the next group
    // 0. VERTEX, ATTRIB and SEQEND count as stray because no POLYLINE or INSERT is open.
    EXPECT_EQ(r.messages, (std::vector<std::string>{"SOLID", "DIMENSION", "VERTEX", "ATTRIB", "SEQEND"}));
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1"}));
    EXPECT_TRUE(r.prompts.shown.empty());
}

TEST(DxfEntities, InsertWithAttributesAndTheEntityAfterSeqend)
{
    const Read_result r(drawing({{"A", "1"}, {"B", "2"}}, dxf_text({{0, "INSERT"},
                                                                    {8, "A"},
                                                                    {66, "1"},
                                                                    {2, "TAG"},
                                                                    {10, "5"},
                                                                    {20, "6"},
                                                                    {0, "ATTRIB"},
                                                                    {8, "B"},
                                                                    {1, "first"},
                                                                    {2, "T1"},
                                                                    {40, "1"},
                                                                    {0, "ATTRIB"},
                                                                    {8, "B"},
                                                                    {1, "second"},
                                                                    {2, "T2"},
                                                                    {0, "SEQEND"},
                                                                    {8, "A"}}) +
                                                              line_on("B")),
                        {}, Read_options{.classic = true});
    // The attributes lie on layer B but belong to the insert, so B lists only the line. The SEQEND
    // has a group 8 of its own, which must be used up before the LINE is read.
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Insert_=1", "B:Line_=1"}));
    const auto& insert = dynamic_cast<const Insert_&>(*r.entities("A", "Insert_")[0]);
    ASSERT_EQ(insert.num_attribs, 2);
    EXPECT_EQ(insert.attribs[0]->textstr, "first");
    EXPECT_EQ(insert.attribs[0]->tagstr, "T1");
    EXPECT_EQ(insert.attribs[1]->textstr, "second");
    EXPECT_TRUE(r.prompts.shown.empty());
    // The insert names a block TAG that this text does not define, and that alone raises neither a
    // message nor a prompt.
    EXPECT_TRUE(r.messages.empty());
}

TEST(DxfEntities, AnInsertMissingItsAttributesLeavesTheNextEntityAlone)
{
    // 66 promises attributes; the next entity comes instead (after none, or after one).
    const std::string cases[] = {
        dxf_text({{0, "INSERT"}, {8, "A"}, {66, "1"}, {10, "5"}}),
        dxf_text({{0, "INSERT"}, {8, "A"}, {66, "1"}, {10, "5"}, {0, "ATTRIB"}, {8, "A"}, {1, "v"}}),
    };
    // The error is raised once the LINE's opening group has been read. The first case gives 44 + 8
    // for the insert + 2 = 54; the second has three more groups, 6 lines, for its attribute and
    // gives 60.
    const int error_lines[] = {54, 60};
    for (int i = 0; i < 2; ++i) {
        const Read_result r(drawing({{"A", "1"}}, cases[i] + line_on("A")), {}, classic_reading);
        // The LINE's opening group was already read when the error was found, so it has to be kept
        // for the next entity or the line would be lost.
        EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Insert_=1", "A:Line_=1"})) << i;
        ASSERT_EQ(r.prompts.shown.size(), 1u) << i;
        EXPECT_EQ(r.prompts.shown[0].title, "DXF read error warning");
        EXPECT_EQ(r.prompts.shown[0].text, at_line("Error reading Insert entity", error_lines[i]));
        EXPECT_EQ(r.prompts.shown[0].buttons, Prompt_buttons::ok_cancel);
        // The insert keeps the attributes read so far: none in case 0 and one in case 1, the same
        // as the index.
        EXPECT_EQ(dynamic_cast<const Insert_&>(*r.entities("A", "Insert_")[0]).num_attribs, i);
    }
}

TEST(DxfEntities, AttributeColoursResolveThroughTheInsertAndItsLayer)
{
    // Layer A has colour 5; B, where the attributes lie, has colour 2.
    const struct {
        const char* insert_colour;
        const char* attribute_colour;
        std::int32_t resolved;
    } cases[] = {
        {"3", "256", 5}, // by layer: the insert's layer
        {"3", "0", 3},   // by block: the insert's own colour
        {"256", "0", 5}, // ... once the insert's is resolved
        {"0", "0", 5},   {"3", "4", 4}, {"3", "-2", -2},
    };
    for (const auto& c : cases) {
        const Read_result r(drawing({{"A", "5"}, {"B", "2"}}, dxf_text({{0, "INSERT"},
                                                                        {8, "A"},
                                                                        {62, c.insert_colour},
                                                                        {66, "1"},
                                                                        {0, "ATTRIB"},
                                                                        {8, "B"},
                                                                        {62, c.attribute_colour},
                                                                        {1, "v"},
                                                                        {2, "T"},
                                                                        {0, "SEQEND"}})),
                            {}, classic_reading);
        const auto& insert = dynamic_cast<const Insert_&>(*r.entities("A", "Insert_")[0]);
        ASSERT_EQ(insert.num_attribs, 1);
        // The 2 of layer B is expected in no case, so a lookup through the attribute's own layer
        // would show up as a wrong colour.
        EXPECT_EQ(insert.attribs[0]->colinx, c.resolved) << c.insert_colour << " " << c.attribute_colour;
        EXPECT_EQ(insert.attribs[0]->colour, screen_colour_of(c.resolved));
    }
}

TEST(DxfEntities, SeqendRightAfterTheHeadLosesNothing)
{
    // Group 66 promises parts, but a SEQEND straight after the head is a proper end. Both entities
    // are kept empty and without a prompt, unlike the cases where the SEQEND is missing.
    const Read_result r(drawing({{"A", "1"}}, dxf_text({{0, "INSERT"},
                                                        {8, "A"},
                                                        {66, "1"},
                                                        {0, "SEQEND"},
                                                        {0, "POLYLINE"},
                                                        {8, "A"},
                                                        {66, "1"},
                                                        {0, "SEQEND"}}) +
                                                  line_on("A")));
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Insert_=1", "A:Polyline_=1", "A:Line_=1"}));
    EXPECT_TRUE(r.prompts.shown.empty());
}

TEST(DxfEntities, FiveAttributesAreRefusedThroughThePlainBox)
{
    // The whole insert is refused, and its remaining attributes and SEQEND must be passed over
    // without further prompts so that the line after it is still filed.
    std::string insert = dxf_text({{0, "INSERT"}, {8, "A"}, {66, "1"}});
    for (int i = 0; i < 5; ++i)
        insert += dxf_text({{0, "ATTRIB"}, {8, "A"}, {1, "v"}});
    insert += dxf_text({{0, "SEQEND"}});
    const Read_result r(drawing({{"A", "1"}}, insert + line_on("A")));
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1"}));
    ASSERT_EQ(r.prompts.shown.size(), 1u);
    // The plain box carries the bare text, without the line number that the read error warnings
    // add.
    EXPECT_EQ(r.prompts.shown[0].kind, Scripted_prompts::Kind::plain);
    EXPECT_EQ(r.prompts.shown[0].text, "This version only handles 3 ATTRIBs");
}

// Builds a polyline whose vertex i has x equal to i, so a test can tell from x which vertex it is
// looking at. The head and each vertex take 8 lines, figures that the line number in the next test
// relies on.
std::string polyline(int vertices, std::string_view flags)
{
    std::string text = dxf_text({{0, "POLYLINE"}, {8, "A"}, {66, "1"}, {70, flags}});
    for (int i = 0; i < vertices; ++i)
        text += dxf_text({{0, "VERTEX"}, {8, "A"}, {10, std::to_string(i)}, {20, "0"}});
    return text + dxf_text({{0, "SEQEND"}, {8, "A"}});
}

TEST(DxfEntities, LongPolylinesAreSplitIntoOpenSegments)
{
    // Flag 1 asks for a closed polyline. Once split, no piece may be closed, since each would then
    // be joined from its last vertex back to its own first one.
    const std::string text = drawing({{"A", "1"}}, polyline(2500, "1") + line_on("A"));
    const Read_result r(text, {}, classic_reading);
    const auto& segments = r.entities("A", "Polyline_");
    ASSERT_EQ(segments.size(), 3u);
    // 2500 = 1024 + 1024 + 452: the pieces are filled in turn and the last takes the rest.
    const int expected_counts[] = {1024, 1024, 452};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& segment = dynamic_cast<const Polyline_&>(*segments[i]);
        EXPECT_EQ(segment.numvertices(), expected_counts[i]);
        EXPECT_FALSE(segment.closed);
    }
    // The first piece holds vertices 0 to 1023 and the second starts at 1024, so the vertex at a
    // seam is not repeated.
    EXPECT_EQ(dynamic_cast<const Polyline_&>(*segments[1]).vertex(0).x, 1024);
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Polyline_=3", "A:Line_=1"}));
    ASSERT_EQ(r.prompts.shown.size(), 1u);
    EXPECT_EQ(r.prompts.shown[0].title, "DXF read error warning");
    // Raised when the SEQEND has been read: 44 lines before the section's
    // first entity, 8 for the head, 8 per vertex, 2 for the SEQEND.
    EXPECT_EQ(
        r.prompts.shown[0].text,
        at_line("Polyline contained 2500 points : Broken into multiple segments", 44 + 8 + 2500 * 8 + 2));
}

TEST(DxfEntities, APolylineOf1024VerticesKeepsItsClosedFlag)
{
    // 1024 is the largest count that still fits in one piece, so there is neither a split nor a
    // prompt, and the closed flag survives.
    const Read_result r(drawing({{"A", "1"}}, polyline(1024, "1")));
    const auto& polylines = r.entities("A", "Polyline_");
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_TRUE(dynamic_cast<const Polyline_&>(*polylines[0]).closed);
    EXPECT_TRUE(r.prompts.shown.empty());
}

TEST(DxfEntities, VerticesCarryMissingCoordinatesOver)
{
    // Each vertex starts from the coordinates of the one before: (1, 2, 3), then x = 4 gives (4,
    // 2, 3), then y = 6 gives (4, 6, 3). The head has no group 66, and the vertices are read all
    // the same.
    const Read_result r(drawing({{"A", "1"}}, dxf_text({{0, "POLYLINE"},
                                                        {8, "A"},
                                                        {0, "VERTEX"},
                                                        {10, "1"},
                                                        {20, "2"},
                                                        {30, "3"},
                                                        {0, "VERTEX"},
                                                        {10, "4"},
                                                        {0, "VERTEX"},
                                                        {20, "6"},
                                                        {0, "SEQEND"}})));
    const auto& polyline = dynamic_cast<const Polyline_&>(*r.entities("A", "Polyline_")[0]);
    ASSERT_EQ(polyline.numvertices(), 3);
    EXPECT_TRUE(points_equal(polyline.vertex(1), make_point3D(4, 2, 3)));
    EXPECT_TRUE(points_equal(polyline.vertex(2), make_point3D(4, 6, 3)));
}

TEST(DxfEntities, APolylineMissingItsSeqendLeavesTheNextEntityAlone)
{
    // These vertices have three groups, 6 lines each, and leave out y.
    const auto vertex_at = [](std::string_view x) { return dxf_text({{0, "VERTEX"}, {8, "A"}, {10, x}}); };
    const std::string vertex = vertex_at("1");
    const std::string circle = dxf_text({{0, "CIRCLE"}, {8, "A"}, {40, "1"}});
    const struct {
        std::string after_head; // what follows the POLYLINE head
        std::vector<std::string> contents;
        // One count for each polyline expected on layer A, in file order.
        std::vector<int> vertex_counts;
    } cases[] = {
        {vertex + vertex_at("2") + line_on("A") + circle, {"A:Polyline_=1", "A:Line_=1", "A:Circle_=1"}, {2}},
        {line_on("A"), {"A:Polyline_=1", "A:Line_=1"}, {0}},
        // A second polyline is not taken for vertices of the first.
        {vertex + vertex_at("3") + dxf_text({{0, "POLYLINE"}, {8, "A"}}) + vertex + vertex_at("2") +
             dxf_text({{0, "SEQEND"}}),
         {"A:Polyline_=2"},
         {2, 2}},
    };
    for (const auto& c : cases) {
        const Read_result r(
            drawing({{"A", "1"}}, dxf_text({{0, "POLYLINE"}, {8, "A"}, {66, "1"}}) + c.after_head));
        EXPECT_EQ(r.contents(), c.contents) << c.after_head;
        // One prompt is expected in each case; in the last one the second polyline has its SEQEND
        // and adds none.
        ASSERT_EQ(r.prompts.shown.size(), 1u) << c.after_head;
        EXPECT_EQ(r.prompts.shown[0].title, "DXF read error warning");
        // Only the first 29 characters, the length of the fixed message, are compared, because the
        // line number after them differs between the cases.
        EXPECT_EQ(r.prompts.shown[0].text.substr(0, 29), "Error reading Polyline entity");
        EXPECT_EQ(r.prompts.shown[0].buttons, Prompt_buttons::ok_cancel);
        const auto& polylines = r.entities("A", "Polyline_");
        ASSERT_EQ(polylines.size(), c.vertex_counts.size());
        for (std::size_t i = 0; i < polylines.size(); ++i)
            EXPECT_EQ(dynamic_cast<const Polyline_&>(*polylines[i]).numvertices(), c.vertex_counts[i]);
    }

    // Cancel stops there, keeping the polyline.
    const Read_result cancelled(
        drawing({{"A", "1"}}, dxf_text({{0, "POLYLINE"}, {8, "A"}}) + vertex + line_on("A")),
        {Prompt_answer::cancel});
    EXPECT_EQ(cancelled.contents(), (std::vector<std::string>{"A:Polyline_=1"}));
}

TEST(DxfEntities, APolylineCutOffByTheEndIsDropped)
{
    // The vertex is the last thing in the file, with no SEQEND, ENDSEC or EOF after it.
    const std::string cut = drawing(
        {{"A", "1"}}, line_on("A") + dxf_text({{0, "POLYLINE"}, {8, "A"}, {0, "VERTEX"}, {10, "1"}}), false);
    const Read_result r(cut, {}, classic_reading);
    // Unlike a polyline ended by another entity, one ended by the file itself is not kept, even
    // though a vertex was read.
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1"}));
    EXPECT_EQ(r.prompts.texts(),
              (std::vector<std::string>{at_line("Error reading Polyline entity", 61),
                                        "No Entities or invalid Entities section in DXF file"}));
    EXPECT_EQ(r.prompts.shown[1].title, "DXF Read Error");
    EXPECT_EQ(r.prompts.shown[1].icon, Prompt_icon::exclamation);

    // The extended reading tells where the cut entity started, once.
    const Read_result extended(cut);
    EXPECT_EQ(extended.contents(), (std::vector<std::string>{"A:Line_=1"}));
    // Here the line is the real one in the file, without the four counted twice: 40 before the
    // first entity and 8 for the LINE, so POLYLINE starts at 49.
    EXPECT_EQ(extended.prompts.texts(), (std::vector<std::string>{"File ends inside POLYLINE at line 49"}));
    EXPECT_EQ(extended.prompts.shown[0].title, "DXF Read Error");
}

TEST(DxfEntities, CancelEndsTheReadKeepingWhatWasFiled)
{
    const Read_result r(drawing({{"A", "1"}}, line_on("A") + line_on("NOWHERE") + line_on("A")),
                        {Prompt_answer::cancel}, classic_reading);
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1"}));
    // The layer is looked up only when the entity is complete, after the next LINE's opening
    // group: 44 + 8 + 8 + 2 = 62. Cancel then brings a second box, and the third line is not
    // filed.
    EXPECT_EQ(r.prompts.texts(),
              (std::vector<std::string>{at_line("Invalid Layer (NOWHERE)", 62), "User aborted"}));
    EXPECT_EQ(r.prompts.shown[1].title, "DXF Read Error");
    // The box goes before each message box and comes back after OK only.
    EXPECT_EQ(r.progress.events,
              (std::vector<std::string>{"bar:Reading DXF file...", "bar:Reading DXF file...", "hide", "hide",
                                        "hide"}));
}

TEST(DxfEntities, AValueErrorDropsTheEntityAndReadingGoesOn)
{
    const std::string text =
        drawing({{"A", "1"}}, dxf_text({{0, "CIRCLE"}, {8, "A"}, {40, "big"}, {10, "2"}}) + line_on("A"));
    const Read_result r(text, {}, classic_reading);
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1"}));
    // Raised at the bad value itself and not at the end of the entity: it is the sixth line of the
    // section's body, so 44 + 6 = 50. The circle's remaining group is passed over up to the next
    // group 0.
    EXPECT_EQ(r.prompts.texts(),
              (std::vector<std::string>{at_line("Invalid Floating point conversion", 50)}));
    // After OK the bar returns, unlike in the cancelled read, and the last hide belongs to the end
    // of reading.
    EXPECT_EQ(r.progress.events,
              (std::vector<std::string>{"bar:Reading DXF file...", "bar:Reading DXF file...", "hide",
                                        "bar:Reading DXF file...", "hide"}));

    // The extended reading keeps the circle with its radius at the default,
    // and tells once at the end.
    const Read_result extended(text);
    EXPECT_EQ(extended.contents(), (std::vector<std::string>{"A:Circle_=1", "A:Line_=1"}));
    EXPECT_EQ(extended.prompts.texts(),
              (std::vector<std::string>{"Invalid Floating point conversion: 1 value not read, left at its "
                                        "default (line 46)"}));
}

TEST(DxfEntities, EntityWithoutLayerGroupUsesTheEmptyName)
{
    // The POINT has no group 8, yet it is filed on the layer declared in the table and not refused
    // as having an invalid layer.
    const Read_result r(drawing({{"", "2"}}, dxf_text({{0, "POINT"}, {10, "1"}})));
    EXPECT_EQ(r.contents(), (std::vector<std::string>{":Point_=1"}));
}

TEST(DxfEntities, HugeNumbersAreReadWithoutHarm)
{
    // 1E999 and 1E400 are too large for a double and 1E-999 is too small, while 1E300 fits but is
    // far outside any usual angle. The colour -2147483648 is the lowest 32-bit integer, whose
    // positive counterpart does not fit in the same type.
    const Read_result r(drawing({{"A", "1"}}, dxf_text({{0, "LINE"},
                                                        {8, "A"},
                                                        {10, "1E999"},
                                                        {20, "-1E999"},
                                                        {11, "1E-999"},
                                                        {0, "ARC"},
                                                        {8, "A"},
                                                        {40, "1E400"},
                                                        {50, "1E300"},
                                                        {51, "-1E999"},
                                                        {0, "CIRCLE"},
                                                        {8, "A"},
                                                        {62, "-2147483648"},
                                                        {40, "1"}})));
    // Only the filing is checked, not the values that result. With no prompt shown, numbers out of
    // range do not count as failed conversions, unlike the text "big" above.
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Line_=1", "A:Arc_=1", "A:Circle_=1"}));
    EXPECT_TRUE(r.prompts.shown.empty());
}

} // namespace
