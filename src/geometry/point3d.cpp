/*
 * Provides the basic arithmetic on 3D points: sums, lengths, unit vectors, plane distances,
 * bounding box growth and vertex storage. The functions share no state. The length code takes the
 * plain square root where it can and rescales only for extreme magnitudes.
 */
#include "geometry/point3d.h"

#include <algorithm>
#include <cmath>

Point3D make_point3D(double x, double y, double z)
{
    return Point3D{x, y, z};
}

bool points_equal(const Point3D& a, const Point3D& b)
{
    // -0.0 equals 0.0 here, and a point with a NaN component does not equal even itself.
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

Point3D unit_vector(const Point3D& v)
{
    // Where the squares neither overflow nor sink below the normal doubles,
    // the plain way, which rounds as it always has.
    constexpr double smallest_plain_length = 1e-150;
    const double plain_length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (std::isfinite(plain_length) && plain_length > smallest_plain_length)
        return make_point3D(v.x / plain_length, v.y / plain_length, v.z / plain_length);
    const double largest = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    // The zero vector has no direction, and scaling it would divide 0 by 0.
    if (!(largest > 0) || !std::isfinite(largest))
        return Point3D{};
    // With finite components the largest is now 1 in size, so the sum of squares lies between 1
    // and 3. (3e200, 4e200, 0) scales to (0.75, 1, 0) with length 1.25, giving (0.6, 0.8, 0).
    const Point3D scaled = make_point3D(v.x / largest, v.y / largest, v.z / largest);
    const double length = std::sqrt(scaled.x * scaled.x + scaled.y * scaled.y + scaled.z * scaled.z);
    return make_point3D(scaled.x / length, scaled.y / length, scaled.z / length);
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
    // A bound seeded with NaN would stay NaN, since the comparison is then false for every p.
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
    // Tested before the cast below, which would turn a negative n into a huge size.
    if (n <= 0) {
        return nullptr;
    }
    return std::make_unique_for_overwrite<Point3D[]>(static_cast<std::size_t>(n));
}

void free_points(Vertex_array& points, int /*n*/)
{
    // Leaves the pointer null, so a second call does nothing.
    points.reset();
}
