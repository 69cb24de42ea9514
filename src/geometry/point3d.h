#pragma once

#include <memory>

// A world coordinate: every position, vertex, extent and query point.
struct Point3D {
    double x = 0;
    double y = 0;
    double z = 0;
};

Point3D make_point3D(double x, double y, double z);

// Exact comparison, no tolerance.
bool points_equal(const Point3D& a, const Point3D& b);

Point3D subtract_points(const Point3D& a, const Point3D& b);
Point3D add_points(const Point3D& a, const Point3D& b);

// The length of a vector in space, also where the squares of its components
// would overflow (past about 1e154).
double vector_length(const Point3D& v);

// The unit vector along v, also for components near the double limits
// (1e200, 1e-320): v is scaled by its largest component first, so no square
// overflows or underflows. Zero for a zero or not finite vector.
Point3D unit_vector(const Point3D& v);

// Distances in the x-y plane; z plays no part.
double distance_2D(const Point3D& a, const Point3D& b);
double square_distance_2D(const Point3D& a, const Point3D& b);

// Grow a bounding box in place, one component at a time. The caller seeds the
// bounds; a component only moves when p's is strictly beyond it, so NaN never
// enters a bound.
void max_bound(Point3D& bound, const Point3D& p);
void min_bound(Point3D& bound, const Point3D& p);

namespace geometry {
// a when a < b, otherwise b (the second one on a tie). In a namespace because
// the C library owns the global name.
double fmin(double a, double b);
} // namespace geometry

// Vertex storage of exactly n points (no spare room), contents undefined.
using Vertex_array = std::unique_ptr<Point3D[]>;
Vertex_array allocate_points(int n);
void free_points(Vertex_array& points, int n);
