/*
 * Checks the arithmetic on points, the growing of bounds and the allocation of vertex arrays.
 * Expected values are compared exactly, which works because the inputs are small whole numbers or
 * values passed through unchanged.
 */
#include "geometry/point3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void expect_point(const Point3D& actual, double x, double y, double z)
{
    // EXPECT_EQ fails for NaN, which equals nothing, so a NaN that slipped into a bound is caught
    // here.
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}

} // namespace

TEST(Point3D, EqualityIsExactWithoutTolerance)
{
    EXPECT_TRUE(points_equal(make_point3D(1, 2, 3), make_point3D(1, 2, 3)));
    // A comparison by squared distance would miss this difference, since 1e-300 squared underflows
    // to zero.
    EXPECT_FALSE(points_equal(make_point3D(0, 0, 0), make_point3D(0, 0, 1e-300)));
    EXPECT_FALSE(points_equal(make_point3D(0, 0, 0), make_point3D(1e-300, 0, 0)));
}

TEST(Point3D, SumAndDifferenceWorkPerComponent)
{
    expect_point(add_points(make_point3D(1, 2, 3), make_point3D(10, 20, 30)), 11, 22, 33);
    expect_point(subtract_points(make_point3D(1, 2, 3), make_point3D(10, 20, 30)), -9, -18, -27);
}

TEST(Point3D, DistancesIgnoreZ)
{
    // The z values differ by 12, so a distance in space would be 13 instead of 5.
    const Point3D a = make_point3D(0, 0, 5);
    const Point3D b = make_point3D(3, 4, -7);
    EXPECT_EQ(distance_2D(a, b), 5);
    EXPECT_EQ(square_distance_2D(a, b), 25);
}

TEST(Point3D, BoundsMoveOnlyOnStrictlyGreaterOrLessComponents)
{
    Point3D upper = make_point3D(1, 5, 3);
    max_bound(upper, make_point3D(2, 4, 3));
    expect_point(upper, 2, 5, 3);

    Point3D lower = make_point3D(1, 5, 3);
    min_bound(lower, make_point3D(2, 4, 3));
    expect_point(lower, 1, 4, 3);
}

TEST(Point3D, BoundsNeverTakeNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Point3D upper = make_point3D(-1e10, -1e10, -1e10);
    Point3D lower = make_point3D(1e10, 1e10, 1e10);
    // The 1 between the NaNs must still be taken: each component is judged by itself.
    max_bound(upper, make_point3D(nan, 1, nan));
    min_bound(lower, make_point3D(nan, 1, nan));
    expect_point(upper, -1e10, 1, -1e10);
    expect_point(lower, 1e10, 1, 1e10);
}

TEST(Point3D, FminReturnsTheSecondArgumentOnATie)
{
    EXPECT_EQ(geometry::fmin(1, 2), 1);
    EXPECT_EQ(geometry::fmin(3, 2), 2);
    // +0 and -0 compare equal: the tie shows which one comes back.
    EXPECT_TRUE(std::signbit(geometry::fmin(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(geometry::fmin(-0.0, 0.0)));
}

TEST(Point3D, VertexArraysHoldExactlyTheirPoints)
{
    Vertex_array points = allocate_points(3);
    ASSERT_NE(points, nullptr);
    points[2] = make_point3D(7, 8, 9);
    expect_point(points[2], 7, 8, 9);
    // The count is the one given to allocate_points, and the call also sets the caller's pointer
    // to null.
    free_points(points, 3);
    EXPECT_EQ(points, nullptr);
    EXPECT_EQ(allocate_points(0), nullptr);
}
