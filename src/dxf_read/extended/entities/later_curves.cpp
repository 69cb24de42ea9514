// ELLIPSE and SPLINE of the extended reading: curves drawn as polylines that
// stay within a thousandth of their size of the true curve.

#include "dxf_read/dxf_reader.h"
#include "dxf_read/extended/later_pairs.h"
#include "geometry/curve_points.h"
#include "geometry/spline_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double curve_tolerance_part = 1.0 / 1000;
constexpr double full_turn = 2 * std::numbers::pi;
// Fit points beyond this are joined by straight chords instead of a curve
// through them: the curve would follow only as many control points.
constexpr std::size_t max_fit_points_for_curve = max_curve_steps - 2;

Point3D cross(const Point3D& a, const Point3D& b)
{
    return make_point3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Point3D unit_or_z(const Point3D& v)
{
    const Point3D unit = unit_vector(v);
    return points_equal(unit, Point3D{}) ? make_point3D(0, 0, 1) : unit;
}

bool is_full_turn(double start, double end)
{
    const double sweep = end - start;
    return sweep == 0 || std::fabs(std::fabs(sweep) - full_turn) < 1e-9 || std::fabs(sweep) > full_turn;
}

double box_diagonal(const std::vector<Point3D>& points)
{
    if (points.empty())
        return 0;
    Point3D low = points[0];
    Point3D high = points[0];
    for (const Point3D& p : points) {
        max_bound(high, p);
        min_bound(low, p);
    }
    return vector_length(subtract_points(high, low));
}

} // namespace

bool DXF_Reader::read_ellipse()
{
    Later_common common;
    Point3D given[2] = {}; // center (10) and the end of the major axis from it (11)
    double ratio = 1;      // 40: minor to major
    double start = 0;      // 41, 42: parameters in radians
    double end = full_turn;
    const bool read = read_pairs_with([&](std::int32_t code) {
        if (common.take(*this, code) || take_point_group(*this, code, given))
            return;
        if (code == 40)
            ratio = value_as_real();
        else if (code == 41)
            start = value_as_real();
        else if (code == 42)
            end = value_as_real();
    });
    if (!read)
        return false;
    const int index = layer_for_entity(common.layer);
    const Point3D& center = given[0];
    const Point3D& major = given[1];
    // Center and axis are world coordinates; the extrusion only turns the
    // major axis into the minor one, which is square to both and ratio times
    // as long as the major axis, also where the file's major axis leans out
    // of the extrusion's plane.
    const Point3D minor_direction = unit_vector(cross(unit_or_z(common.extrusion), major));
    const double minor_length = vector_length(major) * ratio;
    const Point3D minor = make_point3D(minor_direction.x * minor_length, minor_direction.y * minor_length,
                                       minor_direction.z * minor_length);
    const double size = std::max(vector_length(major), vector_length(minor));
    const bool full = is_full_turn(start, end);
    std::vector<Point3D> points = elliptical_arc_points(
        center, major, minor, start, full ? start + full_turn : end, size * curve_tolerance_part);
    if (points.empty())
        return true; // nothing finite to draw
    if (full && points.size() > 1)
        points.pop_back();
    file_polyline(index, points, {}, common.colour, full);
    return true;
}

bool DXF_Reader::read_spline()
{
    Later_common common;
    std::int32_t degree = 3;
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<Point3D> controls;
    std::vector<Point3D> fit_points;
    // Each 10 (control point) or 11 (fit point) starts a point; its 20/30 or
    // 21/31 follow it.
    const auto set_last = [&](std::vector<Point3D>& points, double Point3D::*axis) {
        if (!points.empty())
            points.back().*axis = value_as_real();
    };
    const bool read = read_pairs_with([&](std::int32_t code) {
        if (common.take(*this, code))
            return;
        switch (code) {
        case 71:
            degree = value_as_integer();
            break;
        case 40:
            knots.push_back(value_as_real());
            break;
        case 41:
            weights.push_back(value_as_real());
            break;
        case 10:
            controls.push_back(make_point3D(value_as_real(), 0, 0));
            break;
        case 20:
            set_last(controls, &Point3D::y);
            break;
        case 30:
            set_last(controls, &Point3D::z);
            break;
        case 11:
            fit_points.push_back(make_point3D(value_as_real(), 0, 0));
            break;
        case 21:
            set_last(fit_points, &Point3D::y);
            break;
        case 31:
            set_last(fit_points, &Point3D::z);
            break;
        default:
            break;
        }
    });
    if (!read)
        return false;
    const int index = layer_for_entity(common.layer);
    // The curve follows its first max_curve_steps control points only.
    if (controls.size() > static_cast<std::size_t>(max_curve_steps))
        report_counted("SPLINE control points past " + std::to_string(max_curve_steps) + " left out");
    std::vector<Point3D> points;
    if (controls.empty() && fit_points.size() > max_fit_points_for_curve) {
        points = fit_points;
    } else if (controls.empty()) {
        int fit_degree = 1;
        std::vector<double> fit_knots;
        const std::vector<Point3D> fit_controls = spline_through_points(fit_points, fit_knots, fit_degree);
        points = spline_points(fit_degree, fit_controls, fit_knots, {},
                               box_diagonal(fit_points) * curve_tolerance_part);
    } else {
        points = spline_points(degree, controls, std::move(knots), std::move(weights),
                               box_diagonal(controls) * curve_tolerance_part);
    }
    if (points.empty())
        return true; // nothing finite to draw
    // A closed spline ends where it starts; the polyline closes itself then.
    file_polyline(index, points, {}, common.colour, false);
    return true;
}
