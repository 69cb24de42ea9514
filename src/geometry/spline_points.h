#pragma once

#include "geometry/point3d.h"

#include <vector>

// Points along a (rational) B-spline curve, for drawing it as a polyline whose
// chords stay within tolerance of the curve. Knots that do not fit (count other
// than controls + degree + 1, decreasing, not finite) give way to clamped
// uniform knots; weights that do not fit (count other than controls, not
// positive, not finite) give way to equal weights. The degree is lowered to
// fit the control points. Empty when a control point is not finite or there
// are fewer than two. At most about max_curve_steps points: halvings under
// way when that many are reached still end at their own chords' ends.
std::vector<Point3D> spline_points(int degree, const std::vector<Point3D>& controls,
                                   std::vector<double> knots, std::vector<double> weights, double tolerance);

// The control points of the cubic spline through these points (at their chord
// length parameters, clamped ends with the natural end condition), with its
// knots in knots_out. Fewer than three points give the points themselves as a
// spline of degree 1.
std::vector<Point3D> spline_through_points(const std::vector<Point3D>& points, std::vector<double>& knots_out,
                                           int& degree_out);
