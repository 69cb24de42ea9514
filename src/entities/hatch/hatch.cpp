/*
 * Draws, measures, lists and saves areas bounded by loops of points. Drawing branches on the fill:
 * a solid goes to the canvas as screen rings, a pattern is first cut into segments in screen
 * coordinates, and a gradient takes its axis or radius from the rings' screen box. Filling uses
 * loops marked in_fill with three or more points, while extents, counts and vertex searches take
 * in all loops. Saving breaks the hatch into polylines, lines and points, which write themselves.
 * The scratch buffers are kept per thread and overwritten by the next paint.
 */
#include "entities/hatch/hatch.h"

#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "geometry/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

// One setting for all hatches, read when each is written, so it has to be chosen before saving
// starts. The value none drops hatches from the output, outline keeps their loops, and lines adds
// the pattern's pieces.
Hatch_output Hatch_::output = Hatch_output::outline;

namespace {

// World to screen as doubles: the canvas's mapping is a scale and a move,
// so three points far apart give it within a pixel.
struct Screen_mapping {
    // Where world (0, 0) lands; the two steps are the pixels moved per world unit along x and y.
    Point3D origin;
    Point3D x_step;
    Point3D y_step;

    // For directions and offsets, which must not pick up the origin; positions go through point.
    Point3D vector(const Point3D& v) const
    {
        return make_point3D(x_step.x * v.x + y_step.x * v.y, x_step.y * v.x + y_step.y * v.y, 0);
    }
    Point3D point(const Point3D& p) const
    {
        const Point3D v = vector(p);
        return make_point3D(origin.x + v.x, origin.y + v.y, 0);
    }
};

// size must be positive, as it divides. Probing across the whole size spreads the rounding of
// whole pixels over the hatch. With low (100, 0), size 50 and probes at (10, 200), (110, 200) and
// (10, 100), the steps are (2, 0) and (0, -2) and the origin is (-190, 200); world (125, 0) then
// maps to (60, 200).
Screen_mapping screen_mapping(coord_convert map_fn, const Point3D& low, double size)
{
    const Screen_point o = map_fn(low.x, low.y);
    const Screen_point ex = map_fn(low.x + size, low.y);
    const Screen_point ey = map_fn(low.x, low.y + size);
    Screen_mapping m;
    m.x_step = make_point3D((double(ex.X) - o.X) / size, (double(ex.Y) - o.Y) / size, 0);
    m.y_step = make_point3D((double(ey.X) - o.X) / size, (double(ey.Y) - o.Y) / size, 0);
    const Point3D moved = m.vector(low);
    m.origin = make_point3D(o.X - moved.x, o.Y - moved.y, 0);
    return m;
}

// Clamped before rounding, because neither lround nor the narrowing gives a usable result for
// values outside the integer range.
Screen_point to_screen_point(const Point3D& p)
{
    constexpr double limit = std::numeric_limits<std::int32_t>::max();
    return {static_cast<std::int32_t>(std::lround(std::clamp(p.x, -limit, limit))),
            static_cast<std::int32_t>(std::lround(std::clamp(p.y, -limit, limit)))};
}

// Even-odd rule: each edge crossed to the right of p flips the answer. For a square 0 to 10 with a
// hole 4 to 6, the point (5, 5) crosses x = 6 and x = 10, flips twice and is outside.
bool inside_rings(const std::vector<std::vector<Point3D>>& rings, const Point3D& p)
{
    bool inside = false;
    // j starts at the last point, which supplies the closing edge. For an empty ring it wraps
    // round, but the loop body does not run.
    for (const auto& ring : rings)
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const Point3D& a = ring[i];
            const Point3D& b = ring[j];
            // Half-open in y, so a vertex shared by two edges is not counted twice on the way
            // through, and a horizontal edge fails the test before its zero height could divide.
            if (((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y)) &&
                p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    return inside;
}

// Screen rings of a paint, reused.
struct Ring_buffer {
    // The rings lie end to end; sizes gives the length of each, and together they add up to
    // points.size().
    std::vector<Screen_point> points;
    std::vector<int> sizes;
};

// The result refers to this thread's one buffer, so use it before the next call on the same
// thread. It is empty when no loop qualifies.
Ring_buffer& mapped_rings(const std::vector<Hatch_::Loop>& loops, coord_convert map_fn)
{
    // One per thread: tiles of a picture paint on several at once.
    thread_local Ring_buffer buffer;
    buffer.points.clear();
    buffer.sizes.clear();
    for (const Hatch_::Loop& loop : loops) {
        if (!loop.in_fill || loop.points.size() < 3)
            continue;
        for (const Point3D& p : loop.points)
            buffer.points.push_back(map_fn(p.x, p.y));
        buffer.sizes.push_back(static_cast<int>(loop.points.size()));
    }
    return buffer;
}

void write_loop(Text_output& file, std::string_view layer_name, const std::vector<Point3D>& points,
                std::int32_t colour)
{
    // A single point has no edge to write.
    if (points.size() < 2)
        return;
    if (points.size() <= static_cast<std::size_t>(Polyline_::max_vertices)) {
        Polyline_(static_cast<int>(points.size()), points.data(), colour, true)
            .write_to_DXF(file, layer_name);
        return;
    }
    // Longer loops go as open pieces that meet, the last one closing the loop.
    std::vector<Point3D> closed(points);
    closed.push_back(points.front());
    // One less than the limit, so each piece starts on the vertex where the previous one ended. If
    // the limit were 4, a loop of 6 points, 7 once closed, would give pieces 0-3 and 3-6; the loop
    // condition then stops before a piece of one point.
    const std::size_t step = Polyline_::max_vertices - 1;
    for (std::size_t first = 0; first + 1 < closed.size(); first += step) {
        const std::size_t count = std::min<std::size_t>(Polyline_::max_vertices, closed.size() - first);
        Polyline_(static_cast<int>(count), closed.data() + first, colour, false)
            .write_to_DXF(file, layer_name);
    }
}

// The pattern's pieces in their order: runs of segments in one call, a dot
// as a pixel of `colour` (the pen's, as the lines are drawn).
void draw_segments(Canvas& canvas, const std::vector<Pattern_segment>& segments, Screen_colour colour)
{
    thread_local std::vector<Screen_point> ends;
    ends.clear();
    // ends holds two points per segment, hence the halved count.
    const auto flush = [&] {
        if (!ends.empty())
            canvas.segments(ends.data(), static_cast<int>(ends.size() / 2));
        ends.clear();
    };
    for (const Pattern_segment& segment : segments) {
        const Screen_point from = to_screen_point(segment.from);
        const Screen_point to = to_screen_point(segment.to);
        // Compared after rounding, so a short dash becomes a dot as well: ends at 10.2 and 10.4
        // both round to 10. Lines collected so far go out first, or the dot would be painted
        // before them.
        if (from == to) {
            flush();
            canvas.set_pixel(from, colour);
            continue;
        }
        ends.push_back(from);
        ends.push_back(to);
    }
    flush();
}

} // namespace

// Moves each colour byte halfway to 255, rounding down: 0 becomes 127, 128 becomes 191 and 255
// stays. 0xFF0000 gives 0xFF7F7F.
Screen_colour tinted(Screen_colour colour)
{
    Screen_colour result = 0;
    for (const int shift : {0, 8, 16})
        result |= ((((colour >> shift) & 0xFFu) + 0xFFu) / 2) << shift;
    return result;
}

Hatch_::Hatch_(std::vector<Loop> boundary, std::int32_t col) : loops(std::move(boundary))
{
    setcolour(col);
}

// Copies in world coordinates. The filter must match the ones in mapped_rings and draw_pattern, or
// hit tests and saved patterns would cover another area than the one drawn.
std::vector<std::vector<Point3D>> Hatch_::fill_rings() const
{
    std::vector<std::vector<Point3D>> rings;
    for (const Loop& loop : loops)
        if (loop.in_fill && loop.points.size() >= 3)
            rings.push_back(loop.points);
    return rings;
}

void Hatch_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    switch (fill) {
    case Fill::solid: {
        const Ring_buffer& rings = mapped_rings(loops, map_fn);
        canvas.fill_rings(rings.points.data(), rings.sizes.data(), static_cast<int>(rings.sizes.size()),
                          canvas.shown_colour(colour));
        break;
    }
    case Fill::pattern:
        draw_pattern(canvas, map_fn);
        break;
    case Fill::gradient:
        draw_gradient(canvas, map_fn);
        break;
    }
}

