/*
 * Measures entities in the plane: how far a point is from what they draw, how long their lines are
 * and how much they enclose. The public functions try one concrete type after another with
 * dynamic_cast and hand the match to a small helper, so the order of the casts matters where one
 * type is also another. Curved polylines are measured exactly for length and area, but as chords
 * for distance. An empty optional means the question does not apply to that entity, which callers
 * must tell apart from zero.
 */
#include "tools/shape_geometry.h"

#include "entities/entity.h"
#include "entities/hatch/hatch.h"
#include "entities/insert.h"
#include "entities/later/wide_polyline.h"
#include "entities/later/xline.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "geometry/bulge_arc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double classic_letter_width = 0.6;
constexpr double two_pi = 2 * std::numbers::pi;

// Arcs as chords this fine, relative to the shape's own size, are closer to
// the curve than any pick or snap tolerance.
constexpr double chord_share = 1e-4;

double distance_to_path(const Point3D& p, const std::vector<Point3D>& path)
{
    // A single point has no segment to measure, so it is handled alone. An empty path runs through
    // the loop untouched and gives infinity, which callers turn into "nothing" or rule out
    // beforehand.
    if (path.size() == 1)
        return distance_2D(p, path.front());
    double nearest = INFINITY;
    for (std::size_t i = 1; i < path.size(); ++i)
        nearest = std::min(nearest, distance_to_segment(p, path[i - 1], path[i]));
    return nearest;
}

// Casts a ray from p towards larger x and flips the answer at each edge it crosses, so an odd
// number of crossings means inside. The ring closes itself: j starts at the last point and then
// trails i by one. An empty ring never enters the loop and gives false.
bool inside_ring(const std::vector<Point3D>& ring, const Point3D& p)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Point3D& a = ring[i];
        const Point3D& b = ring[j];
        // The first half is true only when the edge's ends lie on different sides of p.y, so a
        // vertex level with p is not counted twice and b.y - a.y is never zero in the division.
        // For the square (0,0) to (4,4) and p at (1,2), the edge at x = 4 flips the result, the
        // one at x = 0 does not, and p is inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The angle of a point seen from a centre, in [0, 2 pi).
double angle_from(const Point3D& centre, const Point3D& p)
{
    const double angle = std::atan2(p.y - centre.y, p.x - centre.x);
    return angle < 0 ? angle + two_pi : angle;
}

// The counter-clockwise sweep of an arc from angle1 to angle2, in (0, 2 pi].
double arc_sweep(const Arc_& arc)
{
    double sweep = std::fmod(arc.angle2 - arc.angle1, two_pi);
    // An arc that crosses angle zero gives a negative difference: from 350 to 10 degrees it is
    // -340, and a full turn more makes 20. Equal angles give zero and so become a whole circle.
    if (sweep <= 0)
        sweep += two_pi;
    return sweep;
}

Point3D on_circle(const Point3D& centre, double radius, double angle)
{
    return make_point3D(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z);
}

double distance_to_arc(const Arc_& arc, const Point3D& p)
{
    // How far counter-clockwise p lies past the arc's start. The two extra turns keep the argument
    // of fmod from going negative for start angles up to two turns. With an arc from 350 to 10
    // degrees and p at 5, 5 - 350 + 720 = 375 leaves 15, which is within the sweep of 20.
    const double from_start = std::fmod(angle_from(arc.p1, p) - arc.angle1 + 2 * two_pi, two_pi);
    // Within the sweep the nearest point lies on the radius through p; outside it, one of the two
    // ends is nearest.
    if (from_start <= arc_sweep(arc))
        return std::fabs(distance_2D(arc.p1, p) - arc.radius);
    return std::min(distance_2D(p, on_circle(arc.p1, arc.radius, arc.angle1)),
                    distance_2D(p, on_circle(arc.p1, arc.radius, arc.angle2)));
}

