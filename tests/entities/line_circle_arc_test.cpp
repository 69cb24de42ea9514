/*
 * Checks lines, circles and arcs in what they write to DXF, how they describe themselves, what
 * they draw and the box they report. Drawing goes to a canvas that records its calls as text,
 * through a view that turns y upside down and rounds to whole pixels, so the expected calls are
 * worked out by hand from the coordinates. Boxes are gathered by widening one that starts inside
 * out. The arc tests add angles outside 0 to 360 and numbers that are not finite, which must
 * neither hang nor spoil the box.
 */
#include "entities/line_circle_arc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/recording_canvas.h"
#include "support/string_output.h"
#include "test_views.h"

namespace {

using Calls = std::vector<std::string>;

// Starts with the maximum far below the minimum, so the first point widens both. An entity that
// adds nothing leaves these values in place, which still compare as ordinary numbers.
struct Box {
    Point3D max = make_point3D(-1e10, -1e10, -1e10);
    Point3D min = make_point3D(1e10, 1e10, 1e10);
};

Box box_of(const DXF_Entity& entity)
{
    Box box;
    // The maximum comes first in this call; swapping the two would leave a box that looks
    // plausible but is wrong.
    entity.max_min_extents(box.max, box.min);
    return box;
}

const double not_a_number = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(LineCircleArc, WriteTheirPairs)
{
    String_output line_out;
    // Numbers have three decimals and the colour is written as the plain integer given, including
    // 256 and -3 further down. The layer is an argument of the writing call.
    Line_(make_point3D(1, 2, 3), make_point3D(4, 5, 6), 1).write_to_DXF(line_out, "L");
    EXPECT_EQ(line_out.written, crlf_lines({"0", "LINE", "8", "L", "62", "1", "10", "1.000", "20", "2.000",
                                            "30", "3.000", "11", "4.000", "21", "5.000", "31", "6.000"}));

    String_output circle_out;
    Circle_(make_point3D(1, 2, 0), 2.5, 256).write_to_DXF(circle_out, "C");
    EXPECT_EQ(circle_out.written, crlf_lines({"0", "CIRCLE", "8", "C", "62", "256", "10", "1.000", "20",
                                              "2.000", "30", "0.000", "40", "2.500"}));

    String_output arc_out;
    // The file carries the angles in degrees as they were passed in, although the description in
    // the next test shows them in radians.
    Arc_(make_point3D(0, 0, 0), 1, 30, 60, -3).write_to_DXF(arc_out, "A");
    EXPECT_EQ(arc_out.written, crlf_lines({"0", "ARC", "8", "A", "62", "-3", "10", "0.000", "20", "0.000",
                                           "30", "0.000", "40", "1.000", "50", "30.000", "51", "60.000"}));
}

TEST(LineCircleArc, DescribeThemselves)
{
    // Points have two decimals with a tab after each comma, and the text has no line break at its
    // end.
    EXPECT_EQ(Line_(make_point3D(1, 2, 3), make_point3D(4, 5, 6), 1).details(),
              "Line_\r\n(1.00,\t2.00,\t3.00)\r\n(4.00,\t5.00,\t6.00)");
    EXPECT_EQ(Circle_(make_point3D(1, 2, 0), 2.5, 1).details(),
              "Circle_\r\n(1.00,\t2.00,\t0.00)\r\nRadius = 2.500");
    // The angles show in radians.
    EXPECT_EQ(Arc_(make_point3D(0, 0, 0), 1, 30, 60, 1).details(),
              "Arc_\r\n(0.00,\t0.00,\t0.00)\r\nRadius = 1.000\r\nAngle 1 = 0.524\r\nAngle 2 = 1.047");
}

TEST(LineEntity, DrawsFromItsFirstToItsSecondEnd)
{
    Line_ line(make_point3D(10, 90, 0), make_point3D(20, 80, 0), 5);
    Recording_canvas canvas;
    line.Draw(canvas, Test_view{});
    // Colour 5 is blue and appears as 0xFF0000, because the canvas writes blue in the highest byte
    // and red in the lowest. The view turns y = 90 into 100 - 90 = 10.
    EXPECT_EQ(canvas.calls, (Calls{"pen 0xFF0000", "move 10,10", "line 20,20"}));
    canvas.calls.clear();
    line.DrawVertices(canvas, Test_view{});
    // Each end gets a cross of two strokes, the first end before the second.
    EXPECT_EQ(canvas.calls, (Calls{"move 8,8", "line 13,13", "move 8,12", "line 13,7", "move 18,18",
                                   "line 23,23", "move 18,22", "line 23,17"}));
    EXPECT_EQ(line.count_points(), 2);
    EXPECT_EQ(line.count_lines(), 1);
}

TEST(LineEntity, ATieGoesToTheSecondEnd)
{
    // The heights 1 and 2 of the ends take no part in the distance. From (1, 5) both are 1 + 25 =
    // 26 away, so the order of comparison decides. The vertex returned keeps its own z.
    Line_ line(make_point3D(0, 0, 1), make_point3D(2, 0, 2), 1);
    Point3D out;
    line.closest_vertex(make_point3D(1, 5, 0), out);
    EXPECT_TRUE(points_equal(out, make_point3D(2, 0, 2)));
    EXPECT_EQ(line.closest_vertex_square_distance_2D(make_point3D(1, 5, 0)), 26);

    // Slightly left of the middle the first end wins: 0.81 against 1.21.
    line.closest_vertex(make_point3D(0.9, 0, 0), out);
    EXPECT_TRUE(points_equal(out, make_point3D(0, 0, 1)));
    EXPECT_DOUBLE_EQ(line.closest_vertex_square_distance_2D(make_point3D(0.9, 0, 0)), 0.81);
}

TEST(LineEntity, BoxesBothEnds)
{
    // The extremes are spread over both ends, so a box made from the ends without comparing each
    // axis would fail.
    const Box box = box_of(Line_(make_point3D(1, 5, -2), make_point3D(3, -1, 4), 1));
    EXPECT_TRUE(points_equal(box.max, make_point3D(3, 5, 4)));
    EXPECT_TRUE(points_equal(box.min, make_point3D(1, -1, -2)));
}

TEST(CircleEntity, DrawsAnEllipseInItsScreenBoxOrOnePixelWhenTiny)
{
    struct Case {
        double radius;
        double scale;
        Calls calls;
    };
    // The box runs from corner A, centre minus radius, to the corner at centre plus radius, each
    // rounded after scaling. With radius 1 and scale 0.5, A is (19, 49), giving 9.5 and (100 - 49)
    // * 0.5 = 25.5, so 10,26, and the other corner is 11,25: one pixel wide, too small for an
    // ellipse. Radius 1.5 gives 19 to 22 and is drawn. A negative radius puts A at the upper
    // right, hence the pixel at 30,40.
    const Case cases[] = {
        {10, 1, {"pen 0x0000FF", "ellipse 10,60 30,40"}},
        {0.4, 1, {"pen 0x0000FF", "pixel 20,50 0x0000FF"}}, // 0.8 pixels wide: one pixel at A
        {1, 0.5, {"pen 0x0000FF", "pixel 10,26 0x0000FF"}}, // 1 pixel wide: not drawable
        {1.5, 1, {"pen 0x0000FF", "ellipse 19,52 22,49"}},
        {-10, 1, {"pen 0x0000FF", "pixel 30,40 0x0000FF"}}, // turned-over box
    };
    for (const auto& c : cases) {
        Circle_ circle(make_point3D(20, 50, 0), c.radius, 1);
        Recording_canvas canvas;
        circle.Draw(canvas, Test_view{c.scale, 100});
        EXPECT_EQ(canvas.calls, c.calls) << "radius " << c.radius;
    }
}

TEST(CircleEntity, PointsOnTheCircleAreInsideAndZIsIgnored)
{
    Circle_ circle(make_point3D(0, 0, 5), 5, 1);
    // 9 + 16 = 25 equals the radius squared, so the border counts as inside; 4.01 brings the sum
    // to about 25.08 and falls outside. The z values of -100 and 0 against the centre's 5 make no
    // difference.
    EXPECT_TRUE(circle.is_point_inside_object2D(make_point3D(3, 4, -100)));
    EXPECT_TRUE(circle.is_point_inside_object2D(make_point3D(0, 0, 0)));
    EXPECT_FALSE(circle.is_point_inside_object2D(make_point3D(3, 4.01, 5)));
    // An arc has no inside, even when it sweeps the full circle and the point is its centre.
    EXPECT_FALSE(Arc_(make_point3D(0, 0, 0), 5, 0, 360, 1).is_point_inside_object2D(make_point3D(0, 0, 0)));
}

TEST(CircleEntity, BoxesTheCircleAtTheCentresHeight)
{
    // The box is flat: it reaches 3 to each side in x and y, while both z values stay at 5.
    const Box box = box_of(Circle_(make_point3D(1, 2, 5), 3, 1));
    EXPECT_TRUE(points_equal(box.max, make_point3D(4, 5, 5)));
    EXPECT_TRUE(points_equal(box.min, make_point3D(-2, -1, 5)));
}

TEST(ArcEntity, DrawsCounterClockwiseFromStartRayToEndRay)
{
    Arc_ arc(make_point3D(50, 50, 0), 10, 0, 90, 1);
    Recording_canvas canvas;
    arc.Draw(canvas, Test_view{});
    // The first two points are the circle's box and the last two lie on the start and end rays. 90
    // degrees points up in the drawing, so the end (50, 60) appears at 50,40 on screen.
    EXPECT_EQ(canvas.calls, (Calls{"pen 0x0000FF", "arc 40,60 60,40 60,50 50,40"}));

    Arc_ tiny(make_point3D(50, 50, 0), 0.3, 0, 90, 1);
    // The pen stays set when the recorded calls are cleared, so drawing in the same colour adds no
    // second pen call.
    canvas.calls.clear();
    tiny.Draw(canvas, Test_view{});
    EXPECT_EQ(canvas.calls, (Calls{"pixel 50,50 0x0000FF"}));
}

// The box begins with the two end points and grows to 1 or -1 on an axis when the sweep passes it.
// From 45 to 135 just the 90 degree point is passed, so y reaches 1 while x stays within h, about
// 0.707. From 10 to 350 the sweep misses 0 degrees, so x stops at cos 10.
TEST(ArcEntity, BoxesEndPointsAndTheAxisPointsItsSweepPasses)
{
    const double h = std::sqrt(0.5);
    struct Case {
        double start;
        double end;
        double min_x, min_y, max_x, max_y;
    };
    const Case cases[] = {
        {0, 90, 0, 0, 1, 1},
        {45, 135, -h, h, h, 1},
        {300, 30, std::cos(60 * M_PI / 180), -std::sin(60 * M_PI / 180), 1, 0.5},
        {10, 350, -1, -1, std::cos(10 * M_PI / 180), 1},
        {80, 10, -1, -1, 1, 1}, // end before start in one quadrant: nearly all round
        {45, 45, -1, -1, 1, 1}, // drawn as the full circle
        {0, 0, -1, -1, 1, 1},
        {-90, 90, 0, -1, 1, 1},                                                 // brought into 270..90
        {400, 450, 0, std::sin(40 * M_PI / 180), std::cos(40 * M_PI / 180), 1}, // 40..90
        {-720, -630, 0, 0, 1, 1},                                               // 0..90 again
    };
    // Radius 1 about the origin makes the box equal to the sines and cosines in the table.
    for (const auto& c : cases) {
        const Box box = box_of(Arc_(make_point3D(0, 0, 5), 1, c.start, c.end, 1));
        const std::string name = std::to_string(c.start) + " to " + std::to_string(c.end);
        // A tolerance is needed since the cosine of 90 degrees, computed from a rounded pi, is
        // tiny but not exactly zero.
        EXPECT_NEAR(box.min.x, c.min_x, 1e-9) << name;
        EXPECT_NEAR(box.min.y, c.min_y, 1e-9) << name;
        EXPECT_NEAR(box.max.x, c.max_x, 1e-9) << name;
        EXPECT_NEAR(box.max.y, c.max_y, 1e-9) << name;
        // End and axis points lie at z 0 whatever the centre's z.
        EXPECT_EQ(box.min.z, 0) << name;
        EXPECT_EQ(box.max.z, 0) << name;
    }
}

// Turning angles into range by adding or subtracting 360 step by step would never end for these
// values: infinity does not change, and 1e300 - 360 is 1e300 again in a double. Comparisons with
// NaN are false, so a loop or a minimum that relies on them needs care.
TEST(ArcEntity, NonFiniteNumbersNeitherHangNorWidenTheBox)
{
    const Arc_ arcs[] = {
        Arc_(make_point3D(0, 0, 0), 1, not_a_number, 90, 1),
        Arc_(make_point3D(0, 0, 0), 1, 0, infinity, 1),
        Arc_(make_point3D(0, 0, 0), 1, -infinity, not_a_number, 1),
        Arc_(make_point3D(0, 0, 0), not_a_number, 0, 90, 1),
        Arc_(make_point3D(0, 0, 0), 1, 1e300, -1e300, 1),
    };
    for (const Arc_& arc : arcs) {
        const Box box = box_of(arc);
        // An arc that adds nothing leaves the starting values of 1e10 in place, which pass. NaN
        // must not get in, because it would carry over into whatever is computed from the box.
        EXPECT_FALSE(std::isnan(box.max.x) || std::isnan(box.max.y) || std::isnan(box.min.x) ||
                     std::isnan(box.min.y));
        String_output out;
        // Writing and describing just have to return; the text produced for such numbers is not
        // fixed here.
        arc.write_to_DXF(out, "0");
        EXPECT_FALSE(arc.details().empty());
    }
}
