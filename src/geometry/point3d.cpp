#include "geometry/point3d.h"

#include <cmath>

Point3D make_point3D(double x, double y, double z)
{
    return Point3D{x, y, z};
}

bool points_equal(const Point3D& a, const Point3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

Point3D subtract_points(const Point3D& a, const Point3D& b)
{
    return Point3D{a.x - b.x, a.y - b.y, a.z - b.z};
}

Point3D add_points(const Point3D& a, const Point3D& b)
{
    return Point3D{a.x + b.x, a.y + b.y, a.z + b.z};
}

double vector_length(const Point3D& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // hypot scales instead of squaring; kept for the overflow, as it may
    // round the last bit differently.
    return std::isinf(length) ? std::hypot(v.x, v.y, v.z) : length;
}

double distance_2D(const Point3D& a, const Point3D& b)
{
    return std::sqrt(square_distance_2D(a, b));
}

double square_distance_2D(const Point3D& a, const Point3D& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return dx * dx + dy * dy;
}

void max_bound(Point3D& bound, const Point3D& p)
{
    if (p.x > bound.x) {
        bound.x = p.x;
    }
    if (p.y > bound.y) {
        bound.y = p.y;
    }
    if (p.z > bound.z) {
        bound.z = p.z;
    }
}

void min_bound(Point3D& bound, const Point3D& p)
{
    if (p.x < bound.x) {
        bound.x = p.x;
    }
    if (p.y < bound.y) {
        bound.y = p.y;
    }
    if (p.z < bound.z) {
        bound.z = p.z;
    }
}

double geometry::fmin(double a, double b)
{
    return a < b ? a : b;
}

Vertex_array allocate_points(int n)
{
    if (n <= 0) {
        return nullptr;
    }
    return std::make_unique_for_overwrite<Point3D[]>(static_cast<std::size_t>(n));
}

void free_points(Vertex_array& points, int /*n*/)
{
    points.reset();
}