double distance_to_xline(const Xline_& line, const Point3D& p)
{
    const double length = std::hypot(line.direction.x, line.direction.y);
    // Without a usable direction the line shrinks to its base point, which also avoids dividing by
    // zero.
    if (length == 0 || !std::isfinite(length))
        return distance_2D(line.base, p);
    const double ux = line.direction.x / length;
    const double uy = line.direction.y / length;
    double along = (p.x - line.base.x) * ux + (p.y - line.base.y) * uy;
    // A ray starts at its base, so a foot point behind it is moved back to the base; a full line
    // keeps negative values.
    if (line.ray)
        along = std::max(0.0, along);
    return std::hypot(line.base.x + along * ux - p.x, line.base.y + along * uy - p.y);
}

double distance_to_text(const Text_& text, const Point3D& p)
{
    const auto box = text_box(text);
    std::vector<Point3D> ring(box.begin(), box.end());
    // The box counts as filled: a point between the letters is at distance zero. Outside, the
    // first corner is repeated so that the fourth side is measured too.
    if (inside_ring(ring, p))
        return 0;
    ring.push_back(box.front());
    return distance_to_path(p, ring);
}

double polyline_length(const Polyline_& polyline)
{
    const int n = polyline.numvertices();
    double length = 0;
    // A closed polyline has one segment more, from the last vertex back to the first, and the
    // modulo below wraps to it. With no vertices the count is 0 or -1, so the loop and its modulo
    // by n are not reached.
    const int segments = polyline.closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const Point3D from = polyline.vertex(i);
        const Point3D to = polyline.vertex((i + 1) % n);
        if (const auto arc = bulge_arc(from, to, polyline.bulge(i)))
            length += std::fabs(arc->sweep) * arc->radius;
        else
            length += distance_2D(from, to);
    }
    return length;
}

// The shoelace area with each arc's circular segment added on its side.
double polyline_signed_area(const Polyline_& polyline)
{
    const int n = polyline.numvertices();
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const Point3D from = polyline.vertex(i);
        const Point3D to = polyline.vertex((i + 1) % n);
        area += (from.x * to.y - to.x * from.y) / 2;
        if (const auto arc = bulge_arc(from, to, polyline.bulge(i))) {
            const double sweep = arc->sweep;
            // The part between an arc and its chord has the area r * r * (sweep - sin(sweep)) / 2,
            // which takes the sign of the sweep, so a bulge adds or removes area as it turns. Two
            // half circles of radius 1 on one chord, both with sweep pi, have chord terms that
            // cancel and add pi / 2 each, giving pi.
            area += arc->radius * arc->radius * (sweep - std::sin(sweep)) / 2;
        }
    }
    return area;
}

// Adds rings at even nesting depth and subtracts those at odd depth. A 10 by 10 square with a 4 by
// 4 hole that holds a 2 by 2 island gives 100 - 16 + 4 = 88. Only the first point of a ring is
// tested against the others, so the depth is right for rings that do not cross.
double hatch_area(const Hatch_& hatch)
{
    const auto rings = hatch.fill_rings();
    double area = 0;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        if (rings[i].size() < 3)
            continue;
        // Odd-even: a ring inside an odd number of others is a hole.
        int around = 0;
        for (std::size_t j = 0; j < rings.size(); ++j)
            if (j != i && rings[j].size() >= 3 && inside_ring(rings[j], rings[i].front()))
                ++around;
        // The depth alone decides the sign, so the direction in which a ring was drawn is dropped
        // here.
        const double ring_area = std::fabs(signed_ring_area(rings[i]));
        area += around % 2 == 0 ? ring_area : -ring_area;
    }
    return std::fabs(area);
}

} // namespace

