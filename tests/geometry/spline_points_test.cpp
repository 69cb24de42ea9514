#include "geometry/spline_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

bool all_finite(const std::vector<Point3D>& points)
{
    for (const Point3D& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    return true;
}

} // namespace

// Splines near the double limits are cut into a few chords: rounding far from
// the origin and chord middles past the largest double once made them take
// the most points there are (100,000 per spline, many times in a 5 KB file).
TEST(Spline_points, FarAndHugeSplinesTakeFewFinitePoints)
{
    struct Case {
        const char* name;
        std::vector<Point3D> controls;
        double tolerance;
    };
    const Case cases[] = {
        {"coinciding controls at 1e308", {{1e308, -1e308, 0}, {1e308, -1e308, 0}}, 0},
        {"coinciding cubic at 1e300",
         {{1e300, 3e300, 0}, {1e300, 3e300, 0}, {1e300, 3e300, 0}, {1e300, 3e300, 0}},
         1e-9},
        {"a line from 1e308 to 1.7e308", {{1e308, 0, 0}, {1.7e308, 0, 0}}, 1e300},
        {"a small cubic far out",
         {{1e15, 1e15, 0}, {1e15 + 1, 1e15, 0}, {1e15 + 1, 1e15 + 1, 0}, {1e15 + 2, 1e15 + 1, 0}},
         1e-3},
    };
    for (const Case& c : cases) {
        const std::vector<Point3D> points = spline_points(3, c.controls, {}, {}, c.tolerance);
        EXPECT_LE(points.size(), 100u) << c.name;
        EXPECT_GE(points.size(), 2u) << c.name;
        EXPECT_TRUE(all_finite(points)) << c.name;
    }
}

// A curve of ordinary size keeps the caller's tolerance.
TEST(Spline_points, OrdinaryCurveFollowsTheTolerance)
{
    const std::vector<Point3D> controls{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    const std::vector<Point3D> coarse = spline_points(2, controls, {}, {}, 0.1);
    const std::vector<Point3D> fine = spline_points(2, controls, {}, {}, 0.001);
    EXPECT_LT(coarse.size(), fine.size());
    EXPECT_GT(fine.size(), 30u);
}

// The curve through fit points passes through every one of them, its ends
// included, for a few points and for many (a long wavy row, and a row with
// a point repeated, which falls back to straight chords).
TEST(Spline_points, CurveThroughPointsMeetsEveryPoint)
{
    struct Case {
        const char* name;
        std::vector<Point3D> fit;
    };
    std::vector<Point3D> wavy;
    for (int i = 0; i < 20000; ++i)
        wavy.push_back(make_point3D(i, 3 * std::sin(i * 0.3), 0.01 * i));
    const Case cases[] = {
        {"three points", {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}},
        {"uneven spacing", {{0, 0, 0}, {0.1, 1, 0}, {5, 1, 0}, {5.2, -3, 0}, {20, 0, 0}}},
        {"twenty thousand points", wavy},
        {"a repeated point", {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<double> knots;
        int degree = 0;
        const std::vector<Point3D> controls = spline_through_points(c.fit, knots, degree);
        const std::vector<Point3D> curve = spline_points(degree, controls, knots, {}, 1e-3);
        ASSERT_FALSE(curve.empty()) << c.name;
        // Every fit point is a span's end, so it is among the curve's points
        // in order.
        std::size_t next = 0;
        for (const Point3D& p : curve)
            if (next < c.fit.size() && vector_length(subtract_points(p, c.fit[next])) < 1e-6)
                ++next;
        EXPECT_EQ(next, c.fit.size()) << c.name;
    }
}
