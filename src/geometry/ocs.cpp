#include "geometry/ocs.h"

#include <cmath>

namespace {

Point3D cross(const Point3D& a, const Point3D& b)
{
    return make_point3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

} // namespace

Object_coordinates::Object_coordinates(const Point3D& extrusion)
{
    const Point3D n = unit_vector(extrusion);
    if (points_equal(n, Point3D{}) || points_equal(n, make_point3D(0, 0, 1)))
        return;
    // Below this the extrusion is "near the world z axis" and the x axis is
    // taken from world y instead of world z.
    constexpr double arbitrary_axis_limit = 1.0 / 64.0;
    const Point3D world_y = make_point3D(0, 1, 0);
    const Point3D world_z = make_point3D(0, 0, 1);
    const bool near_z = std::fabs(n.x) < arbitrary_axis_limit && std::fabs(n.y) < arbitrary_axis_limit;
    ax_ = unit_vector(cross(near_z ? world_y : world_z, n));
    ay_ = unit_vector(cross(n, ax_));
    az_ = n;
    world_ = false;
}

Point3D Object_coordinates::to_world(const Point3D& p) const
{
    if (world_)
        return p;
    return make_point3D(p.x * ax_.x + p.y * ay_.x + p.z * az_.x, p.x * ax_.y + p.y * ay_.y + p.z * az_.y,
                        p.x * ax_.z + p.y * ay_.z + p.z * az_.z);
}
