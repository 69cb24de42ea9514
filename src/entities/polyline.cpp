/*
 * Keeps a polyline's vertices in the most compact of three layouts that gives every coordinate
 * back to the bit, and draws, measures, searches and writes it. Construction checks the count,
 * settles whether the polyline is closed, stores the vertices and then any bulges; the vertex
 * count and layout must stay fixed afterwards, because they give the size of the pooled block. A
 * bulge belongs to the segment that starts at its vertex, and only a polyline with at least one
 * real arc holds bulges, which selects the arc paths for drawing, extents and inside tests. The
 * 3DFACE at the end reuses all this with three or four corners.
 */
#include "entities/polyline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "entities/support/entity_pool.h"
#include "geometry/bulge_arc.h"
#include "geometry/curve_points.h"
#include "geometry/number_text.h"
#include "platform/errors.h"

namespace {

// Compared with squared distances, so a vertex 100000 units away or more is never the closest.
constexpr double far_away = 1e10;

// Runs before any base constructor, so a refused polyline never exists.
int checked_vertex_count(int n)
{
    // Draw fills draw_buffer without a check of its own and relies on this upper bound.
    if (n < 0 || n > Polyline_::max_vertices) {
        throw Exception("A polyline holds at most " + std::to_string(Polyline_::max_vertices) +
                        " vertices, not " + std::to_string(n));
    }
    return n;
}

// A face passes its count on with the closed flag set, so a repeated last corner is kept and the
// face still has three or four corners.
int checked_corner_count(int n)
{
    if (n != 3 && n != 4) {
        throw Exception("A 3DFACE has 3 or 4 corners, not " + std::to_string(n));
    }
    return n;
}

// Same z down to the bit, so that 0.0 and -0.0 (or two NaNs of different
// payloads) stay apart and every z is written back exactly as it was read.
bool same_z(const Point3D& a, const Point3D& b)
{
    return std::bit_cast<std::uint64_t>(a.z) == std::bit_cast<std::uint64_t>(b.z);
}

bool all_at_one_z(const Point3D* points, int n)
{
    return std::all_of(points, points + n, [&](const Point3D& p) { return same_z(p, points[0]); });
}

// The screen points of the polyline being drawn, one buffer for each thread
// that paints (pictures are painted in parts on several threads at once), so
// no drawing allocates.
thread_local Screen_point draw_buffer[Polyline_::max_vertices];
// The screen points of a polyline with arcs; its room is kept between draws.
thread_local std::vector<Screen_point> arc_draw_buffer;

// On screen an arc is drawn within half a pixel, with a bound on its points
// so that a vast arc far outside the view stays cheap.
constexpr double arc_pixel_tolerance = 0.5;
// Beyond this many steps an arc may stray further than the tolerance from its true curve.
constexpr int max_drawn_arc_steps = 1024;

// Counts the edges crossed to the right of p; an odd number means inside. For p (1, 1) in a square
// from 0 to 2, the edge at x = 2 flips the result and the edge at x = 0 does not.
bool even_odd_inside(const std::vector<Point3D>& points, const Point3D& p)
{
    bool inside = false;
    const std::size_t n = points.size();
    // With no points n - 1 wraps round, but the loop ends before j is used.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point3D& vi = points[i];
        const Point3D& vj = points[j];
        // Each edge takes in its lower end and not its upper one, so a vertex level with p is not
        // counted twice where the outline passes through it. A horizontal edge spans nothing,
        // which keeps the division below from a zero height.
        const bool spans_y = (vi.y <= p.y && p.y < vj.y) || (vj.y <= p.y && p.y < vi.y);
        if (spans_y && p.x < (vj.x - vi.x) * (p.y - vi.y) / (vj.y - vi.y) + vi.x) {
            inside = !inside;
        }
    }
    return inside;
}

} // namespace

Polyline_::Polyline_(int n, const Point3D* points, std::int32_t col, bool closed_flag)
    : numvertices_(checked_vertex_count(n))
{
    // A set flag keeps the points as given. Without it a last point equal to the first closes the
    // polyline and is dropped: five points that return to the start become four vertices. This
    // must come before store_vertices, which sizes its block by the final count.
    if (closed_flag) {
        closed = true;
    } else if (n >= 1 && points_equal(points[0], points[n - 1])) {
        closed = true;
        numvertices_ = n - 1;
    }
    store_vertices(points);
    setcolour(col);
}

