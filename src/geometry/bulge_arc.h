#pragma once

#include "geometry/point3d.h"

#include <optional>
#include <vector>

// The circular arc a polyline segment follows when its start vertex carries a
// bulge: bulge = tan(included angle / 4), positive counter-clockwise, negative
// clockwise. z runs linearly from start to end.
struct Bulge_arc {
    Point3D center;
    double radius = 0;
    double start_angle = 0; // radians, of the segment's start vertex
    double sweep = 0;       // radians, signed: negative runs clockwise
    double start_z = 0;
    double end_z = 0;

    // The point at fraction t (0 to 1) of the way along the arc.
    Point3D point_at(double t) const;
    // True when the ray from the center at this angle crosses the arc.
    bool sweeps_angle(double angle) const;
};

// The arc of the segment from -> to with this bulge; none when the segment is
// straight after all (bulge 0 or not finite, equal ends, or a radius that is
// not finite).
std::optional<Bulge_arc> bulge_arc(const Point3D& from, const Point3D& to, double bulge);

// Appends the points of the segment from -> to after `from` itself, ending
// with `to`: the arc's points within tolerance of it (or within 1e-5 of its
// radius, whichever is coarser), or `to` alone for a straight segment.
void append_segment_points(std::vector<Point3D>& out, const Point3D& from, const Point3D& to, double bulge,
                           double tolerance);
