#pragma once

#include "geometry/point3d.h"

#include <vector>

// Points along curves, for drawing them as polylines whose straight segments
// stay within a given distance of the curve.

// The elliptical arc center + cos(t) * major_axis + sin(t) * minor_axis for t
// from start_parameter to end_parameter (radians; an end at or before the
// start goes round once more), both ends included. A circle has equal,
// perpendicular axes. Every point of the polyline lies within tolerance of
// the curve. Empty when anything is not finite or the tolerance is not
// positive.
std::vector<Point3D> elliptical_arc_points(const Point3D& center, const Point3D& major_axis,
                                           const Point3D& minor_axis, double start_parameter,
                                           double end_parameter, double tolerance);

// The number of equal steps that keeps a sweep (radians) of a circle of this
// radius within tolerance; at least 1, at most max_curve_steps.
int circle_steps(double radius, double sweep, double tolerance);

inline constexpr int max_curve_steps = 100000;

// However fine a caller asks, an arc is cut no finer than this part of its
// own radius (at most ~700 chords for a full turn). Callers take their
// tolerance from the vertices of what holds the arc, and a bulge near
// infinity or a huge radius makes a circle far larger than those: each such
// arc of a small file would otherwise take the most steps there are.
inline constexpr double finest_arc_tolerance_part = 1e-5;