Polyline_::Polyline_(int n, const Point3D* points, const double* bulges, std::int32_t col, bool closed_flag)
    : Polyline_(n, points, col, closed_flag)
{
    // The other constructor has finished by now, so numvertices_ may be one less than n and the
    // bulge of a dropped last point is ignored. If the allocation here throws, the destructor
    // still runs and releases the coordinates.
    if (bulges != nullptr) {
        store_bulges(bulges);
    }
}

void Polyline_::store_bulges(const double* bulges)
{
    const auto count = static_cast<std::size_t>(numvertices_);
    const auto arc = [](double b) { return b != 0 && std::isfinite(b); };
    // With no real arc bulges_ stays null, and the polyline is drawn and written as a straight
    // one.
    if (!std::any_of(bulges, bulges + count, arc)) {
        return;
    }
    bulges_ = std::make_unique<double[]>(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Bulges that are not finite become 0, a straight segment.
        bulges_[i] = arc(bulges[i]) ? bulges[i] : 0.0;
    }
}

namespace {

constexpr double int32_limit = 2147483647.0;

// c as a whole number of thousandths, when that number fits 32 bits and
// dividing it by 1000 gives c back to the bit (so -0.0, NaN and values with
// more decimals have none).
std::optional<std::int32_t> whole_thousandths(double c, double thousandths_per_unit)
{
    const double scaled = c * thousandths_per_unit;
    // Refuses NaN as well, and keeps the cast below within 32 bits, outside which its result would
    // be undefined.
    if (!(scaled > -int32_limit && scaled < int32_limit))
        return std::nullopt;
    // The nearest whole number; the check below decides.
    const auto thousandths = static_cast<std::int32_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    // With 1000 to the unit, 12.345 gives 12345 and divides back to the same bits, so it is
    // accepted. 0.0005 rounds to 1, which gives back 0.001, and is refused.
    if (std::bit_cast<std::uint64_t>(thousandths / thousandths_per_unit) != std::bit_cast<std::uint64_t>(c))
        return std::nullopt;
    return thousandths;
}

} // namespace

Polyline_::~Polyline_()
{
    // The size is worked out again from the vertex count and the layout, so both must still be
    // what they were when the block was taken.
    entity_pool::release(coordinates_, coordinate_count() * sizeof(double));
}

// Returns false at the first coordinate that does not fit; the slots are then partly filled and
// the caller gives them up.
bool Polyline_::fill_thousandths(double* slots, const Point3D* points) const
{
    const auto count = static_cast<std::size_t>(numvertices_);
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::int32_t> x = whole_thousandths(points[i].x, thousandths_per_unit);
        const std::optional<std::int32_t> y =
            x ? whole_thousandths(points[i].y, thousandths_per_unit) : std::nullopt;
        if (!y) {
            return false;
        }
        const std::int32_t xy[2] = {*x, *y};
        // Two 32-bit numbers share the room of one double. Copying the bytes avoids reaching a
        // double through an integer pointer.
        std::memcpy(slots + i, xy, sizeof xy);
    }
    // The z shared by all the vertices follows the last pair.
    slots[count] = points[0].z;
    return true;
}

// The number of doubles in the block. Ten vertices take 11 as thousandths, 21 flat (x and y each,
// one z) and 30 in full.
std::size_t Polyline_::coordinate_count() const
{
    const auto count = static_cast<std::size_t>(numvertices_);
    if (count == 0) {
        return 0;
    }
    switch (layout_) {
    case Vertex_layout::thousandths:
        return count + 1;
    case Vertex_layout::flat:
        return 2 * count + 1;
    case Vertex_layout::full:
        break;
    }
    return 3 * count;
}

