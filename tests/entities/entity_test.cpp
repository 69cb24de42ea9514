/*
 * Exercises the entity classes through their shared interface: construction, writing as DXF pairs,
 * description, drawing and geometric queries. Output goes to strings and drawing calls to a
 * recording canvas, so results are compared as plain text. The failure tests use an output with
 * limited room and expect an Io_error, with the text written so far still a prefix of the full
 * entity.
 */
#include "entities/entity.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "entities/insert.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "platform/errors.h"
#include "support/recording_canvas.h"
#include "support/string_output.h"

namespace {

// One screen pixel per world unit, y turned over about y = 100.
const auto unit_view = [](double x, double y) {
    // The casts cut towards zero. World (10, 90) lands on pixel (10, 10), which the drawing test
    // below relies on.
    return Screen_point{static_cast<std::int32_t>(x), static_cast<std::int32_t>(100 - y)};
};

} // namespace

// Negative numbers wrap upwards, so the index stays within 0 to 12: -1 gives 12, -13 gives 0, and
// 256 gives 9 because 19 * 13 is 247. Taking the remainder before adding 13 keeps INT32_MIN from
// overflowing. The entity keeps the unreduced number in colinx, so a save can write it back as it
// was.
TEST(ColourTable, MapsColourNumbersModulo13AndKeepsTheNumber)
{
    struct Case {
        std::int32_t number;
        Screen_colour colour;
    };
    const Case cases[] = {
        {0, 0x000000},   {1, 0x0000FF},  {2, 0x00FFFF},
        {3, 0x00FF00},   {4, 0xFFFF00},  {5, 0xFF0000},
        {6, 0x800080},   {7, 0x000000},  {8, 0x008080},
        {9, 0xFF00FF},   {10, 0x808000}, {11, 0x808080},
        {12, 0x808080},  {13, 0x000000}, {14, 0x0000FF},
        {256, 0xFF00FF}, {-1, 0x808080}, {-13, 0x000000},
        {-12, 0x0000FF}, {-4, 0xFF00FF}, {INT32_MIN, DXF_colour_table[((INT32_MIN % 13) + 13) % 13]},
    };
    for (const auto& c : cases) {
        Point_ point(make_point3D(0, 0, 0), c.number);
        EXPECT_EQ(point.colour, c.colour) << "colour number " << c.number;
        EXPECT_EQ(point.colinx, c.number);
    }
}

TEST(Entity, TheLiveCounterFollowsConstructionAndDestruction)
{
    // The counter is a global, so the test measures the change from its present value and does not
    // assume zero.
    const std::int32_t before = entities_in_memory;
    {
        Point_ a(make_point3D(0, 0, 0), 1);
        Point_ b(make_point3D(0, 0, 0), 1);
        EXPECT_EQ(entities_in_memory, before + 2);
    }
    EXPECT_EQ(entities_in_memory, before);
}

TEST(WritePair, WritesCodeAndValueLinesEndingInCrLf)
{
    String_output out;
    write_pair(out, 0, "POINT");
    write_pair(out, 62, -7);
    write_pair(out, 10, 1.5);
    // An empty value still gets its own line end. Without it the next group code would be read as
    // this pair's value.
    write_pair(out, 1, std::string_view(""));
    write_pair(out, 40, 12345678.0);
    // 12345678 has no exact three-decimal text (1.234568E7): it is saved exactly.
    EXPECT_EQ(out.written, "0\r\nPOINT\r\n62\r\n-7\r\n10\r\n1.500\r\n1\r\n\r\n40\r\n12345678.0\r\n");
}

// The three calls go through the real, integer and text forms of write_pair, so a form that
// ignored a failed write would show up here.
TEST(WritePair, AFailedWriteRaisesTheIoError)
{
    Failing_output out;
    EXPECT_THROW(write_pair(out, 10, 1.0), Io_error);
    EXPECT_THROW(write_pair(out, 62, 1), Io_error);
    EXPECT_THROW(write_pair(out, 8, "WALLS"), Io_error);
}

TEST(PointEntity, WritesItsPairs)
{
    Point_ point(make_point3D(1, 2, 0), 1);
    String_output out;
    point.write_to_DXF(out, "WALLS");
    EXPECT_EQ(out.written, crlf_lines({"0", "POINT", "8", "WALLS", "62", "1", "10", "1.000", "20", "2.000",
                                       "30", "0.000"}));
}

TEST(PointEntity, AFailedWriteEndsTheOutputWithTheIoError)
{
    Point_ point(make_point3D(1, 2, 0), 1);
    const std::string first_two_pairs = crlf_lines({"0", "POINT", "8", "WALLS"});
    // The room is exactly 20 bytes, the size of the first two pairs, so the failure falls on the
    // colour pair and nothing of it may appear in the output.
    Failing_output out(first_two_pairs.size());
    EXPECT_THROW(point.write_to_DXF(out, "WALLS"), Io_error);
    EXPECT_EQ(out.written, first_two_pairs);
}

