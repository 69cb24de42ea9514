// HATCH: boundary loops in the hatch's plane and the fill they bound.

#include "dxf_read/dxf_reader.h"
#include "dxf_read/extended/later_pairs.h"
#include "entities/entity.h"
#include "entities/hatch/hatch.h"
#include "geometry/bulge_arc.h"
#include "geometry/curve_points.h"
#include "geometry/ocs.h"
#include "geometry/spline_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

// Curved edges become chords within this part of the hatch's size.
constexpr double hatch_tolerance_part = 1.0 / 1000;
// More points than this in one loop are cut: a hatch stays drawable.
constexpr std::size_t max_loop_points = 100000;
constexpr std::size_t max_pattern_dashes = 64;
// All loops of one hatch together; later paths are left out.
constexpr std::size_t max_hatch_points = 1'000'000;
// Islands are sorted by nesting up to this many loops; more fill by parity.
constexpr std::size_t max_styled_loops = 2000;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// One pair of the hatch: its number when the code carries one, else its
// text when the hatch reads it (the pattern's and the gradient's names).
struct Hatch_pair {
    std::int32_t code = 0;
    double real = 0;
    std::string text;
};

// The codes whose values the hatch reads as numbers.
bool numeric_code(std::int32_t code)
{
    return (code >= 10 && code <= 99) || (code >= 450 && code <= 469) || code == 421;
}

bool text_code(std::int32_t code)
{
    return code == 2 || code == 470;
}

// Pairs of hatches up to this many stay allocated for the next hatch.
constexpr std::size_t max_kept_pairs = 1 << 16;

// The hatch's pairs, read once and then walked in order, since the same
// codes mean different things in different parts of the entity. A copy is
// a second place in the same pairs, which are borrowed.
class Hatch_pairs {
public:
    explicit Hatch_pairs(const std::vector<Hatch_pair>& pairs) : pairs_(&pairs) {}

    bool at_end() const { return at_ >= pairs_->size(); }
    std::int32_t code() const { return (*pairs_)[at_].code; }
    void next() { ++at_; }
    void back() { --at_; }
    double real() const { return (*pairs_)[at_].real; }
    std::int32_t integer() const
    {
        const double value = real();
        return std::isfinite(value) ? static_cast<std::int32_t>(std::clamp(value, -2e9, 2e9)) : 0;
    }
    const std::string& text() const { return (*pairs_)[at_].text; }

    // The value when the next pair has this code (then taken), else fallback.
    double take_or(std::int32_t wanted, double fallback)
    {
        if (at_end() || code() != wanted)
            return fallback;
        const double value = real();
        next();
        return value;
    }

private:
    const std::vector<Hatch_pair>* pairs_;
    std::size_t at_ = 0;
};

// The pairs of the hatch being read: one vector kept from hatch to hatch
// (per thread), as a drawing of many hatches would otherwise grow a new one
// for each; a very large one is given back once its hatch is read.
class Hatch_pair_buffer {
public:
    Hatch_pair_buffer() : pairs_(kept()) { pairs_.clear(); }
    ~Hatch_pair_buffer()
    {
        if (pairs_.capacity() > max_kept_pairs)
            std::vector<Hatch_pair>().swap(pairs_);
    }
    Hatch_pair_buffer(const Hatch_pair_buffer&) = delete;
    Hatch_pair_buffer& operator=(const Hatch_pair_buffer&) = delete;

    std::vector<Hatch_pair>& pairs() { return pairs_; }

private:
    static std::vector<Hatch_pair>& kept()
    {
        thread_local std::vector<Hatch_pair> pairs;
        return pairs;
    }

    std::vector<Hatch_pair>& pairs_;
};

Point3D plane_point(double x, double y)
{
    return make_point3D(x, y, 0);
}