// Moves rings and line families to the screen before cutting the lines, so that the clipping
// window and the spacing and dash tests are all in pixels and follow the zoom.
void Hatch_::draw_pattern(Canvas& canvas, coord_convert map_fn) const
{
    Point3D high{-1e308, -1e308, 0};
    Point3D low{1e308, 1e308, 0};
    max_min_extents(high, low);
    const double size = std::max(high.x - low.x, high.y - low.y);
    // A hatch without points leaves the box inverted and size negative. Writing the test as a
    // negation also stops NaN.
    if (!(size > 0) || !std::isfinite(size))
        return;
    const Screen_mapping mapping = screen_mapping(map_fn, low, size);
    // The fill's rings and the pattern on the screen, kept from hatch to
    // hatch (one set per thread: tiles paint on several at once).
    thread_local std::vector<std::vector<Point3D>> rings;
    thread_local std::vector<Hatch_line_family> families;
    Plane_box window{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    std::size_t ring_count = 0;
    for (const Loop& loop : loops) {
        if (!loop.in_fill || loop.points.size() < 3)
            continue;
        // Rings from earlier hatches are refilled in place to keep their memory; ring_count tells
        // how many belong to this one, and the resize below drops the rest, which would otherwise
        // be filled too.
        if (ring_count == rings.size())
            rings.emplace_back();
        std::vector<Point3D>& ring = rings[ring_count++];
        ring.clear();
        for (const Point3D& point : loop.points) {
            const Point3D p = mapping.point(point);
            ring.push_back(p);
            window.left = std::min(window.left, p.x);
            window.bottom = std::min(window.bottom, p.y);
            window.right = std::max(window.right, p.x);
            window.top = std::max(window.top, p.y);
        }
    }
    rings.resize(ring_count);
    if (const std::optional<Pixel_area> area = canvas.visible_area())
        window = {std::max(window.left, area->left - 1.0), std::max(window.bottom, area->top - 1.0),
                  std::min(window.right, area->right + 1.0), std::min(window.top, area->bottom + 1.0)};
    // Clipping inverts the window when the hatch lies outside the visible area, and without a ring
    // to fill it is still inverted from its start values.
    if (!(window.right >= window.left && window.top >= window.bottom))
        return;
    families.resize(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const Hatch_line_family& family = pattern[i];
        Hatch_line_family& on_screen = families[i];
        on_screen.base = mapping.point(family.base);
        on_screen.along = mapping.vector(family.along);
        on_screen.offset = mapping.vector(family.offset);
        // Dashes stay unscaled: they count in lengths of along, which has already been taken to
        // the screen.
        on_screen.dashes.assign(family.dashes.begin(), family.dashes.end());
        // Lines closer than a pixel would paint the area anyway.
        if (family_spacing(on_screen) < 1.0) {
            // One family this dense turns the whole hatch into a single tint, and the other
            // families are not drawn.
            const Ring_buffer& screen = mapped_rings(loops, map_fn);
            canvas.fill_rings(screen.points.data(), screen.sizes.data(),
                              static_cast<int>(screen.sizes.size()), tinted(canvas.shown_colour(colour)));
            return;
        }
        // Dashes too small to see draw as a continuous line.
        double period = 0;
        // Gaps are negative in DXF patterns, so magnitudes are summed. Dashes 0.5 and -0.25 with
        // along 2 pixels long repeat every 1.5 pixels, below the limit of 2, and become a solid
        // line.
        for (const double dash : on_screen.dashes)
            period += std::fabs(dash);
        if (period * std::hypot(on_screen.along.x, on_screen.along.y) < 2.0)
            on_screen.dashes.clear();
    }
    thread_local std::vector<Pattern_segment> segments;
    segments.clear();
    // The limit is shared, as all families add to the same list. When one returns false the later
    // ones are skipped, and what has been collected is still drawn.
    for (const Hatch_line_family& family : families)
        if (!pattern_segments(rings, family, window, max_pattern_segments, segments))
            break;
    draw_segments(canvas, segments, canvas.shown_colour(colour));
}

void Hatch_::draw_gradient(Canvas& canvas, coord_convert map_fn) const
{
    const Ring_buffer& rings = mapped_rings(loops, map_fn);
    if (rings.points.empty())
        return;
    Point3D high{-1e308, -1e308, 0};
    Point3D low{1e308, 1e308, 0};
    for (const Screen_point& p : rings.points) {
        max_bound(high, make_point3D(p.X, p.Y, 0));
        min_bound(low, make_point3D(p.X, p.Y, 0));
    }
    const Point3D centre = make_point3D((high.x + low.x) / 2, (high.y + low.y) / 2, 0);
    // Starts at the centre of the box, which a radial gradient keeps; the linear branch replaces
    // it.
    Canvas::Gradient gradient{to_screen_point(centre), {}, gradient_from, gradient_to, gradient_radial};
    if (gradient_radial) {
        // The end lies half a diagonal from the centre, so the circle reaches the corners of the
        // box: 30 by 40 pixels gives a radius of 25.
        gradient.end = to_screen_point(
            make_point3D(centre.x + std::hypot(high.x - low.x, high.y - low.y) / 2, centre.y, 0));
    } else {
        // The axis on the screen (y down), and how far the fill reaches along it.
        const Screen_point o = map_fn(0, 0);
        // Subtracting the mapped origin leaves the direction alone, with any flip of y included.
        const Screen_point a = map_fn(gradient_axis.x, gradient_axis.y);
        double ax = double(a.X) - o.X;
        double ay = double(a.Y) - o.Y;
        const double length = std::hypot(ax, ay);
        // An axis that maps to less than a pixel has no direction to normalise; the gradient then
        // runs left to right.
        if (!(length > 0)) {
            ax = 1;
            ay = 0;
        } else {
            ax /= length;
            ay /= length;
        }
        double reach_low = std::numeric_limits<double>::infinity();
        double reach_high = -reach_low;
        for (const Screen_point& p : rings.points) {
            // The axis has unit length, so this is the signed distance in pixels from the centre.
            // A box 100 by 50 at the origin with axis (1, 0) reaches from -50 to 50, which puts
            // the ends at (0, 25) and (100, 25).
            const double along = (p.X - centre.x) * ax + (p.Y - centre.y) * ay;
            reach_low = std::min(reach_low, along);
            reach_high = std::max(reach_high, along);
        }
        gradient.start =
            to_screen_point(make_point3D(centre.x + ax * reach_low, centre.y + ay * reach_low, 0));
        gradient.end =
            to_screen_point(make_point3D(centre.x + ax * reach_high, centre.y + ay * reach_high, 0));
    }
    canvas.fill_rings_with_gradient(rings.points.data(), rings.sizes.data(),
                                    static_cast<int>(rings.sizes.size()), gradient);
}

void Hatch_::DrawVertices(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    for (const Loop& loop : loops)
        for (const Point3D& p : loop.points)
            draw_cross(canvas, map_fn(p.x, p.y));
}

int Hatch_::count_points() const
{
    std::size_t count = 0;
    for (const Loop& loop : loops)
        count += loop.points.size();
    return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}

int Hatch_::count_lines() const
{
    // A closed loop has as many edges as points: four points, four lines.
    return count_points();
}

void Hatch_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    if (output == Hatch_output::none)
        return;
    for (const Loop& loop : loops)
        write_loop(file, layer_name, loop.points, colinx);
    // Solid and gradient fills are saved as their outlines whatever the setting.
    if (output != Hatch_output::lines || fill != Fill::pattern)
        return;
    Point3D high{-1e308, -1e308, 0};
    Point3D low{1e308, 1e308, 0};
    max_min_extents(high, low);
    // In world units and without the visible area, so what is saved does not depend on the view;
    // max_pattern_segments still bounds it.
    const Plane_box window{low.x, low.y, high.x, high.y};
    const std::vector<std::vector<Point3D>> rings = fill_rings();
    std::vector<Pattern_segment> segments;
    for (const Hatch_line_family& family : pattern)
        if (!pattern_segments(rings, family, window, max_pattern_segments, segments))
            break;
    // The pattern lies in the plane of the loops.
    const double z = rings.empty() || rings[0].empty() ? 0 : rings[0][0].z;
    for (Pattern_segment& segment : segments) {
        segment.from.z = z;
        segment.to.z = z;
        // Both ends have the same z by now, so x and y decide. A piece without length is a dot of
        // the pattern and is saved as a point.
        if (points_equal(segment.from, segment.to))
            Point_(segment.from, colinx).write_to_DXF(file, layer_name);
        else
            Line_(segment.from, segment.to, colinx).write_to_DXF(file, layer_name);
    }
}