TEST(PointEntity, DescribesItselfWithItsClassName)
{
    Point_ point(make_point3D(1, 2, 3), 256);
    EXPECT_EQ(point.details(), "Point_\r\n(1.00,\t2.00,\t3.00)");
    EXPECT_EQ(point.proper_name(), "POINT");
    EXPECT_STREQ(point.class_name(), "Point_");
}

TEST(PointEntity, DrawAndDrawVerticesPaintTheSameCross)
{
    Point_ point(make_point3D(10, 90, 0), 1);
    Recording_canvas canvas;
    point.Draw(canvas, unit_view);
    // The centre is pixel (10, 10). Both strokes run from two pixels left of it to three pixels
    // right, one going down and one going up.
    const std::vector<std::string> cross = {"pen 0x0000FF", "move 8,8", "line 13,13", "move 8,12",
                                            "line 13,7"};
    EXPECT_EQ(canvas.calls, cross);

    // Clearing the calls does not reset the canvas's current pen, which is why the second drawing
    // records no pen line.
    canvas.calls.clear();
    point.DrawVertices(canvas, unit_view);
    // The pen already has the colour: no change this time.
    EXPECT_EQ(canvas.calls, std::vector<std::string>(cross.begin() + 1, cross.end()));
}

TEST(PointEntity, AnswersQueriesWithItsPosition)
{
    Point_ point(make_point3D(3, 4, 9), 1);
    // The distance is taken in the plane: 3 * 3 + 4 * 4 = 25, whatever the two z values are.
    EXPECT_EQ(point.closest_vertex_square_distance_2D(make_point3D(0, 0, -5)), 25);
    Point3D out = make_point3D(0, 0, 0);
    point.closest_vertex(make_point3D(100, 100, 0), out);
    EXPECT_TRUE(points_equal(out, make_point3D(3, 4, 9)));
    // A point encloses no area, so even its own position is not inside it.
    EXPECT_FALSE(point.is_point_inside_object2D(make_point3D(3, 4, 9)));
    EXPECT_EQ(point.count_points(), 1);
    EXPECT_EQ(point.count_lines(), 0);

    // The box starts inverted, so the first point replaces both corners. Extents are widened in
    // place, which lets a caller pass the same pair from one entity to the next.
    Point3D emax = make_point3D(-1e10, -1e10, -1e10);
    Point3D emin = make_point3D(1e10, 1e10, 1e10);
    point.max_min_extents(emax, emin);
    EXPECT_TRUE(points_equal(emax, make_point3D(3, 4, 9)));
    EXPECT_TRUE(points_equal(emin, make_point3D(3, 4, 9)));
}

TEST(Entity, EveryClassHasItsNameAndDxfTypeName)
{
    const Point3D origin = make_point3D(0, 0, 0);
    const Point3D corners[] = {origin, origin, origin};
    std::unique_ptr<DXF_Entity> entities[] = {
        std::make_unique<Point_>(origin, 1),
        std::make_unique<Text_>(origin, "t", 1, 1),
        std::make_unique<Attrib_>(origin, "t", "TAG", 1, 1),
        std::make_unique<Insert_>(origin, 1, std::span<std::unique_ptr<Attrib_>>{}),
        std::make_unique<Line_>(origin, origin, 1),
        std::make_unique<Circle_>(origin, 1, 1),
        std::make_unique<Arc_>(origin, 1, 0, 90, 1),
        std::make_unique<Polyline_>(3, corners, 1, false),
        std::make_unique<Face3D_>(3, corners, 1),
    };
    // Rows are matched to the entities above by index, so a class added to one table needs its row
    // at the same place in the other.
    const char* const names[][2] = {
        {"Point_", "POINT"},   {"Text_", "TEXT"},         {"Attrib_", "ATTRIB"},
        {"Insert_", "INSERT"}, {"Line_", "LINE"},         {"Circle_", "CIRCLE"},
        {"Arc_", "ARC"},       {"Polyline_", "POLYLINE"}, {"Face3D_", "3DFACE"},
    };
    for (std::size_t i = 0; i < std::size(entities); ++i) {
        EXPECT_STREQ(entities[i]->class_name(), names[i][0]);
        EXPECT_EQ(entities[i]->proper_name(), names[i][1]);
        // The description starts with the class name, underscore and all.
        EXPECT_EQ(entities[i]->details().rfind(names[i][0], 0), 0u) << names[i][0];
    }
}

TEST(Entity, AFailedWriteInTheMiddleOfAnEntityRaisesTheIoError)
{
    const Point3D points[] = {make_point3D(0, 0, 0), make_point3D(1, 0, 0), make_point3D(1, 1, 0)};
    Polyline_ polyline(3, points, 1, false);
    String_output whole;
    polyline.write_to_DXF(whole, "0");
    // Failure is tried at the first byte, early on, halfway and one byte short of the end; the
    // last shows that the final write is checked as well.
    for (const std::size_t room :
         {std::size_t{0}, std::size_t{10}, whole.written.size() / 2, whole.written.size() - 1}) {
        Failing_output out(room);
        EXPECT_THROW(polyline.write_to_DXF(out, "0"), Io_error) << room;
        EXPECT_EQ(whole.written.rfind(out.written, 0), 0u); // what was written is a clean prefix
    }
}