void Polyline_::store_vertices(const Point3D* points)
{
    if (numvertices_ == 0) {
        return;
    }
    const auto count = static_cast<std::size_t>(numvertices_);
    // The size depends on layout_, so layout_ has to be set before each call.
    const auto take_slots = [this] {
        return static_cast<double*>(entity_pool::allocate(coordinate_count() * sizeof(double)));
    };
    if (!all_at_one_z(points, numvertices_)) {
        layout_ = Vertex_layout::full;
        coordinates_ = take_slots();
        for (std::size_t i = 0; i < count; ++i) {
            coordinates_[3 * i] = points[i].x;
            coordinates_[3 * i + 1] = points[i].y;
            coordinates_[3 * i + 2] = points[i].z;
        }
        return;
    }
    // The smallest layout is tried first, and coordinates_ is set only once every vertex has
    // fitted.
    layout_ = Vertex_layout::thousandths;
    double* slots = take_slots();
    if (fill_thousandths(slots, points)) {
        coordinates_ = slots;
        return;
    }
    // Released while layout_ still says thousandths; after the change the size would no longer
    // match the block.
    entity_pool::release(slots, coordinate_count() * sizeof(double));
    layout_ = Vertex_layout::flat;
    coordinates_ = take_slots();
    for (std::size_t i = 0; i < count; ++i) {
        coordinates_[2 * i] = points[i].x;
        coordinates_[2 * i + 1] = points[i].y;
    }
    coordinates_[2 * count] = points[0].z;
}

void Polyline_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    if (numvertices_ == 0) {
        return;
    }
    if (bulges_) {
        draw_with_arcs(canvas, map_fn);
        return;
    }
    for (int i = 0; i < numvertices_; ++i) {
        const Point3D v = vertex(i);
        draw_buffer[i] = map_fn(v.x, v.y);
    }
    if (closed) {
        canvas.polygon(draw_buffer, numvertices_);
    } else {
        canvas.polyline(draw_buffer, numvertices_);
    }
}

void Polyline_::draw_with_arcs(Canvas& canvas, coord_convert map_fn) const
{
    std::vector<Screen_point>& screen = arc_draw_buffer;
    screen.clear();
    const Point3D first = vertex(0);
    screen.push_back(map_fn(first.x, first.y));
    // A closed polyline has one more segment, from the last vertex back to the first.
    const int segments = closed ? numvertices_ : numvertices_ - 1;
    for (int i = 0; i < segments; ++i) {
        const int next = (i + 1) % numvertices_;
        const Point3D to = vertex(next);
        if (const std::optional<Bulge_arc> arc = bulge_arc(vertex(i), to, bulge(i))) {
            // The radius in pixels is measured by mapping the centre and a point one radius to its
            // right, so the number of steps follows the current zoom.
            const Screen_point c = map_fn(arc->center.x, arc->center.y);
            const Screen_point e = map_fn(arc->center.x + arc->radius, arc->center.y);
            const double pixels = std::hypot(double(e.X) - c.X, double(e.Y) - c.Y);
            const int steps =
                std::min(circle_steps(pixels, arc->sweep, arc_pixel_tolerance), max_drawn_arc_steps);
            // Only the points between the ends are added here. The ends come from the vertices
            // themselves, so neighbouring segments meet exactly.
            for (int k = 1; k < steps; ++k) {
                const Point3D p = arc->point_at(static_cast<double>(k) / steps);
                screen.push_back(map_fn(p.x, p.y));
            }
        }
        // The closing segment ends at vertex 0, which is already first in the buffer.
        if (next != 0) {
            screen.push_back(map_fn(to.x, to.y));
        }
    }
    const int count = static_cast<int>(screen.size());
    if (closed) {
        canvas.polygon(screen.data(), count);
    } else {
        canvas.polyline(screen.data(), count);
    }
}

// The outline as straight pieces, with arcs split to the tolerance in world units. The first
// vertex is added once at the start, then each segment adds its points up to its end.
std::vector<Point3D> Polyline_::outline_points(double tolerance) const
{
    std::vector<Point3D> points;
    if (numvertices_ == 0) {
        return points;
    }
    points.push_back(vertex(0));
    const int segments = closed ? numvertices_ : numvertices_ - 1;
    for (int i = 0; i < segments; ++i) {
        append_segment_points(points, vertex(i), vertex((i + 1) % numvertices_), bulge(i), tolerance);
    }
    if (closed && points.size() > 1) {
        points.pop_back(); // vertex 0 again
    }
    return points;
}