// An arc or elliptic arc edge's points, from its stored angles (degrees;
// a clockwise edge stores them as 360 - angle).
void append_elliptic_edge(std::vector<Point3D>& loop, const Point3D& centre, const Point3D& major,
                          double ratio, double start, double end, bool counter_clockwise, double tolerance)
{
    if (!counter_clockwise) {
        start = 360 - start;
        end = 360 - end;
    }
    // Ellipse edges give angles; the curve wants its parameter.
    const auto parameter = [&](double degrees) {
        const double a = radians(degrees);
        return std::atan2(std::sin(a) / (ratio == 0 ? 1 : ratio), std::cos(a));
    };
    const Point3D minor = make_point3D(-major.y * ratio, major.x * ratio, 0);
    // The hatch's size comes from its vertices, which an arc's radius or an
    // ellipse's axis may dwarf: such an edge is as fine as any arc, no finer.
    tolerance =
        std::max(tolerance, std::max(vector_length(major), vector_length(minor)) * finest_arc_tolerance_part);
    double from = parameter(start);
    double to = parameter(end);
    const bool full = std::fabs(std::fmod(std::fabs(end - start), 360.0)) < 1e-9 && end != start;
    std::vector<Point3D> points;
    if (counter_clockwise) {
        if (full)
            to = from + 2 * std::numbers::pi;
        points = elliptical_arc_points(centre, major, minor, from, to, tolerance);
    } else {
        // Clockwise from `from` to `to` is counter-clockwise from `to` back.
        if (full)
            from = to + 2 * std::numbers::pi;
        points = elliptical_arc_points(centre, major, minor, to, from, tolerance);
        std::reverse(points.begin(), points.end());
    }
    loop.insert(loop.end(), points.begin(), points.end());
}

void append_spline_edge(Hatch_pairs& pairs, std::vector<Point3D>& loop, double tolerance)
{
    const int degree = static_cast<int>(std::clamp(pairs.take_or(94, 3), 1.0, 32.0));
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<Point3D> controls;
    std::vector<Point3D> fit_points;
    while (!pairs.at_end()) {
        const std::int32_t code = pairs.code();
        if (code == 72 || code == 92 || code == 75)
            break;
        // A 97 before fit points counts them; otherwise it is the path's
        // count of source objects, after the last edge.
        if (code == 97) {
            pairs.next();
            const bool fit_count = !pairs.at_end() && pairs.code() >= 11 && pairs.code() <= 13;
            if (!fit_count) {
                pairs.back();
                break;
            }
            continue;
        }
        if (code == 40)
            knots.push_back(pairs.real());
        else if (code == 42)
            weights.push_back(pairs.real());
        else if (code == 10)
            controls.push_back(plane_point(pairs.real(), 0));
        else if (code == 20 && !controls.empty())
            controls.back().y = pairs.real();
        else if (code == 11)
            fit_points.push_back(plane_point(pairs.real(), 0));
        else if (code == 21 && !fit_points.empty())
            fit_points.back().y = pairs.real();
        pairs.next();
    }
    std::vector<Point3D> points;
    if (!controls.empty()) {
        points = spline_points(degree, controls, std::move(knots), std::move(weights), tolerance);
    } else if (!fit_points.empty()) {
        int fit_degree = 1;
        std::vector<double> fit_knots;
        const std::vector<Point3D> fit_controls = spline_through_points(fit_points, fit_knots, fit_degree);
        points = spline_points(fit_degree, fit_controls, fit_knots, {}, tolerance);
    }
    loop.insert(loop.end(), points.begin(), points.end());
}

// One edge path: its edges' points, one after another.
// Edges need not come end to start, nor all one way round: each goes next
// to the one it meets, turned round when it meets it with its end.
constexpr std::size_t max_chained_edges = 4096;