double distance_to_segment(const Point3D& p, const Point3D& a, const Point3D& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length_squared = dx * dx + dy * dy;
    double t = 0;
    // t is the place of the foot point along the segment, held between its ends. From (0,0) to
    // (10,0) with p at (13,4), 1.3 becomes 1 and the distance is 5. If both ends coincide, t stays
    // 0 and the distance to a is returned.
    if (length_squared > 0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length_squared, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

double signed_ring_area(const std::vector<Point3D>& ring)
{
    double area = 0;
    // Each step adds half the cross product of one edge, starting with the one from the last point
    // to the first, so the ring need not repeat its first point.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        area += (ring[j].x * ring[i].y - ring[i].x * ring[j].y) / 2;
    return ring.empty() ? 0 : area;
}

// Both branches return the corners in the same order, so corners 0 and 2 are always opposite each
// other; the text search takes the centre of a hit from these two.
std::array<Point3D, 4> text_box(const Text_& text)
{
    if (const Text_placement* placed = text.placement.get()) {
        const double below = descender_per_cap(placed->font);
        const Point3D& o = placed->origin;
        const Point3D along =
            make_point3D(placed->along.x * placed->advance, placed->along.y * placed->advance, 0);
        const Point3D down = make_point3D(-placed->up.x * below, -placed->up.y * below, 0);
        // Unlike along, which is scaled by the advance, up is used at its own length, as the
        // height above the baseline; the descender is a share of that length.
        const Point3D& up = placed->up;
        const Point3D start = make_point3D(o.x + down.x, o.y + down.y, o.z);
        return {start, make_point3D(start.x + along.x, start.y + along.y, o.z),
                make_point3D(o.x + along.x + up.x, o.y + along.y + up.y, o.z),
                make_point3D(o.x + up.x, o.y + up.y, o.z)};
    }
    // p1 is the top left corner of the first letter.
    const double width = classic_letter_width * text.height * static_cast<double>(text.textstr.size());
    const Point3D& top_left = text.p1;
    const double bottom = top_left.y - text.height;
    return {make_point3D(top_left.x, bottom, top_left.z),
            make_point3D(top_left.x + width, bottom, top_left.z),
            make_point3D(top_left.x + width, top_left.y, top_left.z), top_left};
}

std::vector<Point3D> polyline_path(const Polyline_& polyline)
{
    Point3D high = make_point3D(-INFINITY, -INFINITY, 0);
    Point3D low = make_point3D(INFINITY, INFINITY, 0);
    // The limits start inside out so that any vertex can widen them. If nothing does, size is
    // minus infinity and the check below passes 0 instead. A polyline 200 units across gets a
    // chord tolerance of 0.02.
    polyline.max_min_extents(high, low);
    const double size = std::max(high.x - low.x, high.y - low.y);
    std::vector<Point3D> path = polyline.outline_points(std::isfinite(size) ? size * chord_share : 0);
    if (polyline.closed && !path.empty())
        path.push_back(path.front());
    return path;
}

std::optional<double> distance_to_entity(const DXF_Entity& entity, const Point3D& p)
{
    // The first matching cast decides. Arc_ has to come before Circle_ because an arc also passes
    // as a circle and would then be measured against its full circumference.
    if (const auto* insert = dynamic_cast<const Insert_*>(&entity)) {
        // With a drawn block the insertion point itself does not count, only the attribute texts
        // do. If there are none either, the distance stays infinite and nothing is returned.
        double nearest = insert->block_drawn ? INFINITY : distance_2D(insert->p1, p);
        for (int i = 0; i < insert->num_attribs; ++i)
            if (insert->attribs[static_cast<std::size_t>(i)])
                nearest =
                    std::min(nearest, distance_to_text(*insert->attribs[static_cast<std::size_t>(i)], p));
        return std::isfinite(nearest) ? std::optional<double>(nearest) : std::nullopt;
    }
    if (const auto* text = dynamic_cast<const Text_*>(&entity))
        return distance_to_text(*text, p);
    if (const auto* line = dynamic_cast<const Line_*>(&entity))
        return distance_to_segment(p, line->p1, line->p2);
    if (const auto* arc = dynamic_cast<const Arc_*>(&entity))
        return distance_to_arc(*arc, p);
    if (const auto* circle = dynamic_cast<const Circle_*>(&entity))
        return std::fabs(distance_2D(circle->p1, p) - circle->radius);
    if (const auto* point = dynamic_cast<const Point_*>(&entity))
        return distance_2D(point->p1, p);
    if (const auto* polyline = dynamic_cast<const Polyline_*>(&entity)) {
        const auto path = polyline_path(*polyline);
        if (path.empty())
            return std::nullopt;
        // A wide polyline's band reaches half its width from the centre line.
        double half_width = 0;
        if (const auto* wide = dynamic_cast<const Wide_polyline_*>(polyline))
            for (int i = 0; i < wide->numvertices(); ++i)
                half_width = std::max({half_width, wide->start_width(i) / 2, wide->end_width(i) / 2});
        // The largest half width found applies to the whole path, and a point inside the band is
        // at distance zero. With widths 2 and 6, a point 5 from the centre line is 5 - 3 = 2 away.
        return std::max(0.0, distance_to_path(p, path) - half_width);
    }
    if (const auto* hatch = dynamic_cast<const Hatch_*>(&entity)) {
        double nearest = INFINITY;
        for (const Hatch_::Loop& loop : hatch->loops) {
            if (loop.points.empty())
                continue;
            // The boundary is copied so that its first point can be added at the end; otherwise
            // the closing edge would not be measured.
            std::vector<Point3D> ring = loop.points;
            ring.push_back(ring.front());
            nearest = std::min(nearest, distance_to_path(p, ring));
        }
        return std::isfinite(nearest) ? std::optional<double>(nearest) : std::nullopt;
    }
    if (const auto* xline = dynamic_cast<const Xline_*>(&entity))
        return distance_to_xline(*xline, p);
    return std::nullopt;
}

std::optional<double> entity_length(const DXF_Entity& entity)
{
    if (dynamic_cast<const Text_*>(&entity) || dynamic_cast<const Insert_*>(&entity))
        return std::nullopt;
    if (const auto* line = dynamic_cast<const Line_*>(&entity))
        return distance_2D(line->p1, line->p2);
    // As with distances, the arc is tested before the circle, or it would get the whole
    // circumference.
    if (const auto* arc = dynamic_cast<const Arc_*>(&entity))
        return arc->radius * arc_sweep(*arc);
    if (const auto* circle = dynamic_cast<const Circle_*>(&entity))
        return two_pi * circle->radius;
    if (const auto* polyline = dynamic_cast<const Polyline_*>(&entity))
        return polyline_length(*polyline);
    if (const auto* hatch = dynamic_cast<const Hatch_*>(&entity)) {
        double length = 0;
        // The modulo joins the last point of a loop to its first; a loop of one point adds zero.
        for (const Hatch_::Loop& loop : hatch->loops)
            for (std::size_t i = 0; i < loop.points.size(); ++i)
                length += distance_2D(loop.points[i], loop.points[(i + 1) % loop.points.size()]);
        return length;
    }
    return std::nullopt;
}

std::optional<double> entity_area(const DXF_Entity& entity)
{
    // An arc encloses nothing, and it must be turned away before the circle test, which would give
    // it the area of its full circle.
    if (dynamic_cast<const Arc_*>(&entity))
        return std::nullopt;
    if (const auto* circle = dynamic_cast<const Circle_*>(&entity))
        return std::numbers::pi * circle->radius * circle->radius;
    if (const auto* polyline = dynamic_cast<const Polyline_*>(&entity)) {
        // Picking ranks a shape without an area behind those with a finite one, so an open
        // polyline must not report zero here.
        if (!polyline->closed)
            return std::nullopt;
        return std::fabs(polyline_signed_area(*polyline));
    }
    if (const auto* hatch = dynamic_cast<const Hatch_*>(&entity))
        return hatch_area(*hatch);
    return std::nullopt;
}