void Polyline_::DrawVertices(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    for (int i = 0; i < numvertices_; ++i) {
        const Point3D v = vertex(i);
        draw_cross(canvas, map_fn(v.x, v.y));
    }
}

int Polyline_::count_points() const
{
    return numvertices_;
}

int Polyline_::count_lines() const
{
    return numvertices_;
}

void Polyline_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    DXF_Entity::write_to_DXF(file, layer_name);
    // Flag 8 marks a 3D polyline, whose bulges readers ignore: a polyline
    // with arcs is written as a 2D one.
    if (bulges_) {
        write_pair(file, 70, closed ? 1 : 0);
    } else {
        // Bit 1 marks a closed polyline, so 9 is closed and 3D, 8 open and 3D.
        write_pair(file, 70, closed ? 9 : 8);
    }
    for (int i = 0; i < numvertices_; ++i) {
        const Point3D v = vertex(i);
        write_pair(file, 0, "VERTEX");
        write_pair(file, 10, v.x);
        write_pair(file, 20, v.y);
        write_pair(file, 30, v.z);
        // A missing bulge reads as 0, so straight segments need no pair.
        if (bulge(i) != 0) {
            write_pair(file, 42, bulge(i));
        }
    }
    write_pair(file, 0, "SEQEND");
}

std::string Polyline_::details() const
{
    std::string text(class_name());
    if (closed) {
        text += "\r\nClosed\r\nArea ";
        text += float_to_str(area2d());
    } else {
        text += "\r\nOpen";
    }
    for (int i = 0; i < numvertices_; ++i) {
        text += "\r\n";
        text += point_to_str(vertex(i));
    }
    return text;
}

void Polyline_::max_min_extents(Point3D& emax, Point3D& emin) const
{
    for (int i = 0; i < numvertices_; ++i) {
        const Point3D v = vertex(i);
        max_bound(emax, v);
        min_bound(emin, v);
    }
    if (!bulges_) {
        return;
    }
    // An arc reaches past its ends where it crosses an axis direction.
    const int segments = closed ? numvertices_ : numvertices_ - 1;
    for (int i = 0; i < segments; ++i) {
        const std::optional<Bulge_arc> arc = bulge_arc(vertex(i), vertex((i + 1) % numvertices_), bulge(i));
        if (!arc) {
            continue;
        }
        // A half circle turning counter-clockwise from (1, 0) to (-1, 0) also reaches (0, 1),
        // which neither end shows. Each of the four axis directions within the sweep adds such a
        // point, at the z of the segment's first vertex.
        for (int quarter = 0; quarter < 4; ++quarter) {
            const double angle = quarter * std::numbers::pi / 2;
            if (arc->sweeps_angle(angle)) {
                const Point3D p = make_point3D(arc->center.x + arc->radius * std::cos(angle),
                                               arc->center.y + arc->radius * std::sin(angle), vertex(i).z);
                max_bound(emax, p);
                min_bound(emin, p);
            }
        }
    }
}

double Polyline_::closest_vertex_square_distance_2D(const Point3D& p) const
{
    // Also the answer when there are no vertices or all lie further away.
    double best = far_away;
    for (int i = 0; i < numvertices_; ++i) {
        best = geometry::fmin(best, square_distance_2D(vertex(i), p));
    }
    return best;
}

void Polyline_::closest_vertex(const Point3D& p, Point3D& out) const
{
    double best = far_away;
    for (int i = 0; i < numvertices_; ++i) {
        const double d = square_distance_2D(vertex(i), p);
        // The strict comparison keeps the first of several equally near vertices, and leaves out
        // unchanged when none is nearer than the limit.
        if (d < best) {
            out = vertex(i);
            best = d;
        }
    }
}

// Signed area between the straight edges: positive when the vertices run counter-clockwise,
// negative when clockwise. The unit square from (0, 0) through (1, 0) sums to 2 and gives 1.
double Polyline_::area2d() const
{
    if (!closed) {
        return 0;
    }
    double sum = 0;
    for (int i = 0; i < numvertices_; ++i) {
        const Point3D a = vertex(i);
        const Point3D b = vertex((i + 1) % numvertices_);
        sum += a.x * b.y - a.y * b.x;
    }
    return sum * 0.5;
}