bool meets(const Point3D& a, const Point3D& b, double tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

std::vector<Point3D> chained(std::vector<std::vector<Point3D>> edges, double tolerance)
{
    std::erase_if(edges, [](const std::vector<Point3D>& edge) { return edge.empty(); });
    std::vector<Point3D> loop;
    if (edges.empty())
        return loop;
    if (edges.size() > max_chained_edges) {
        for (const auto& edge : edges)
            loop.insert(loop.end(), edge.begin(), edge.end());
        return loop;
    }
    std::vector<bool> used(edges.size(), false);
    loop = edges[0];
    used[0] = true;
    for (std::size_t placed = 1; placed < edges.size(); ++placed) {
        std::size_t next = 0;
        bool reversed = false;
        bool found = false;
        for (std::size_t i = 0; i < edges.size() && !found; ++i) {
            if (used[i])
                continue;
            if (meets(edges[i].front(), loop.back(), tolerance)) {
                next = i;
                found = true;
            } else if (meets(edges[i].back(), loop.back(), tolerance)) {
                next = i;
                reversed = true;
                found = true;
            }
        }
        if (!found) // a gap: the first edge left, as it comes
            next = static_cast<std::size_t>(std::find(used.begin(), used.end(), false) - used.begin());
        used[next] = true;
        if (reversed)
            loop.insert(loop.end(), edges[next].rbegin(), edges[next].rend());
        else
            loop.insert(loop.end(), edges[next].begin(), edges[next].end());
    }
    return loop;
}

std::vector<Point3D> read_edge_path(Hatch_pairs& pairs, double tolerance)
{
    std::vector<std::vector<Point3D>> edges;
    std::size_t points = 0;
    const double edge_count = pairs.take_or(93, 0);
    for (double e = 0; e < edge_count && !pairs.at_end() && pairs.code() == 72; ++e) {
        std::vector<Point3D>& loop = edges.emplace_back();
        const int type = pairs.integer();
        pairs.next();
        if (type == 4) {
            append_spline_edge(pairs, loop, tolerance);
            continue;
        }
        const double x = pairs.take_or(10, 0);
        const double y = pairs.take_or(20, 0);
        if (type == 1) {
            const double x2 = pairs.take_or(11, 0);
            const double y2 = pairs.take_or(21, 0);
            loop.push_back(plane_point(x, y));
            loop.push_back(plane_point(x2, y2));
        } else if (type == 2) {
            const double radius = pairs.take_or(40, 0);
            const double start = pairs.take_or(50, 0);
            const double end = pairs.take_or(51, 360);
            const bool ccw = pairs.take_or(73, 1) != 0;
            append_elliptic_edge(loop, plane_point(x, y), plane_point(radius, 0), 1, start, end, ccw,
                                 tolerance);
        } else if (type == 3) {
            const double mx = pairs.take_or(11, 0);
            const double my = pairs.take_or(21, 0);
            const double ratio = pairs.take_or(40, 1);
            const double start = pairs.take_or(50, 0);
            const double end = pairs.take_or(51, 360);
            const bool ccw = pairs.take_or(73, 1) != 0;
            append_elliptic_edge(loop, plane_point(x, y), plane_point(mx, my), ratio, start, end, ccw,
                                 tolerance);
        }
        points += loop.size();
        if (points > max_loop_points)
            break;
    }
    return chained(std::move(edges), tolerance / 10);
}

std::vector<Point3D> read_polyline_path(Hatch_pairs& pairs, double tolerance)
{
    const bool has_bulges = pairs.take_or(72, 0) != 0;
    const bool closed = pairs.take_or(73, 1) != 0;
    (void)closed; // a boundary closes itself either way
    const double count = pairs.take_or(93, 0);
    std::vector<Point3D> vertices;
    std::vector<double> bulges;
    const auto expected = static_cast<std::size_t>(std::clamp(count, 0.0, double(max_loop_points)));
    vertices.reserve(expected);
    bulges.reserve(expected);
    for (double i = 0; i < count && !pairs.at_end() && pairs.code() == 10; ++i) {
        const double x = pairs.take_or(10, 0);
        const double y = pairs.take_or(20, 0);
        vertices.push_back(plane_point(x, y));
        bulges.push_back(has_bulges ? pairs.take_or(42, 0) : 0);
        if (vertices.size() > max_loop_points)
            break;
    }
    std::vector<Point3D> loop;
    if (vertices.empty())
        return loop;
    loop.reserve(vertices.size() + 1);
    loop.push_back(vertices[0]);
    for (std::size_t i = 0; i < vertices.size(); ++i)
        append_segment_points(loop, vertices[i], vertices[(i + 1) % vertices.size()], bulges[i], tolerance);
    loop.pop_back(); // the first vertex again
    return loop;
}

// Drops repeats of the previous point (edges meet end to start).
void drop_repeats(std::vector<Point3D>& loop)
{
    loop.erase(std::unique(loop.begin(), loop.end(), points_equal), loop.end());
    while (loop.size() > 1 && points_equal(loop.front(), loop.back()))
        loop.pop_back();
}

bool inside_loop(const std::vector<Point3D>& loop, const Point3D& p)
{
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Point3D& a = loop[i];
        const Point3D& b = loop[j];
        if (((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y)) &&
            p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Hatch style 1 fills only the outermost area (loops nested at most once),
// style 2 only the outer loops; style 0 takes every loop.
void apply_style(std::vector<Hatch_::Loop>& loops, int style)
{
    if ((style != 1 && style != 2) || loops.size() > max_styled_loops)
        return;
    const std::size_t deepest_kept = style == 1 ? 1 : 0;
    std::vector<std::size_t> depth(loops.size(), 0);
    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].points.empty())
            continue;
        for (std::size_t j = 0; j < loops.size(); ++j)
            if (j != i && loops[j].points.size() >= 3 && inside_loop(loops[j].points, loops[i].points[0]))
                ++depth[i];
    }
    for (std::size_t i = 0; i < loops.size(); ++i)
        loops[i].in_fill = depth[i] <= deepest_kept;
}