std::string Hatch_::details() const
{
    std::string text(class_name());
    switch (fill) {
    case Fill::solid:
        text += "\r\nSolid fill";
        break;
    case Fill::pattern:
        text += "\r\nPattern " + pattern_name;
        break;
    case Fill::gradient:
        text += "\r\nGradient " + pattern_name;
        break;
    }
    text += "\r\nLoops " + std::to_string(loops.size());
    // As many points as a polyline can list; a larger hatch lists its first.
    std::size_t listed = 0;
    for (const Loop& loop : loops) {
        text += "\r\nLoop of " + std::to_string(loop.points.size()) + (loop.in_fill ? "" : " (not filled)");
        for (const Point3D& p : loop.points) {
            // listed runs on across loops. The first point beyond the limit ends the text with
            // "...", and later loops are not named either.
            if (listed++ == static_cast<std::size_t>(Polyline_::max_vertices)) {
                text += "\r\n...";
                return text;
            }
            text += "\r\n" + point_to_str(p);
        }
    }
    return text;
}

// Unfilled loops widen the box as well; a hatch without points leaves it as it was.
void Hatch_::max_min_extents(Point3D& emax, Point3D& emin) const
{
    for (const Loop& loop : loops)
        for (const Point3D& p : loop.points) {
            max_bound(emax, p);
            min_bound(emin, p);
        }
}

double Hatch_::closest_vertex_square_distance_2D(const Point3D& p) const
{
    // Also the upper limit of the answer: with no vertex within 100000 units (1e10 squared), the
    // result is 1e10. closest_vertex starts from the same value so that the two agree.
    double best = 1e10;
    for (const Loop& loop : loops)
        for (const Point3D& v : loop.points)
            best = geometry::fmin(square_distance_2D(v, p), best);
    return best;
}

void Hatch_::closest_vertex(const Point3D& p, Point3D& out) const
{
    double best = 1e10;
    for (const Loop& loop : loops)
        for (const Point3D& v : loop.points) {
            const double d = square_distance_2D(v, p);
            // Of equally near vertices the first is kept. If none is nearer than the starting
            // limit, out keeps what the caller put there.
            if (d < best) {
                best = d;
                out = v;
            }
        }
}

// Holes count as outside and z is ignored. The rings are copied on each call, so the cost grows
// with the number of points.
bool Hatch_::is_point_inside_object2D(const Point3D& p) const
{
    return inside_rings(fill_rings(), p);
}
