#pragma once

#include "geometry/point3d.h"

#include <cstddef>
#include <vector>

// The line families of a hatch pattern and how they meet the hatch's area.
// Everything here works in the x-y plane (z plays no part), in whatever
// coordinates the caller gives: world units when writing, pixels when
// drawing.

// One family of parallel lines: line k passes through base + k * offset and
// runs along `along`; its dash pattern starts there. Dash lengths are in
// units of `along`'s length: > 0 a dash, < 0 a gap, 0 a dot. Without dashes
// the lines are continuous.
struct Hatch_line_family {
    Point3D base;
    Point3D along{1, 0, 0};
    Point3D offset{0, 1, 0};
    std::vector<double> dashes;
};

// A rectangle in the x-y plane.
struct Plane_box {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
};

// A piece of a pattern line; a dot has from == to.
struct Pattern_segment {
    Point3D from;
    Point3D to;
};

// The distance between neighbouring lines of the family; 0 when the lines
// do not form a family (a direction or offset of zero length, or parallel).
double family_spacing(const Hatch_line_family& family);

// How many lines of the family cross the rings' box.
double lines_across(const std::vector<std::vector<Point3D>>& rings, const Hatch_line_family& family);

// Appends to `out` the pieces of the family's lines that lie inside the
// rings (each closed without repeating its first point) by the odd-even rule
// and inside the window. Stops once `out` holds max_segments pieces, or
// once some twenty million edge tests and dash steps are done, and then
// returns false.
bool pattern_segments(const std::vector<std::vector<Point3D>>& rings, const Hatch_line_family& family,
                      const Plane_box& window, std::size_t max_segments, std::vector<Pattern_segment>& out);
