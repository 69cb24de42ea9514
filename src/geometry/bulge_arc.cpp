/*
 * Turns a segment with a bulge into a circular arc in the xy plane, and that arc into points.
 * bulge_arc finds center, radius and signed sweep, or returns nothing when no usable arc exists;
 * append_segment_points then adds the end point alone. Heights run linearly from start to end.
 */
#include "geometry/bulge_arc.h"

#include "geometry/curve_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double full_turn = 2 * std::numbers::pi;

double turn_from(double base, double angle)
{
    // fmod keeps the dividend's sign: a difference of -90 degrees stays -90 and needs the full
    // turn added to become 270.
    const double turned = std::fmod(angle - base, full_turn);
    return turned < 0 ? turned + full_turn : turned;
}

} // namespace

Point3D Bulge_arc::point_at(double t) const
{
    const double angle = start_angle + sweep * t;
    return make_point3D(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle),
                        start_z + (end_z - start_z) * t);
}

bool Bulge_arc::sweeps_angle(double angle) const
{
    if (sweep >= 0)
        return turn_from(start_angle, angle) <= sweep;
    // A clockwise arc is measured backwards: from 90 degrees with sweep -90, angle 0 lies 90 away
    // and is inside.
    return turn_from(angle, start_angle) <= -sweep;
}

std::optional<Bulge_arc> bulge_arc(const Point3D& from, const Point3D& to, double bulge)
{
    if (bulge == 0 || !std::isfinite(bulge))
        return std::nullopt;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    // The negated test also rejects a NaN chord, which chord <= 0 would let through.
    if (!(chord > 0) || !std::isfinite(chord))
        return std::nullopt;
    // The center lies on the chord's perpendicular bisector, to the left of
    // from -> to for a counter-clockwise arc: at the distance
    // (chord / 2) / tan(angle / 2) = chord (1 - b^2) / (4 b).
    const double offset = (1 - bulge * bulge) / (4 * bulge);
    Bulge_arc arc;
    // From (0, 0) to (2, 0) with bulge 1, offset is 0, the center (1, 0), the radius 1 and the
    // sweep pi.
    arc.center = make_point3D((from.x + to.x) / 2 - dy * offset, (from.y + to.y) / 2 + dx * offset, 0);
    arc.radius = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    // A tiny bulge can overflow these values; the segment then counts as straight.
    if (!std::isfinite(arc.radius) || !std::isfinite(arc.center.x) || !std::isfinite(arc.center.y))
        return std::nullopt;
    arc.start_angle = std::atan2(from.y - arc.center.y, from.x - arc.center.x);
    arc.sweep = 4 * std::atan(bulge);
    arc.start_z = from.z;
    arc.end_z = to.z;
    return arc;
}

void append_segment_points(std::vector<Point3D>& out, const Point3D& from, const Point3D& to, double bulge,
                           double tolerance)
{
    if (const std::optional<Bulge_arc> arc = bulge_arc(from, to, bulge)) {
        // The floor grows with the radius, which keeps a very small tolerance from demanding ever
        // more steps.
        const double arc_tolerance = std::max(tolerance, arc->radius * finest_arc_tolerance_part);
        const int steps = circle_steps(arc->radius, arc->sweep, arc_tolerance);
        for (int i = 1; i < steps; ++i)
            out.push_back(arc->point_at(static_cast<double>(i) / steps));
    }
    // The end is added as given, free of point_at's rounding; from is left to the caller, so
    // chained segments repeat no vertex.
    out.push_back(to);
}
