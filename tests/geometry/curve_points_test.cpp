#include "geometry/curve_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

struct Arc_case {
    Point3D major;
    Point3D minor;
    double start;
    double end;
    double sweep; // what the points should cover
};

Point3D on_curve(const Arc_case& c, double t)
{
    return make_point3D(std::cos(t) * c.major.x + std::sin(t) * c.minor.x,
                        std::cos(t) * c.major.y + std::sin(t) * c.minor.y, 0);
}

} // namespace

// Each chord's middle stays within the tolerance of the curve point halfway
// along its parameter step, and the ends sit exactly on the arc's ends.
TEST(Elliptical_arc_points, ChordsStayWithinTheToleranceOfTheCurve)
{
    const Arc_case cases[] = {
        {{10, 0, 0}, {0, 10, 0}, 0, 2 * pi, 2 * pi},        // full circle
        {{10, 0, 0}, {0, 2, 0}, 0, 2 * pi, 2 * pi},         // full ellipse
        {{0, 5, 0}, {-1, 0, 0}, pi / 2, pi / 4, 1.75 * pi}, // end before start
        {{3, 4, 0}, {-2, 1.5, 0}, -1, 1, 2},                // turned ellipse
        {{1e6, 0, 0}, {0, 1e6, 0}, 0, 0.001, 0.001},        // tiny sweep of a huge circle
    };
    for (const Arc_case& c : cases) {
        const double size = std::hypot(c.major.x, c.major.y);
        const double tolerance = size / 1000;
        const auto points = elliptical_arc_points(Point3D{}, c.major, c.minor, c.start, c.end, tolerance);
        ASSERT_GE(points.size(), 2u);
        const double step = c.sweep / static_cast<double>(points.size() - 1);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Point3D middle =
                make_point3D((points[i].x + points[i + 1].x) / 2, (points[i].y + points[i + 1].y) / 2, 0);
            const Point3D curve = on_curve(c, c.start + step * (static_cast<double>(i) + 0.5));
            EXPECT_LE(distance_2D(middle, curve), tolerance);
        }
        const Point3D first = on_curve(c, c.start);
        const Point3D last = on_curve(c, c.start + c.sweep);
        EXPECT_NEAR(points.front().x, first.x, 1e-9 * size);
        EXPECT_NEAR(points.front().y, first.y, 1e-9 * size);
        EXPECT_NEAR(points.back().x, last.x, 1e-9 * size);
        EXPECT_NEAR(points.back().y, last.y, 1e-9 * size);
    }
}

TEST(Elliptical_arc_points, NothingForValuesThatAreNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Point3D x{1, 0, 0};
    const Point3D y{0, 1, 0};
    EXPECT_TRUE(elliptical_arc_points(make_point3D(nan, 0, 0), x, y, 0, 1, 0.1).empty());
    EXPECT_TRUE(elliptical_arc_points(Point3D{}, make_point3D(inf, 0, 0), y, 0, 1, 0.1).empty());
    EXPECT_TRUE(elliptical_arc_points(Point3D{}, x, y, 0, nan, 0.1).empty());
    EXPECT_TRUE(elliptical_arc_points(Point3D{}, x, y, 0, 1, 0).empty());
}

TEST(Circle_steps, StaysBoundedForAnyTolerance)
{
    EXPECT_EQ(circle_steps(1, 2 * pi, 2), 1);
    EXPECT_EQ(circle_steps(1e300, 2 * pi, 1e-300), max_curve_steps);
    EXPECT_EQ(circle_steps(1, std::numeric_limits<double>::infinity(), 0.001), 1);
    EXPECT_GT(circle_steps(100, 2 * pi, 0.1), 60);
}

// Axes whose squares overflow once made the radius infinite and every such
// circle the most steps there are; they take the steps of their true size.
TEST(Elliptical_arc_points, HugeAxesTakeTheStepsOfTheirSize)
{
    const Point3D x{1, 0, 0};
    const Point3D y{0, 1, 0};
    const std::size_t usual = elliptical_arc_points(Point3D{}, x, y, 0, 2 * pi, 0.001).size();
    const std::size_t huge = elliptical_arc_points(Point3D{}, make_point3D(1e300, 0, 0),
                                                   make_point3D(0, 1e300, 0), 0, 2 * pi, 1e297)
                                 .size();
    EXPECT_EQ(huge, usual);
    EXPECT_EQ(circle_steps(std::numeric_limits<double>::infinity(), 2 * pi, 1e305), 1);
}
