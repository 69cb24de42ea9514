#include "geometry/ocs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Ocs_case {
    Point3D extrusion;
    Point3D ocs_point;
    Point3D world_point;
};

} // namespace

// Expected points come from the arbitrary axis rule worked by hand and agree
// with ezdxf's OCS for the same extrusions.
TEST(Object_coordinates, PlacesPointsByTheArbitraryAxisRule)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Ocs_case cases[] = {
        {{0, 0, 1}, {1, 2, 3}, {1, 2, 3}},
        {{0, 0, 5}, {1, 2, 3}, {1, 2, 3}},
        {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
        {{nan, 0, 1}, {1, 2, 3}, {1, 2, 3}},
        {{0, 0, -1}, {1, 2, 3}, {-1, 2, -3}},
        {{1, 0, 0}, {1, 2, 3}, {3, 1, 2}},
        {{0, 1, 0}, {1, 2, 3}, {-1, 3, 2}},
        // Near the double limits the direction alone counts: squaring the
        // components once overflowed or vanished and left the XY plane.
        {{1e200, 0, 0}, {1, 2, 3}, {3, 1, 2}},
        {{0, 0, -1e200}, {1, 2, 3}, {-1, 2, -3}},
        {{1e-320, 0, 0}, {1, 2, 3}, {3, 1, 2}},
        {{0, 1e-320, 0}, {1, 2, 3}, {-1, 3, 2}},
        {{0, 0, -1e-320}, {1, 2, 3}, {-1, 2, -3}},
    };
    for (const Ocs_case& c : cases) {
        const Point3D w = Object_coordinates(c.extrusion).to_world(c.ocs_point);
        EXPECT_NEAR(w.x, c.world_point.x, 1e-12)
            << c.extrusion.x << ',' << c.extrusion.y << ',' << c.extrusion.z;
        EXPECT_NEAR(w.y, c.world_point.y, 1e-12)
            << c.extrusion.x << ',' << c.extrusion.y << ',' << c.extrusion.z;
        EXPECT_NEAR(w.z, c.world_point.z, 1e-12)
            << c.extrusion.x << ',' << c.extrusion.y << ',' << c.extrusion.z;
    }
}

TEST(Object_coordinates, OnlyPlusZIsTheWorldSystem)
{
    EXPECT_TRUE(Object_coordinates(make_point3D(0, 0, 2)).is_world());
    EXPECT_FALSE(Object_coordinates(make_point3D(0, 0, -1)).is_world());
    EXPECT_FALSE(Object_coordinates(make_point3D(0.001, 0, 1)).is_world());
}
