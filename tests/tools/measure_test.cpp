// Measuring: where clicks snap on a small drawing, and what a path of
// clicks measures.

#include "tools/measure.h"
#include "tools/small_drawing.h"
#include "tools/snapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// In drawing units, the same units as the clicks.
constexpr double tolerance = 0.5;
const Point3D at_origin = make_point3D(0, 0, 0);

} // namespace

// Each case clicks close to a feature of the small drawing and expects both the kind of snap and
// the feature's exact coordinates, not those of the click.
TEST(Snapping, ClicksSnapToVerticesMidpointsAndCentresWithinTheTolerance)
{
    const Small_drawing drawing;
    struct Case {
        const char* what;
        double click[2];
        Snap_kind kind;
        double snapped[2];
    };
    // The last case shows that the tolerance is a straight-line distance: (0.4, 0.4) is less than
    // 0.5 from the origin along each axis but about 0.57 away in all, so the click stays where it
    // is. A miss still returns a usable point, namely the click.
    const Case cases[] = {
        {"a line's end", {0.2, 0.1}, Snap_kind::vertex, {0, 0}},
        {"a line's midpoint", {5.1, -0.3}, Snap_kind::midpoint, {5, 0}},
        {"a circle's centre", {30.3, -0.2}, Snap_kind::centre, {30, 0}},
        {"an arc's centre", {49.8, 0.1}, Snap_kind::centre, {50, 0}},
        {"an arc's end", {55.1, 0.2}, Snap_kind::vertex, {55, 0}},
        {"the other end of the arc", {50.2, 4.8}, Snap_kind::vertex, {50, 5}},
        {"a closed polyline's corner", {10.2, 29.9}, Snap_kind::vertex, {10, 30}},
        {"the middle of a square's side", {10.3, 25.3}, Snap_kind::midpoint, {10, 25}},
        {"the middle of its closing side", {-0.2, 24.8}, Snap_kind::midpoint, {0, 25}},
        {"the middle of a bulged segment, on the arc", {25.2, 15.3}, Snap_kind::midpoint, {25, 15}},
        {"the inner circle's centre", {5.3, 25.1}, Snap_kind::centre, {5, 25}},
        {"a point", {60.4, 25}, Snap_kind::vertex, {60, 25}},
        {"a 3D face's corner", {95, 29.7}, Snap_kind::vertex, {95, 30}},
        {"the nearer of a vertex and a midpoint", {10.2, 20.1}, Snap_kind::vertex, {10, 20}},
        {"nothing near: the click itself", {7.5, 27.5}, Snap_kind::none, {7.5, 27.5}},
        {"just beyond the tolerance", {0.4, 0.4}, Snap_kind::none, {0.4, 0.4}},
    };
    for (const Case& c : cases) {
        const Snap snap = find_snap(drawing.lists, make_point3D(c.click[0], c.click[1], 0), tolerance);
        EXPECT_EQ(snap.kind, c.kind) << c.what;
        EXPECT_NEAR(snap.point.x, c.snapped[0], 1e-9) << c.what;
        EXPECT_NEAR(snap.point.y, c.snapped[1], 1e-9) << c.what;
    }
}

TEST(Snapping, ThePathsOwnPointsSnapSoItCanBeClosed)
{
    const Small_drawing drawing;
    const Point3D own[] = {make_point3D(200, 200, 0)};
    const Snap snap = find_snap(drawing.lists, make_point3D(200.3, 199.8, 0), tolerance, own);
    EXPECT_EQ(snap.kind, Snap_kind::vertex);
    EXPECT_TRUE(points_equal(snap.point, own[0]));
    // Without lists or path points there is nothing to snap to, even with a valid tolerance.
    EXPECT_EQ(find_snap({}, make_point3D(1, 1, 0), tolerance).kind, Snap_kind::none);
}