// The box of the vertices a hatch's 10 and 20 pairs give, one after
// another (a 10 starts a vertex at y 0, a 20 sets the last one's y), and
// the length of its diagonal.
class Vertex_box {
public:
    void start(double x)
    {
        take_pending();
        pending_ = plane_point(x, 0);
        has_pending_ = true;
    }
    void set_y(double y)
    {
        if (has_pending_)
            pending_.y = y;
    }
    double diagonal()
    {
        take_pending();
        return any_ ? std::hypot(high_.x - low_.x, high_.y - low_.y) : 0;
    }

private:
    void take_pending()
    {
        if (!has_pending_)
            return;
        if (!any_) {
            high_ = pending_;
            low_ = pending_;
            any_ = true;
        }
        max_bound(high_, pending_);
        min_bound(low_, pending_);
        has_pending_ = false;
    }

    Point3D pending_;
    Point3D high_;
    Point3D low_;
    bool has_pending_ = false;
    bool any_ = false;
};

// A true colour (group 421: 0x00RRGGBB) as a screen colour.
Screen_colour from_true_colour(std::int32_t rgb)
{
    const auto value = static_cast<std::uint32_t>(rgb);
    return ((value >> 16) & 0xFFu) | (value & 0xFF00u) | ((value & 0xFFu) << 16);
}

} // namespace

