/*
 * Draws a polyline whose segments have a width at either end, as filled bands with round discs
 * between them and the plain centre line on top. widths_ holds two numbers per vertex, for the
 * start and the end of the segment that leaves it. draw_band walks the centre line, straight or
 * arc, and offsets its points by half the width to both sides; draw_joint fills the corners
 * between bands. Output writes the widths beside the vertices, and the box is the centre line's
 * grown by half the greatest width.
 */
#include "entities/later/wide_polyline.h"

#include "geometry/bulge_arc.h"
#include "geometry/curve_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Arc segments of a band follow the arc within this part of its radius.
constexpr double band_tolerance_part = 1.0 / 500;
// 15 degrees a side, which keeps the sides within one hundredth of the radius from the true
// circle.
constexpr int joint_sides = 24;

// Zero, negative, infinite and NaN widths count as no width.
bool finite_width(double w)
{
    return std::isfinite(w) && w > 0;
}

} // namespace

bool has_width(const std::vector<double>& widths)
{
    return std::any_of(widths.begin(), widths.end(), finite_width);
}

// The vertex count is read after the base is built, so four vertices left from five points mean
// eight widths. Missing widths become 0 and surplus ones are cut.
Wide_polyline_::Wide_polyline_(int n, const Point3D* points, const double* bulges, std::vector<double> widths,
                               std::int32_t col, bool closed_flag)
    : Polyline_(n, points, bulges, col, closed_flag), widths_(std::move(widths))
{
    // A last vertex repeating the first is dropped by the base; the widths
    // keep their own count, at least two per vertex.
    widths_.resize(2 * static_cast<std::size_t>(numvertices()), 0.0);
}

void Wide_polyline_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    const int n = numvertices();
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i)
        draw_band(canvas, map_fn, i);
    // Round joints where two wide segments meet.
    for (int i = closed ? 0 : 1; i < n; ++i) {
        // For vertex 0 of a closed polyline this is the last segment, the one that ends there.
        const int before = (i + n - 1) % n;
        // The smaller width, so the disc does not stick out past the narrower band; 4 meeting 2
        // gives a disc 2 across.
        const double width = std::min(end_width(before), start_width(i));
        if (finite_width(width) && (closed || i < n - 1))
            draw_joint(canvas, map_fn, i, width);
    }
    // The centre line keeps a band narrower than a pixel visible.
    Polyline_::Draw(canvas, map_fn);
}

void Wide_polyline_::draw_band(Canvas& canvas, coord_convert map_fn, int segment) const
{
    const double w0 = start_width(segment);
    const double w1 = end_width(segment);
    // One usable width is enough, so a band may taper to a point.
    if (!finite_width(w0) && !finite_width(w1))
        return;
    const Point3D from = vertex(segment);
    const Point3D to = vertex((segment + 1) % numvertices());
    // Points along the centre line with the unit normal and the width there.
    struct Station {
        Point3D at;
        double nx, ny;
        double width;
    };
    std::vector<Station> stations;
    const auto width_at = [&](double t) {
        return (std::isfinite(w0) ? w0 : 0) * (1 - t) + (std::isfinite(w1) ? w1 : 0) * t;
    };
    if (const std::optional<Bulge_arc> arc = bulge_arc(from, to, bulge(segment))) {
        const int steps = std::min(
            circle_steps(arc->radius, std::fabs(arc->sweep), arc->radius * band_tolerance_part), 512);
        for (int k = 0; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            const Point3D p = arc->point_at(t);
            // On an arc the normal points away from the centre at each station, so the two sides
            // do not swap along the way.
            const double dx = p.x - arc->center.x;
            const double dy = p.y - arc->center.y;
            const double r = std::hypot(dx, dy);
            if (r > 0)
                stations.push_back({p, dx / r, dy / r, width_at(t)});
        }
    } else {
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        if (!(length > 0))
            return;
        // The direction turned a quarter left: from (0, 0) to (3, 4) gives (-0.8, 0.6).
        const double nx = -(to.y - from.y) / length;
        const double ny = (to.x - from.x) / length;
        stations.push_back({from, nx, ny, width_at(0)});
        stations.push_back({to, nx, ny, width_at(1)});
    }
    std::vector<Screen_point> ring;
    ring.reserve(2 * stations.size());
    for (const Station& s : stations)
        ring.push_back(map_fn(s.at.x + s.nx * s.width / 2, s.at.y + s.ny * s.width / 2));
    // The other side is walked backwards so that the two join end to end into one ring.
    for (auto s = stations.rbegin(); s != stations.rend(); ++s)
        ring.push_back(map_fn(s->at.x - s->nx * s->width / 2, s->at.y - s->ny * s->width / 2));
    const int size = static_cast<int>(ring.size());
    canvas.fill_rings(ring.data(), &size, 1, colour);
}

void Wide_polyline_::draw_joint(Canvas& canvas, coord_convert map_fn, int at, double width) const
{
    const Point3D c = vertex(at);
    Screen_point ring[joint_sides];
    for (int k = 0; k < joint_sides; ++k) {
        const double angle = 2 * std::numbers::pi * k / joint_sides;
        ring[k] = map_fn(c.x + std::cos(angle) * width / 2, c.y + std::sin(angle) * width / 2);
    }
    const int size = joint_sides;
    canvas.fill_rings(ring, &size, 1, colour);
}

void Wide_polyline_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    DXF_Entity::write_to_DXF(file, layer_name);
    // Widths belong to 2D polylines (no flag 8).
    write_pair(file, 70, closed ? 1 : 0);
    for (int i = 0; i < numvertices(); ++i) {
        const Point3D v = vertex(i);
        write_pair(file, 0, "VERTEX");
        write_pair(file, 10, v.x);
        write_pair(file, 20, v.y);
        write_pair(file, 30, v.z);
        write_pair(file, 40, start_width(i));
        write_pair(file, 41, end_width(i));
        if (bulge(i) != 0)
            write_pair(file, 42, bulge(i));
    }
    write_pair(file, 0, "SEQEND");
}

void Wide_polyline_::max_min_extents(Point3D& emax, Point3D& emin) const
{
    double half = 0;
    for (const double w : widths_)
        if (finite_width(w))
            half = std::max(half, w / 2);
    // An empty polyline has no first vertex to start from and leaves the box as it was.
    if (numvertices() == 0)
        return;
    // The centre line's box, arcs included, then half the width around it.
    Point3D high = vertex(0);
    // A box of its own, so the widening applies to this polyline and not to bounds already in emax
    // and emin.
    Point3D low = high;
    Polyline_::max_min_extents(high, low);
    max_bound(emax, make_point3D(high.x + half, high.y + half, high.z));
    min_bound(emin, make_point3D(low.x - half, low.y - half, low.z));
}