bool Polyline_::is_point_inside_object2D(const Point3D& p) const
{
    // Without vertices the loop below would start from index -1.
    if (!closed || numvertices_ == 0) {
        return false;
    }
    if (bulges_) {
        return inside_with_arcs(p);
    }
    bool inside = false;
    // The same crossing count as even_odd_inside, run on the stored vertices so that no list of
    // points has to be built.
    for (int i = 0, j = numvertices_ - 1; i < numvertices_; j = i++) {
        const Point3D vi = vertex(i);
        const Point3D vj = vertex(j);
        const bool spans_y = (vi.y <= p.y && p.y < vj.y) || (vj.y <= p.y && p.y < vi.y);
        if (spans_y && p.x < (vj.x - vi.x) * (p.y - vi.y) / (vj.y - vi.y) + vi.x) {
            inside = !inside;
        }
    }
    return inside;
}

bool Polyline_::inside_with_arcs(const Point3D& p) const
{
    // max_min_extents only widens the box it is given, so the box starts at a vertex.
    Point3D emax = vertex(0);
    Point3D emin = vertex(0);
    max_min_extents(emax, emin);
    const double size = std::hypot(emax.x - emin.x, emax.y - emin.y);
    // The tolerance follows the size of the polyline: a box with a diagonal of 1000 units has its
    // arcs split to within 0.01.
    return even_odd_inside(outline_points(size / 100000), p);
}

void Polyline_::set_attrib(int i, double value)
{
    if (i < 0 || i >= max_attribs) {
        return;
    }
    // Room for attributes is taken only when the first one is set, so polylines without any stay
    // small.
    if (!attribs_) {
        attribs_ = std::make_unique<Attrib_values>();
    }
    // The count is the highest index set plus one: setting only index 2 makes it 3.
    attribs_->count = std::max(attribs_->count, i + 1);
    attribs_->values[static_cast<std::size_t>(i)] = value;
}

void Polyline_::copy_attribs(Polyline_& dest) const
{
    // With nothing to copy, a destination that has no attribute block is not given one.
    if (!attribs_) {
        if (dest.attribs_) {
            dest.attribs_->count = 0;
        }
        return;
    }
    if (!dest.attribs_) {
        dest.attribs_ = std::make_unique<Attrib_values>();
    }
    dest.attribs_->count = attribs_->count;
    std::copy_n(attribs_->values.begin(), attribs_->count, dest.attribs_->values.begin());
}

double Polyline_::attrib(int i) const
{
    // An index out of range, or a polyline without attributes, reads as 0, so callers need not
    // check first.
    if (!attribs_ || i < 0 || i >= max_attribs) {
        return 0;
    }
    return attribs_->values[static_cast<std::size_t>(i)];
}

// Face3D_

Face3D_::Face3D_(int n, const Point3D* points, std::int32_t col)
    : Polyline_(checked_corner_count(n), points, col, true)
{
}

std::string Face3D_::proper_name() const
{
    return "3DFACE";
}

// Writes the whole entity itself, since a face has its corners in its own pairs and no VERTEX
// records.
void Face3D_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    write_pair(file, 0, "3DFACE");
    write_layer_pair(file, layer_name);
    write_pair(file, 62, colinx);
    for (int i = 0; i < numvertices(); ++i) {
        const Point3D v = vertex(i);
        // The corner number is added to the code: the second corner goes to 11, 21 and 31.
        write_pair(file, 10 + i, v.x);
        write_pair(file, 20 + i, v.y);
        write_pair(file, 30 + i, v.z);
    }
    // The format describes a triangle by four corners with the last two equal, so the third is
    // written again as the fourth.
    if (numvertices() == 3) {
        const Point3D third = vertex(2);
        write_pair(file, 13, third.x);
        write_pair(file, 23, third.y);
        write_pair(file, 33, third.z);
    }
    // A missing flag pair means that all edges are visible.
    if (hidden_edges != 0)
        write_pair(file, 70, static_cast<int>(hidden_edges));
}
