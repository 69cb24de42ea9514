// The extended reading of leaders, multileaders, multilines, meshes, the
// dimensions drawn by their blocks, wipeouts and images.

#include "dxf_read/read_fixture.h"
#include "entities/later/raster_image.h"
#include "entities/later/wipeout.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "support/dxf_text.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A file with this header body, layer A and these extra tables, blocks,
// entities (then a LINE that must survive them) and objects.
struct Sections {
    // An empty header still produces a HEADER section with nothing in it, and empty tables still
    // leave layer A's own table. Only empty blocks or objects drop their whole section.
    std::string header;
    std::string tables;
    std::string blocks;
    std::string entities;
    std::string objects;
};

// Joins the sections in DXF order, so block records, dimension styles and blocks stand before the
// entities that name them, while the image definitions in OBJECTS come after. The closing LINE
// lands on layer A behind the entities under test, so the expected Line_ counts in the tests below
// include it.
std::string drawing(const Sections& s)
{
    const auto section = [](const char* name, const std::string& body) {
        return dxf_text({{0, "SECTION"}, {2, name}}) + body + dxf_text({{0, "ENDSEC"}});
    };
    return section("HEADER", s.header) +
           section("TABLES",
                   dxf_text({{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "A"}, {62, "1"}, {0, "ENDTAB"}}) +
                       s.tables) +
           (s.blocks.empty() ? "" : section("BLOCKS", s.blocks)) +
           section("ENTITIES", s.entities + dxf_text({{0, "LINE"}, {8, "A"}, {11, "1"}})) +
           (s.objects.empty() ? "" : section("OBJECTS", s.objects)) + dxf_text({{0, "EOF"}});
}

// Works for whatever derives from Polyline_, which is how the tests can also pass in Face3D_,
// Image_ and Wipeout_ entities. The cast is to a reference, so an entity of another kind throws
// std::bad_cast and fails the test instead of yielding an empty list.
std::vector<Point3D> vertices_of(const DXF_Entity& entity)
{
    const auto& p = dynamic_cast<const Polyline_&>(entity);
    std::vector<Point3D> v;
    for (int i = 0; i < p.numvertices(); ++i)
        v.push_back(p.vertex(i));
    return v;
}

// Compares x and y only. A wrong z goes unnoticed, and the mesh test depends on that.
void expect_points(const std::vector<Point3D>& got, const std::vector<Point3D>& want)
{
    // Leaves this helper alone on a mismatch: the loop is skipped, which keeps the indexing of
    // want in range, but the calling test runs on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
    }
}