// Distance, dx, dy and angle describe the last segment alone, while length adds up all segments.
// Angles run counterclockwise from the x axis, from 0 up towards 360, so straight down is 270 and
// not -90.
TEST(Measure, PathsOfClicksGiveDistanceAngleLengthAndArea)
{
    struct Case {
        const char* what;
        std::vector<Point3D> clicks;
        int points;
        double distance, dx, dy, angle, length;
        bool closed;
        double area;
    };
    const auto p = Small_drawing::p;
    // In the closed case the fourth click repeats the first, so points stays 3. The closing
    // segment from (10, 20) to (0, 0) has dx -10, dy -20, length about 22.36 and angle about
    // 243.43. The perimeter is 10 + 20 + 22.36, and the triangle's area is half of 10 times 20.
    // Two equal clicks do not close, since a lone point encloses nothing.
    const Case cases[] = {
        {"one point measures nothing", {p(3, 4)}, 1, 0, 0, 0, 0, 0, false, 0},
        {"along x", {p(0, 0), p(10, 0)}, 2, 10, 10, 0, 0, 10, false, 0},
        {"up and left", {p(10, 0), p(0, 10)}, 2, std::sqrt(200.0), -10, 10, 135, std::sqrt(200.0), false, 0},
        {"straight down", {p(1, 5), p(1, 2)}, 2, 3, 0, -3, 270, 3, false, 0},
        {"three points: the last segment and the length",
         {p(0, 0), p(10, 0), p(10, 20)},
         3,
         20,
         0,
         20,
         90,
         30,
         false,
         0},
        {"closed on the first point: the closing segment, perimeter and area",
         {p(0, 0), p(10, 0), p(10, 20), p(0, 0)},
         3,
         std::sqrt(500.0),
         -10,
         -20,
         180 + std::atan2(20.0, 10.0) * 180 / M_PI,
         30 + std::sqrt(500.0),
         true,
         100},
        {"a click after closing starts anew",
         {p(0, 0), p(10, 0), p(10, 20), p(0, 0), p(7, 7)},
         1,
         0,
         0,
         0,
         0,
         0,
         false,
         0},
        {"two points alike are no closing", {p(2, 2), p(2, 2)}, 2, 0, 0, 0, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        // A fresh path for each case, so no clicks carry over.
        Measure_path path;
        for (const Point3D& click : c.clicks)
            path.add(click);
        const Measure_result r = path.result();
        EXPECT_EQ(r.points, c.points) << c.what;
        EXPECT_NEAR(r.distance, c.distance, 1e-9) << c.what;
        EXPECT_NEAR(r.dx, c.dx, 1e-9) << c.what;
        EXPECT_NEAR(r.dy, c.dy, 1e-9) << c.what;
        EXPECT_NEAR(r.angle_degrees, c.angle, 1e-9) << c.what;
        EXPECT_NEAR(r.length, c.length, 1e-9) << c.what;
        EXPECT_EQ(r.closed, c.closed) << c.what;
        EXPECT_NEAR(r.area, c.area, 1e-9) << c.what;
    }
}

TEST(Measure, UndoTakesTheLastClickBack)
{
    const auto p = Small_drawing::p;
    Measure_path path;
    // Undo on an empty path must do nothing.
    path.undo();
    EXPECT_TRUE(path.empty());
    for (const Point3D& click : {p(0, 0), p(10, 0), p(10, 20), p(0, 0)})
        path.add(click);
    ASSERT_TRUE(path.closed());
    // Taking back the closing click reopens the path but keeps all three corners.
    path.undo();
    EXPECT_FALSE(path.closed());
    EXPECT_EQ(path.points().size(), 3U);
    // Now the third corner goes, leaving the segment from (0, 0) to (10, 0).
    path.undo();
    EXPECT_EQ(path.result().distance, 10);
}

TEST(Measure, TheReadOutFollowsThePointerUntilTheClick)
{
    Measure_path path;
    // With no click made yet, the pointer alone does not count as a point.
    EXPECT_EQ(path.result_with(at_origin).points, 0);
    path.add(at_origin);
    // The pointer acts as a second click for this result only: a 3-4-5 triangle gives distance 5,
    // and the path itself still holds one point.
    const Measure_result pending = path.result_with(make_point3D(3, 4, 0));
    EXPECT_EQ(pending.points, 2);
    EXPECT_DOUBLE_EQ(pending.distance, 5);
    EXPECT_EQ(path.points().size(), 1U);
}

TEST(Measure, LinesCarryTheUnitAtTheReadOutsPrecision)
{
    const auto p = Small_drawing::p;
    Measure_path path;
    for (const Point3D& click : {p(10, 0), p(0, 10)})
        path.add(click);
    // The last argument is the decimal mark. The square root of 200 is rounded to 14,14, and with
    // a single segment there is no separate length line.
    EXPECT_EQ(measure_lines(path.result(), "millimeters", ","),
              (std::vector<std::string>{"Distance: 14,14 millimeters", "dx: -10,00 millimeters",
                                        "dy: 10,00 millimeters", "Angle: 135,00 degrees"}));

    // A third point brings in the length, 14.14 + 10. An empty unit leaves the bare number without
    // a trailing space.
    path.add(p(10, 10));
    EXPECT_EQ(measure_lines(path.result(), "", "."),
              (std::vector<std::string>{"Distance: 10.00", "dx: 10.00", "dy: 0.00", "Angle: 0.00 degrees",
                                        "Length: 24.14"}));
    path.add(p(10, 0)); // the first point again: closed
    // Closing adds the last 10 to the length and brings in the area: half of 10 times 10, in
    // square units.
    EXPECT_EQ(measure_lines(path.result(), "inches", "."),
              (std::vector<std::string>{"Distance: 10.00 inches", "dx: 0.00 inches", "dy: -10.00 inches",
                                        "Angle: 270.00 degrees", "Length: 34.14 inches",
                                        "Area: 50.00 square inches"}));
    // A result without points gives no lines at all, rather than lines of zeros.
    EXPECT_TRUE(measure_lines(Measure_result{}, "inches", ".").empty());
}