bool DXF_Reader::read_hatch()
{
    Later_common common;
    Hatch_pair_buffer buffer;
    std::vector<Hatch_pair>& body = buffer.pairs();
    const bool read = read_pairs_with([&](std::int32_t code) {
        if (common.take(*this, code))
            return;
        // Numbers are converted here, where a bad one can name its line.
        if (numeric_code(code))
            body.push_back({code, value_as_real(), {}});
        else if (text_code(code))
            body.push_back({code, 0, current_value()});
        else
            body.push_back({code, 0, {}});
    });
    if (!read)
        return false;
    const int index = layer_for_entity(common.layer);
    Hatch_pairs pairs(body);

    double elevation = 0;
    bool solid = false;
    std::string pattern_name;
    double path_count = 0;
    // The head: up to the number of paths.
    while (!pairs.at_end() && pairs.code() != 91) {
        if (pairs.code() == 30)
            elevation = pairs.real();
        else if (pairs.code() == 70)
            solid = (pairs.integer() & 1) != 0;
        else if (pairs.code() == 2)
            pattern_name = pairs.text();
        pairs.next();
    }
    path_count = pairs.take_or(91, 0);

    // The loops, first gathered in the hatch's plane.
    std::vector<std::vector<Point3D>> plane_loops;
    std::vector<Point3D> all_points;
    // The tolerance needs the size, which needs the points: a first rough
    // reading of the vertices gives it.
    double size = 0;
    {
        Hatch_pairs probe = pairs;
        Vertex_box box;
        for (; !probe.at_end() && probe.code() != 75; probe.next()) {
            if (probe.code() == 10)
                box.start(probe.real());
            else if (probe.code() == 20)
                box.set_y(probe.real());
        }
        size = box.diagonal();
    }
    const double tolerance = size > 0 && std::isfinite(size) ? size * hatch_tolerance_part : 1e-3;
    std::size_t total_points = 0;
    for (double p = 0; p < path_count && !pairs.at_end() && pairs.code() == 92; ++p) {
        const int type = pairs.integer();
        pairs.next();
        // Past the budget, paths are only walked: curves as coarse as can be.
        const double path_tolerance = total_points > max_hatch_points ? 1e300 : tolerance;
        std::vector<Point3D> loop = (type & 2) != 0 ? read_polyline_path(pairs, path_tolerance)
                                                    : read_edge_path(pairs, path_tolerance);
        // Source boundary handles follow each path.
        const double handles = pairs.take_or(97, 0);
        for (double h = 0; h < handles && !pairs.at_end() && pairs.code() == 330; ++h)
            pairs.next();
        drop_repeats(loop);
        if (loop.size() > max_loop_points)
            loop.resize(max_loop_points);
        total_points += loop.size();
        if (total_points > max_hatch_points)
            continue; // the pairs are still walked, to reach the fill
        plane_loops.push_back(std::move(loop));
    }

    // The tail: style, pattern lines, gradient.
    int style = 0;
    std::vector<Hatch_line_family> families;
    bool gradient = false;
    std::vector<Screen_colour> gradient_colours;
    double gradient_angle = 0;
    std::string gradient_name;
    while (!pairs.at_end()) {
        switch (pairs.code()) {
        case 75:
            style = pairs.integer();
            break;
        case 53: {
            Hatch_line_family family;
            const double angle = radians(pairs.real());
            pairs.next();
            family.along = make_point3D(std::cos(angle), std::sin(angle), 0);
            family.base.x = pairs.take_or(43, 0);
            family.base.y = pairs.take_or(44, 0);
            family.offset.x = pairs.take_or(45, 0);
            family.offset.y = pairs.take_or(46, 0);
            const double dashes = pairs.take_or(79, 0);
            for (double d = 0; d < dashes && !pairs.at_end() && pairs.code() == 49; ++d) {
                if (family.dashes.size() < max_pattern_dashes)
                    family.dashes.push_back(pairs.real());
                pairs.next();
            }
            families.push_back(std::move(family));
            continue;
        }
        case 450:
            gradient = pairs.integer() != 0;
            break;
        case 460:
            gradient_angle = pairs.real();
            break;
        case 470:
            gradient_name = pairs.text();
            break;
        case 463:
            // Each colour of the gradient starts with its position.
            gradient_colours.push_back(0);
            break;
        case 63:
            if (gradient_colours.empty())
                gradient_colours.push_back(0);
            gradient_colours.back() = screen_colour_of(pairs.integer());
            break;
        case 421:
            // A true colour stands for the colour number beside it.
            if (gradient_colours.empty())
                gradient_colours.push_back(0);
            gradient_colours.back() = from_true_colour(pairs.integer());
            break;
        default:
            break;
        }
        pairs.next();
    }

    // Into the world: the plane at its elevation along the extrusion.
    const Object_coordinates ocs(common.extrusion);
    std::vector<Hatch_::Loop> loops;
    for (std::vector<Point3D>& plane_loop : plane_loops) {
        for (Point3D& point : plane_loop)
            point = ocs.to_world(make_point3D(point.x, point.y, elevation));
        loops.push_back({std::move(plane_loop), true});
    }
    // Without a boundary there is nothing to fill: passed over, and said so.
    if (std::none_of(loops.begin(), loops.end(),
                     [](const Hatch_::Loop& loop) { return loop.points.size() >= 3; })) {
        report("HATCH");
        return true;
    }
    apply_style(loops, style);
    auto hatch = std::make_unique<Hatch_>(std::move(loops), common.colour);
    hatch->pattern_name = pattern_name;
    const auto world_vector = [&](const Point3D& v) {
        const Point3D origin = ocs.to_world(Point3D{});
        return subtract_points(ocs.to_world(v), origin);
    };
    if (gradient && !gradient_colours.empty()) {
        hatch->fill = Hatch_::Fill::gradient;
        hatch->pattern_name = gradient_name;
        hatch->gradient_from = gradient_colours[0];
        // One colour runs to its tint.
        hatch->gradient_to = gradient_colours.size() > 1 ? gradient_colours[1] : tinted(gradient_colours[0]);
        if (gradient_name.find("INV") != std::string::npos)
            std::swap(hatch->gradient_from, hatch->gradient_to);
        hatch->gradient_radial = gradient_name.find("SPHER") != std::string::npos;
        hatch->gradient_axis =
            world_vector(make_point3D(std::cos(gradient_angle), std::sin(gradient_angle), 0));
    } else if (!solid && pattern_name != "SOLID" && !families.empty()) {
        hatch->fill = Hatch_::Fill::pattern;
        double lines = 0;
        for (Hatch_line_family& family : families) {
            family.base = ocs.to_world(make_point3D(family.base.x, family.base.y, elevation));
            family.along = world_vector(family.along);
            family.offset = world_vector(family.offset);
        }
        hatch->pattern = std::move(families);
        const std::vector<std::vector<Point3D>> rings = hatch->fill_rings();
        for (const Hatch_line_family& family : hatch->pattern)
            lines += lines_across(rings, family);
        if (lines > static_cast<double>(Hatch_::max_pattern_segments) && !dense_hatch_reported_) {
            dense_hatch_reported_ = true;
            warn("Hatch patterns beyond " + std::to_string(Hatch_::max_pattern_segments) +
                 " lines drawn in part");
        }
    }
    file_entity(index, std::move(hatch));
    return true;
}
