#include "geometry/curve_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool finite(const Point3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

int circle_steps(double radius, double sweep, double tolerance)
{
    sweep = std::fabs(sweep);
    if (!(radius > tolerance) || !(tolerance > 0) || !std::isfinite(sweep) || !std::isfinite(radius))
        return 1;
    // A chord over the angle a leaves the arc by at most r (1 - cos(a / 2)).
    const double step = 2 * std::acos(1 - tolerance / radius);
    const double steps = std::ceil(sweep / step);
    return static_cast<int>(std::clamp(steps, 1.0, static_cast<double>(max_curve_steps)));
}

std::vector<Point3D> elliptical_arc_points(const Point3D& center, const Point3D& major_axis,
                                           const Point3D& minor_axis, double start_parameter,
                                           double end_parameter, double tolerance)
{
    std::vector<Point3D> points;
    if (!finite(center) || !finite(major_axis) || !finite(minor_axis) || !std::isfinite(start_parameter) ||
        !std::isfinite(end_parameter) || !(tolerance > 0))
        return points;
    constexpr double full_turn = 2 * std::numbers::pi;
    double sweep = std::fmod(end_parameter - start_parameter, full_turn);
    if (sweep <= 0)
        sweep += full_turn;
    // An ellipse is a circle of the larger radius squeezed along one axis,
    // which brings chord and curve only closer: the circle's step count holds.
    const double radius = std::max(vector_length(major_axis), vector_length(minor_axis));
    const int steps = circle_steps(radius, sweep, tolerance);
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = start_parameter + sweep * i / steps;
        const double c = std::cos(t);
        const double s = std::sin(t);
        points.push_back(make_point3D(center.x + c * major_axis.x + s * minor_axis.x,
                                      center.y + c * major_axis.y + s * minor_axis.y,
                                      center.z + c * major_axis.z + s * minor_axis.z));
    }
    return points;
}