// A leader from (0, 0) over (10, 0) to (10, 5), its style and flags given.
std::string leader(std::initializer_list<Dxf_pair> more)
{
    // The extra pairs go in ahead of the first group 10, since each group 10 starts another
    // vertex. Group 76 announces the three that follow.
    return dxf_text({{0, "LEADER"}, {8, "A"}}) + dxf_text(more) +
           dxf_text({{76, "3"}, {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"}, {10, "10"}, {20, "5"}});
}

TEST(LaterShapes, LeadersAreTheirLineAndAnArrowheadSizedByTheirStyle)
{
    // Group 41 is the arrow size and 40 the overall scale, so this style stands for an arrowhead
    // of 2 * 3 = 6.
    const std::string dimstyle = dxf_text(
        {{0, "TABLE"}, {2, "DIMSTYLE"}, {0, "DIMSTYLE"}, {2, "Big"}, {41, "2"}, {40, "3"}, {0, "ENDTAB"}});
    struct Case {
        const char* what;
        Sections sections;
        double arrow; // 0: none
    };
    // Each row isolates one source of the size. The header row expects 0.5 * 4 = 2. In the unknown
    // style row the table does hold a style that would give 6, so the expected 1 shows that
    // $DIMASZ is used and not whichever style is at hand. Group 71 set to 0 switches the arrowhead
    // off.
    const Case cases[] = {
        {"the imperial default", {"", "", "", leader({}), ""}, 0.18},
        {"the metric default", {dxf_text({{9, "$MEASUREMENT"}, {70, "1"}}), "", "", leader({}), ""}, 2.5},
        {"the header's size and scale",
         {dxf_text({{9, "$DIMASZ"}, {40, "0.5"}, {9, "$DIMSCALE"}, {40, "4"}}), "", "", leader({}), ""},
         2},
        {"the style's, by any letter case", {"", dimstyle, "", leader({{3, "BIG"}}), ""}, 6},
        {"the header's for an unknown style",
         {dxf_text({{9, "$DIMASZ"}, {40, "1"}}), dimstyle, "", leader({{3, "Other"}}), ""},
         1},
        {"none when switched off", {"", "", "", leader({{71, "0"}}), ""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read_result r(drawing(c.sections));
        const Entity_sequence& lines = r.entities("A", "Polyline_");
        ASSERT_EQ(lines.size(), 1u);
        expect_points(vertices_of(*lines[0]), {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
        // Without an arrowhead the layer has no Face3D_ list at all, so the check asks
        // find_list(), which answers -1 for a list that is not there.
        if (c.arrow == 0) {
            EXPECT_EQ(r.layers[0]->find_list("Face3D_"), -1);
            continue;
        }
        const Entity_sequence& arrows = r.entities("A", "Face3D_");
        ASSERT_EQ(arrows.size(), 1u);
        // With the imperial 0.18 the base corners are (0.18, 0.03) and (0.18, -0.03), a base 0.06
        // wide. The first segment runs along x, so the arrow's length is simply the x of its base.
        const auto& arrow = dynamic_cast<const Face3D_&>(*arrows[0]);
        EXPECT_TRUE(arrow.filled);
        // The tip at the first vertex, the base back along the first segment,
        // a third of the length wide.
        expect_points(vertices_of(arrow), {{0, 0, 0}, {c.arrow, c.arrow / 6, 0}, {c.arrow, -c.arrow / 6, 0}});
    }
}

// Group 72 set to 1 makes the path of the same three vertices a spline.
TEST(LaterShapes, SplineLeadersAreACurveThroughTheirVertices)
{
    const Read_result r(drawing({"", "", "", leader({{72, "1"}}), ""}));
    const std::vector<Point3D> curve = vertices_of(*r.entities("A", "Polyline_").at(0));
    // A straight leader has 3 points, so more than 10 means the curve was broken into short
    // chords. Being an assertion, it also ends the test before front() and back() could be called
    // on an empty vector.
    ASSERT_GT(curve.size(), 10u);
    expect_points({curve.front(), curve.back()}, {{0, 0, 0}, {10, 5, 0}});
    // It bends: it passes the middle vertex's neighbourhood, not its corner.
    double nearest = 1e9;
    // Measures from the curve's points to the middle vertex (10, 0), not from the chords between
    // them. The curve must therefore be divided finely enough for one of its points to fall within
    // 0.05.
    for (const Point3D& p : curve)
        nearest = std::min(nearest, std::hypot(p.x - 10, p.y));
    EXPECT_LT(nearest, 0.05);
}

// A multileader with one leader line from (0, 0) ending at (5, 5), a dogleg
// of 2 along x, an arrowhead of 1 and this content.
std::string multileader(std::initializer_list<Dxf_pair> context, std::int32_t content)
{
    // Group 172 names the kind of content: 2 is text, 1 is a block.
    const std::string type = std::to_string(content);
    // The same group codes mean different things at each level, so the nesting and order of the
    // pairs matter. Group 304 is the text inside the context but opens a leader line inside
    // LEADER{, and 40 is a scale in the context but the dogleg's length in the leader. The
    // caller's pairs must thus stand after CONTEXT_DATA{ and before LEADER{.
    return dxf_text({{0, "MULTILEADER"},
                     {8, "A"},
                     {170, "1"},
                     {291, "1"},
                     {172, type},
                     {300, "CONTEXT_DATA{"},
                     {40, "1"},
                     {41, "2"},
                     {140, "1"}}) +
           dxf_text(context) +
           dxf_text({{302, "LEADER{"},
                     {290, "1"},
                     {291, "1"},
                     {10, "5"},
                     {20, "5"},
                     {11, "1"},
                     {21, "0"},
                     {40, "2"},
                     {304, "LEADER_LINE{"},
                     {10, "0"},
                     {20, "0"},
                     {91, "0"},
                     {305, "}"},
                     {303, "}"},
                     {301, "}"},
                     {340, "14"}});
}

TEST(LaterShapes, MultileadersAreTheirLinesArrowheadsAndTextOrBlock)
{
    const Read_result text(drawing(
        {"", "", "",
         multileader({{290, "1"}, {304, "Top\\PBelow"}, {12, "8"}, {22, "6"}, {13, "1"}, {23, "0"}}, 2),
         ""}));
    // The dogleg is joined to the leader line as one more vertex: from (5, 5), 2 along (1, 0)
    // gives (7, 5).
    expect_points(vertices_of(*text.entities("A", "Polyline_").at(0)), {{0, 0, 0}, {5, 5, 0}, {7, 5, 0}});
    // The arrowhead of length 1 follows the diagonal. Its base centre is (0.707, 0.707), and
    // stepping 1/6 to either side, across the line, gives about (0.589, 0.825) and (0.825, 0.589).
    // The left corner comes first, as it does for a plain leader.
    expect_points(vertices_of(*text.entities("A", "Face3D_").at(0)),
                  {{0, 0, 0},
                   {std::sqrt(0.5) - std::sqrt(0.5) / 6, std::sqrt(0.5) + std::sqrt(0.5) / 6, 0},
                   {std::sqrt(0.5) + std::sqrt(0.5) / 6, std::sqrt(0.5) - std::sqrt(0.5) / 6, 0}});
    // The \P in the content starts a new line, and each line becomes a Text_ of its own.
    const Entity_sequence& lines = text.entities("A", "Text_");
    ASSERT_EQ(lines.size(), 2u);
    const auto& top = dynamic_cast<const Text_&>(*lines[0]);
    const auto& below = dynamic_cast<const Text_&>(*lines[1]);
    EXPECT_EQ(top.textstr, "Top");
    EXPECT_EQ(below.textstr, "Below");
    // Hung from the insertion point: the first baseline a cap height (2) below.
    EXPECT_NEAR(top.placement->origin.x, 8, 1e-9);
    EXPECT_NEAR(top.placement->origin.y, 4, 1e-9);
    // The two baselines are further apart than the text height of 2, so the lines cannot overlap.
    EXPECT_LT(below.placement->origin.y, top.placement->origin.y - 2);

    // Block content: the block its record's handle names, at 15 scaled by 16.
    const std::string records = dxf_text(
        {{0, "TABLE"}, {2, "BLOCK_RECORD"}, {0, "BLOCK_RECORD"}, {5, "1F"}, {2, "Mark"}, {0, "ENDTAB"}});
    // The block holds one line from (0, 0) to (1, 0) on layer 0. Drawn through the multileader,
    // that line ends up on the multileader's layer A.
    const std::string block = dxf_text({{0, "BLOCK"},
                                        {8, "0"},
                                        {2, "Mark"},
                                        {10, "0"},
                                        {20, "0"},
                                        {0, "LINE"},
                                        {8, "0"},
                                        {10, "0"},
                                        {20, "0"},
                                        {11, "1"},
                                        {21, "0"},
                                        {0, "ENDBLK"}});
    // Handle 1F leads to the block record, and the record's name, Mark, to the block itself. The
    // line's end at x = 1 becomes 20 + 1 * 2 = 22.
    const Read_result with_block(drawing(
        {"", records, block,
         multileader({{296, "1"}, {341, "1F"}, {15, "20"}, {25, "30"}, {16, "2"}, {26, "2"}, {36, "2"}}, 1),
         ""}));
    const Entity_sequence& copies = with_block.entities("A", "Line_");
    // One is the block's line and the other the LINE that drawing() appends. The multileader
    // stands first in the file, so its copy has index 0.
    ASSERT_EQ(copies.size(), 2u);
    const auto& mark = dynamic_cast<const Line_&>(*copies[0]);
    expect_points({mark.p1, mark.p2}, {{20, 30, 0}, {22, 30, 0}});
}

TEST(LaterShapes, MlinesAreOnePolylinePerElementAtItsOffsetAlongTheMiters)
{
    // Two vertices, miters straight up, elements at +1 and -0.5.
    const auto vertex = [](const char* x) {
        // Group 11 is the vertex, 12 the direction of the segment and 13 the miter. Then each
        // element has a 74 with its number of parameters, followed by that many 41s. Only the
        // first 41 is the offset: the first element's second parameter, 0, must not be taken for
        // the offset of the next one.
        return dxf_text({{11, x},
                         {21, "0"},
                         {31, "0"},
                         {12, "1"},
                         {22, "0"},
                         {32, "0"},
                         {13, "0"},
                         {23, "1"},
                         {33, "0"},
                         {74, "2"},
                         {41, "1"},
                         {41, "0"},
                         {75, "0"},
                         {74, "1"},
                         {41, "-0.5"},
                         {75, "0"}});
    };
    const Read_result r(drawing({"", "", "",
                                 dxf_text({{0, "MLINE"},
                                           {8, "A"},
                                           {2, "STANDARD"},
                                           {71, "1"},
                                           {72, "2"},
                                           {73, "2"},
                                           {10, "0"},
                                           {20, "0"}}) +
                                     vertex("0") + vertex("4"),
                                 ""}));
    // The list is ordered by element, not by vertex. At x = 4 the offsets 1 and -0.5 along the
    // miter (0, 1) give (4, 1) and (4, -0.5).
    const Entity_sequence& elements = r.entities("A", "Polyline_");
    ASSERT_EQ(elements.size(), 2u);
    expect_points(vertices_of(*elements[0]), {{0, 1, 0}, {4, 1, 0}});
    expect_points(vertices_of(*elements[1]), {{0, -0.5, 0}, {4, -0.5, 0}});
}

TEST(LaterShapes, MeshesAreTheEdgesOfTheirFaces)
{
    // Group 93 counts the entries of the face list, not the faces: 8 entries are 3, 0, 1, 2 and 3,
    // 0, 2, 3, each face led by its number of corners. The edge list after 94 uses group 90 as
    // well, so the reader has to stop at the eighth entry or it would take the edge for another
    // face.
    const std::string mesh =
        dxf_text({{0, "MESH"}, {8, "A"},  {71, "2"}, {72, "0"}, {91, "0"}, {92, "4"}, {10, "0"}, {20, "0"},
                  {30, "0"},   {10, "1"}, {20, "0"}, {30, "0"}, {10, "1"}, {20, "1"}, {30, "1"}, {10, "0"},
                  {20, "1"},   {30, "0"}, {93, "8"}, {90, "3"}, {90, "0"}, {90, "1"}, {90, "2"}, {90, "3"},
                  {90, "0"},   {90, "2"}, {90, "3"}, {94, "1"}, {90, "0"}, {90, "1"}, {95, "0"}});
    const Read_result r(drawing({"", "", "", mesh, ""}));
    const Entity_sequence& faces = r.entities("A", "Polyline_");
    ASSERT_EQ(faces.size(), 2u);
    // A closed polyline draws the edge back to its start without repeating the vertex, so a
    // triangle has three vertices. Vertex 2 lies at z = 1 in the data, which expect_points() does
    // not compare.
    EXPECT_TRUE(dynamic_cast<const Polyline_&>(*faces[0]).closed);
    expect_points(vertices_of(*faces[0]), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    expect_points(vertices_of(*faces[1]), {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
}

TEST(LaterShapes, ArcAndLargeRadialDimensionsAreDrawnByTheirBlocks)
{
    const std::string block = dxf_text({{0, "BLOCK"},
                                        {8, "0"},
                                        {2, "*D1"},
                                        {10, "0"},
                                        {20, "0"},
                                        {0, "LINE"},
                                        {8, "0"},
                                        {10, "3"},
                                        {20, "4"},
                                        {11, "5"},
                                        {21, "4"},
                                        {0, "ENDBLK"}});
    for (const char* type : {"ARC_DIMENSION", "LARGE_RADIAL_DIMENSION"}) {
        SCOPED_TRACE(type);
        const Read_result r(drawing({"", "", block, dxf_text({{0, type}, {8, "A"}, {2, "*D1"}}), ""}));
        // Counts the line of block *D1 and the one appended by drawing().
        EXPECT_EQ(r.entities("A", "Line_").size(), 2u);
        // A type that is passed over leaves its bare name among the messages, as the classic
        // reading does below. Its absence shows that the dimension was really read.
        EXPECT_EQ(std::find(r.messages.begin(), r.messages.end(), type), r.messages.end());
    }
}

TEST(LaterShapes, ImagesFindTheirFileBesideTheDrawingAndOpenDrawStages)
{
    // The file named by a path of another machine is found beside the drawing.
    const std::string entities = dxf_text({{0, "LINE"}, {8, "A"}, {11, "5"}}) +
                                 dxf_text({{0, "IMAGE"},
                                           {8, "A"},
                                           {10, "1"},
                                           {20, "1"},
                                           {11, "1"},
                                           {21, "0"},
                                           {12, "0"},
                                           {22, "1"},
                                           {13, "4"},
                                           {23, "2"},
                                           {340, "2A"}}) +
                                 dxf_text({{0, "WIPEOUT"},
                                           {8, "A"},
                                           {10, "0"},
                                           {20, "0"},
                                           {11, "1"},
                                           {21, "0"},
                                           {12, "0"},
                                           {22, "1"},
                                           {13, "1"},
                                           {23, "1"},
                                           {71, "1"},
                                           {91, "2"},
                                           {14, "-0.5"},
                                           {24, "-0.5"},
                                           {14, "0.5"},
                                           {24, "0.5"}});
    const std::string objects = dxf_text({{0, "IMAGEDEF"},
                                          {5, "2A"},
                                          {1, "C:\\drawings\\four_by_two.png"},
                                          {0, "WIPEOUTVARIABLES"},
                                          {5, "2B"},
                                          {70, "0"}});
    // The picture has to lie in the drawing's folder before read_file() runs, so this test makes
    // the file and drives the reader itself. The bytes need not be a real picture, since only the
    // path is checked.
    const Temp_file file(drawing({"", "", "", entities, objects}));
    write_whole_file(file.folder() / "four_by_two.png", "not really a picture");
    Scripted_prompts prompts;
    // Declared before the reader, which is given its address, so that it is destroyed after the
    // reader.
    Message_list messages;
    DXF_Reader reader(file.path_string());
    reader.set_message_list(&messages);
    reader.read_file();
    const Layer_sequence layers = reader.take_layers();
    // For a missing list find_list() gives -1, which the cast turns into the largest std::size_t.
    // The lookup by at() then throws instead of reading outside the lists.
    const auto list = [&](const char* name) -> const Entity_List& {
        return *layers[0]->entity_lists().at(static_cast<std::size_t>(layers[0]->find_list(name)));
    };
    const auto& image = dynamic_cast<const Image_&>(*list("Image_").entities().at(0));
    // The name stays exactly as the drawing wrote it, and the place where the file was found is
    // kept separately in file_path.
    EXPECT_EQ(image.file_name, "C:\\drawings\\four_by_two.png");
    EXPECT_EQ(image.file_path, (file.folder() / "four_by_two.png").string());
    // Its boundary: the picture's four corners.
    expect_points(vertices_of(image), {{1, 3, 0}, {5, 3, 0}, {5, 1, 0}, {1, 1, 0}});
    // The 0 in WIPEOUTVARIABLES turns the frame off, although that object comes after the wipeout
    // in the file.
    const auto& wipeout = dynamic_cast<const Wipeout_&>(*list("Wipeout_").entities().at(0));
    EXPECT_FALSE(wipeout.framed);
    // The two group 14 points are opposite corners of a rectangle, which is widened to four
    // vertices. They count from the centre of the picture's top left pixel with y downwards, so on
    // a frame of 1 by 1 the range -0.5 to 0.5 covers it all, and (-0.5, -0.5) becomes (0, 1).
    expect_points(vertices_of(wipeout), {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}});
    // The line before both is stage 0; the one after both, stage 2.
    const Entity_List& lines = list("Line_");
    // The image and the wipeout each open a stage. No line falls in stage 1 and stage 0 has no
    // entry, so a single entry remains: stage 2, starting at the line with index 1.
    ASSERT_EQ(lines.stage_starts().size(), 1u);
    EXPECT_EQ(lines.stage_starts()[0].stage, 2u);
    EXPECT_EQ(lines.stage_starts()[0].first, 1u);
}

TEST(LaterShapes, TheClassicReadingPassesOverThemAndDamageIsReported)
{
    // A type and a layer are enough for most of these, as the classic reading does not look at
    // their data.
    const std::string all = leader({}) + multileader({}, 2) +
                            dxf_text({{0, "MLINE"},
                                      {8, "A"},
                                      {0, "MESH"},
                                      {8, "A"},
                                      {0, "WIPEOUT"},
                                      {8, "A"},
                                      {0, "IMAGE"},
                                      {8, "A"},
                                      {0, "ARC_DIMENSION"},
                                      {8, "A"}});
    const Read_result classic(drawing({"", "", "", all, ""}), {}, classic_reading);
    // The closing LINE is the only entity on any layer, so nothing was half read and nothing
    // swallowed it.
    EXPECT_EQ(classic.contents(), std::vector<std::string>{"A:Line_=1"});
    for (const char* type : {"LEADER", "MULTILEADER", "MLINE", "MESH", "WIPEOUT", "IMAGE", "ARC_DIMENSION"})
        EXPECT_NE(std::find(classic.messages.begin(), classic.messages.end(), type), classic.messages.end())
            << type;

    struct Case {
        std::string entity;
        std::string message;
    };
    // Each entity is well formed as pairs but unusable. The mesh has one vertex, yet its face
    // names 7 and -2. The multiline announces two elements but its vertex gives offsets for one.
    // The wipeout's 1e308 * 1e308 overflows to infinity, the image is 0 wide, and no block record
    // has handle 99.
    const Case cases[] = {
        {dxf_text({{0, "LEADER"}, {8, "A"}, {10, "1"}, {20, "1"}}), "LEADER without two vertices"},
        {dxf_text({{0, "MESH"},
                   {8, "A"},
                   {92, "1"},
                   {10, "0"},
                   {93, "4"},
                   {90, "3"},
                   {90, "0"},
                   {90, "7"},
                   {90, "-2"}}),
         "MESH with a damaged face list"},
        {dxf_text({{0, "MLINE"}, {8, "A"}, {73, "2"}, {11, "0"}, {74, "1"}, {41, "1"}}),
         "MLINE with a vertex that lacks its element offsets"},
        {dxf_text({{0, "WIPEOUT"}, {8, "A"}, {13, "1e308"}, {23, "1e308"}, {11, "1e308"}}),
         "WIPEOUT without a usable boundary"},
        {dxf_text({{0, "IMAGE"}, {8, "A"}, {13, "0"}}), "IMAGE without a usable frame"},
        {dxf_text({{0, "MULTILEADER"},
                   {8, "A"},
                   {172, "1"},
                   {300, "CONTEXT_DATA{"},
                   {296, "1"},
                   {341, "99"},
                   {301, "}"}}),
         "MULTILEADER block content not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Read_result r(drawing({"", "", "", c.entity, ""}), {Prompt_answer::ok});
        // Damage within one entity goes to the message list without a box, and reading carries on
        // to the LINE after it.
        EXPECT_TRUE(r.prompts.shown.empty());
        EXPECT_NE(std::find(r.messages.begin(), r.messages.end(), c.message), r.messages.end());
        EXPECT_EQ(r.entities("A", "Line_").size(), 1u);
    }
    // The data ends inside the entity: the box names its type and where it started.
    for (const std::string type : {"LEADER", "MULTILEADER", "MLINE", "MESH", "WIPEOUT", "IMAGE"}) {
        const Read_result r(dxf_text({{0, "SECTION"}, {2, "ENTITIES"}, {0, type}, {8, "0"}}),
                            {Prompt_answer::ok});
        EXPECT_EQ(r.prompts.texts(), std::vector<std::string>{"File ends inside " + type + " at line 5"});
    }
}

} // namespace
