/*
 * Builds a new entity that shows a given one under an affine placement, leaving the source as it
 * was and handing ownership of the result to the caller. transformed_copy picks a copy function by
 * the entity's exact class. Where circles or arcs are involved, a Circle_image holds what the
 * placement makes of a circle, and its is_circle test decides between keeping the arcs and falling
 * back to chords in a plain Polyline_. The radius and direction of turn read from that image count
 * only once is_circle has held.
 */
#include "entities/support/transformed_copy.h"

#include "entities/hatch/hatch.h"
#include "entities/insert.h"
#include "entities/later/raster_image.h"
#include "entities/later/wide_polyline.h"
#include "entities/later/wipeout.h"
#include "entities/later/xline.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "geometry/bulge_arc.h"
#include "geometry/curve_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <typeinfo>
#include <vector>

namespace {

constexpr double degrees_per_radian = 180.0 / std::numbers::pi;
// A curve turned into a polyline stays within this share of its size.
constexpr double curve_tolerance_share = 1.0 / 1000.0;

// The images of the circle's x and y radii, as the drawing shows them (in
// the x-y plane).
struct Circle_image {
    // The radii are offsets from the centre, not points: a circle of radius 2 at (5, 5, 0),
    // stretched to double in x, gives the centre (10, 5, 0), x_radius (4, 0, 0) and y_radius (0,
    // 2, 0).
    Point3D centre;
    Point3D x_radius;
    Point3D y_radius;

    // Still a circle in the x-y plane: both radii of one length, at right
    // angles, and no tilt out of the plane.
    bool is_circle() const
    {
        // Squared lengths are compared against a limit that grows with them. For radii (4, 0) and
        // (0, 2), a2 is 16 and b2 is 4; the difference of 12 is far above the limit of 1.6e-8, so
        // the image is an ellipse. With a zero radius both sides are 0, and <= still accepts it as
        // a circle. The z tests allow no rounding at all.
        const double a2 = x_radius.x * x_radius.x + x_radius.y * x_radius.y;
        const double b2 = y_radius.x * y_radius.x + y_radius.y * y_radius.y;
        const double dot = x_radius.x * y_radius.x + x_radius.y * y_radius.y;
        const double limit = 1e-9 * std::max(a2, b2);
        return std::fabs(a2 - b2) <= limit && std::fabs(dot) <= limit && x_radius.z == 0 && y_radius.z == 0;
    }
    // A mirror image runs the other way round.
    bool mirrored() const { return x_radius.x * y_radius.y - x_radius.y * y_radius.x < 0; }
    // Reads x_radius alone and ignores z, so it stands for the whole image only when is_circle
    // holds.
    double radius() const { return std::hypot(x_radius.x, x_radius.y); }
    // The longer radius with z counted, so that a tilted ellipse gets its tolerance from its true
    // size.
    double size() const { return std::max(vector_length(x_radius), vector_length(y_radius)); }
};

// Serves arcs too, since an Arc_ is a Circle_: the radii are those at 0 and 90 degrees, whichever
// part the arc covers.
Circle_image image_of_circle(const Circle_& circle, const Affine_transform& placement)
{
    return {placement.apply(circle.p1), placement.apply_to_vector(make_point3D(circle.radius, 0, 0)),
            placement.apply_to_vector(make_point3D(0, circle.radius, 0))};
}

// The ellipse (or part of it) as a polyline; a degenerate one as its centre.
std::unique_ptr<DXF_Entity> ellipse_polyline(const Circle_image& image, double start, double end, bool closed,
                                             std::int32_t colour)
{
    // start and end are angles on the source circle in radians: 0 to 2 pi for a circle, the arc's
    // own angles for an arc. A longer radius of 50 gives a tolerance of 0.05.
    std::vector<Point3D> points = elliptical_arc_points(image.centre, image.x_radius, image.y_radius, start,
                                                        end, image.size() * curve_tolerance_share);
    if (points.empty())
        points.push_back(image.centre);
    // The size test keeps the lone centre of a degenerate ellipse, which would otherwise leave a
    // polyline without vertices.
    if (closed && points.size() > 1)
        points.pop_back(); // the closing edge is implied
    // The limit is applied before the cast, so the count handed on never exceeds max_vertices;
    // points beyond it are left out.
    const auto count = static_cast<int>(std::min<std::size_t>(points.size(), Polyline_::max_vertices));
    return std::make_unique<Polyline_>(count, points.data(), colour, closed);
}

// In degrees, 0 <= angle < 360.
double angle_of(const Point3D& from, const Point3D& to)
{
    // atan2 yields -180 to 180 degrees, so a point straight below the centre, at -90, comes out as
    // 270.
    const double degrees = std::atan2(to.y - from.y, to.x - from.x) * degrees_per_radian;
    return degrees < 0 ? degrees + 360 : degrees;
}

std::unique_ptr<DXF_Entity> copy_circle(const Circle_& circle, const Affine_transform& placement)
{
    const Circle_image image = image_of_circle(circle, placement);
    if (image.is_circle())
        return std::make_unique<Circle_>(image.centre, image.radius(), circle.colinx);
    constexpr double full_turn = 2 * std::numbers::pi;
    return ellipse_polyline(image, 0, full_turn, true, circle.colinx);
}

std::unique_ptr<DXF_Entity> copy_arc(const Arc_& arc, const Affine_transform& placement)
{
    const Circle_image image = image_of_circle(arc, placement);
    // Passed as open, so both ends of the elliptical arc stay in the polyline.
    if (!image.is_circle())
        return ellipse_polyline(image, arc.angle1, arc.angle2, false, arc.colinx);
    // The ends are mapped as points and their angles measured afresh around the new centre, which
    // covers any turn or mirroring without taking the placement apart. angle1 and angle2 are
    // radians, as cos and sin need, whereas the Arc_ constructor is handed degrees from angle_of.
    const auto end_point = [&](double angle) {
        return placement.apply(
            add_points(arc.p1, make_point3D(arc.radius * std::cos(angle), arc.radius * std::sin(angle), 0)));
    };
    double start = angle_of(image.centre, end_point(arc.angle1));
    double end = angle_of(image.centre, end_point(arc.angle2));
    // A mirror reverses the direction of travel, so the ends change roles. An arc from 0 to 90
    // degrees mirrored in x has its ends at 180 and 90; swapped, it runs from 90 to 180.
    // Unswapped, it would cover the other 270 degrees.
    if (image.mirrored())
        std::swap(start, end);
    return std::make_unique<Arc_>(image.centre, image.radius(), start, end, arc.colinx);
}

double y_scale(const Affine_transform& placement)
{
    // A length, hence never negative: a placement that flips y and triples it gives 3, and a text
    // height keeps its sign.
    return vector_length(placement.apply_to_vector(make_point3D(0, 1, 0)));
}

// A text's own placement, when it has one, moves with it.
template <class Text>
std::unique_ptr<Text> with_placement(std::unique_ptr<Text> copy, const Text_& text,
                                     const Affine_transform& placement)
{
    if (text.placement)
        copy->placement =
            std::make_unique<const Text_placement>(transformed_placement(*text.placement, placement));
    return copy;
}

std::unique_ptr<Attrib_> copy_attrib(const Attrib_& attrib, const Affine_transform& placement)
{
    // Not done through copy_text, because the Attrib_ constructor also needs the tag.
    return with_placement(std::make_unique<Attrib_>(placement.apply(attrib.p1), attrib.textstr, attrib.tagstr,
                                                    attrib.height * y_scale(placement), attrib.colinx),
                          attrib, placement);
}

// A text of the same class (plain or with control codes) moved, turned and
// scaled with the placement.
template <class Text> std::unique_ptr<Text> copy_text(const Text& text, const Affine_transform& placement)
{
    // Text is the class the caller cast to, and the copy is built as that class. Passing a
    // Coded_text_ as a plain Text_ would lose its override of put_text, and its codes would be
    // drawn as written.
    return with_placement(std::make_unique<Text>(placement.apply(text.p1), text.textstr,
                                                 text.height * y_scale(placement), text.colinx),
                          text, placement);
}

std::unique_ptr<DXF_Entity> copy_insert(const Insert_& insert, const Affine_transform& placement)
{
    std::vector<std::unique_ptr<Attrib_>> attributes;
    // Reads the first num_attribs entries and dereferences each, so these must be set. Attributes
    // have positions of their own and need the placement applied one by one.
    for (int i = 0; i < insert.num_attribs; ++i)
        attributes.push_back(copy_attrib(*insert.attribs[static_cast<std::size_t>(i)], placement));
    return std::make_unique<Insert_>(placement.apply(insert.p1), insert.colinx, attributes);
}

std::vector<Point3D> transformed_vertices(const Polyline_& polyline, const Affine_transform& placement)
{
    // Moves the vertices only. A caller that keeps arcs has to carry the bulges over itself.
    std::vector<Point3D> points(static_cast<std::size_t>(polyline.numvertices()));
    for (int i = 0; i < polyline.numvertices(); ++i)
        points[static_cast<std::size_t>(i)] = placement.apply(polyline.vertex(i));
    return points;
}

// The polyline's points with every arc segment replaced by chords within
// tolerance of it, so that an unequal scale can bend them into ellipses.
std::vector<Point3D> chorded_vertices(const Polyline_& polyline, double tolerance)
{
    // Needs at least one vertex, as vertex(0) starts the list; copy_polyline sends empty polylines
    // another way.
    const int n = polyline.numvertices();
    std::vector<Point3D> points{polyline.vertex(0)};
    // A closed polyline has one segment more, from the last vertex back to the first. With n = 4,
    // segment 3 runs from vertex 3 to vertex (3 + 1) % 4 = 0.
    const int segments = polyline.closed ? n : n - 1;
    for (int i = 0; i < segments; ++i)
        append_segment_points(points, polyline.vertex(i), polyline.vertex((i + 1) % n), polyline.bulge(i),
                              tolerance);
    if (polyline.closed && points.size() > 1)
        points.pop_back(); // the closing edge is implied
    return points;
}

double extent_2D(const Polyline_& polyline)
{
    // Starting both corners at a real vertex makes the box right wherever the polyline lies, but
    // requires that there is one. The result is the box's diagonal: 5 for a box of 3 by 4. Arcs
    // that swell beyond their vertices are not counted.
    Point3D high = polyline.vertex(0);
    Point3D low = high;
    for (int i = 0; i < polyline.numvertices(); ++i) {
        max_bound(high, polyline.vertex(i));
        min_bound(low, polyline.vertex(i));
    }
    return std::hypot(high.x - low.x, high.y - low.y);
}

// Arc segments under a placement that does not keep circles: chords, as few
// as keep the polyline within its vertex limit.
std::unique_ptr<Polyline_> chorded_copy(const Polyline_& polyline, const Affine_transform& placement)
{
    // The chords are worked out in the source's coordinates, where the arcs are still circular,
    // and only the finished points are mapped. The tolerance therefore refers to the size before
    // the placement.
    double tolerance = extent_2D(polyline) * curve_tolerance_share;
    std::vector<Point3D> points = chorded_vertices(polyline, tolerance);
    // Each round starts again from the source with a coarser tolerance: an extent of 5 gives
    // 0.005, then 0.02, then 0.08. A zero tolerance would stay zero when multiplied, so the second
    // condition is what ends the loop in that case.
    while (points.size() > static_cast<std::size_t>(Polyline_::max_vertices) && tolerance > 0) {
        tolerance *= 4;
        points = chorded_vertices(polyline, tolerance);
    }
    points.resize(std::min<std::size_t>(points.size(), Polyline_::max_vertices));
    for (Point3D& point : points)
        point = placement.apply(point);
    return std::make_unique<Polyline_>(static_cast<int>(points.size()), points.data(), polyline.colinx,
                                       polyline.closed);
}

std::unique_ptr<DXF_Entity> copy_polyline(const Polyline_& polyline, const Affine_transform& placement)
{
    const int n = polyline.numvertices();
    std::unique_ptr<Polyline_> copy;
    // A unit circle tells whether the placement keeps arcs circular.
    const Circle_image image{placement.apply(Point3D{}), placement.apply_to_vector(make_point3D(1, 0, 0)),
                             placement.apply_to_vector(make_point3D(0, 1, 0))};
    // The empty polyline must be caught here, before chorded_copy asks for vertex(0). Without
    // bulges there are only straight segments, which any placement keeps straight, so mapping the
    // vertices is enough.
    if (!polyline.has_bulges() || n == 0) {
        const std::vector<Point3D> points = transformed_vertices(polyline, placement);
        copy = std::make_unique<Polyline_>(n, points.data(), polyline.colinx, polyline.closed);
    } else if (!image.is_circle()) {
        copy = chorded_copy(polyline, placement);
    } else {
        const std::vector<Point3D> points = transformed_vertices(polyline, placement);
        // A mirror image turns every arc the other way.
        const double turn = image.mirrored() ? -1 : 1;
        // A bulge depends on the angle its arc sweeps, not on its size, so scaling leaves the
        // value alone and only the sign can change: a half circle of bulge 1 becomes -1 in a
        // mirror.
        std::vector<double> bulges(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            bulges[static_cast<std::size_t>(i)] = turn * polyline.bulge(i);
        copy = std::make_unique<Polyline_>(n, points.data(), bulges.data(), polyline.colinx, polyline.closed);
    }
    // Done once after the three branches, so that each kind of copy receives it.
    polyline.copy_attribs(*copy);
    return copy;
}

// Widths scale with a placement that keeps circles; under any other the
// band is left aside and the centre line stays.
std::unique_ptr<DXF_Entity> copy_wide_polyline(const Wide_polyline_& polyline,
                                               const Affine_transform& placement)
{
    const Circle_image image{placement.apply(Point3D{}), placement.apply_to_vector(make_point3D(1, 0, 0)),
                             placement.apply_to_vector(make_point3D(0, 1, 0))};
    const int n = polyline.numvertices();
    // The result is then a plain Polyline_, not a Wide_polyline_, since copy_polyline knows
    // nothing of widths.
    if (!image.is_circle() || n == 0)
        return copy_polyline(polyline, placement);
    const std::vector<Point3D> points = transformed_vertices(polyline, placement);
    const double turn = image.mirrored() ? -1 : 1;
    std::vector<double> bulges(static_cast<std::size_t>(n));
    // Flat list of pairs in vertex order: the start width of vertex i is at 2 * i, its end width
    // at 2 * i + 1.
    std::vector<double> widths;
    for (int i = 0; i < n; ++i) {
        bulges[static_cast<std::size_t>(i)] = turn * polyline.bulge(i);
        // The probe circle has radius 1, so its image's radius is the scale factor itself. At a
        // scale of 3, widths 0.5 and 1 become 1.5 and 3.
        widths.push_back(polyline.start_width(i) * image.radius());
        widths.push_back(polyline.end_width(i) * image.radius());
    }
    return std::make_unique<Wide_polyline_>(n, points.data(), bulges.data(), std::move(widths),
                                            polyline.colinx, polyline.closed);
}

// Every point and direction moves with the placement; straight pattern
// lines stay straight and parallel under it.
std::unique_ptr<DXF_Entity> copy_hatch(const Hatch_& hatch, const Affine_transform& placement)
{
    // A full copy, changed in place and then moved into the new hatch; the source's loops are not
    // touched.
    std::vector<Hatch_::Loop> loops = hatch.loops;
    for (Hatch_::Loop& loop : loops)
        for (Point3D& p : loop.points)
            p = placement.apply(p);
    auto copy = std::make_unique<Hatch_>(std::move(loops), hatch.colinx);
    copy->fill = hatch.fill;
    copy->pattern_name = hatch.pattern_name;
    copy->pattern = hatch.pattern;
    // The base is a position, while along and offset are directions and go through
    // apply_to_vector. The dashes are carried over with their numbers unchanged.
    for (Hatch_line_family& family : copy->pattern) {
        family.base = placement.apply(family.base);
        family.along = placement.apply_to_vector(family.along);
        family.offset = placement.apply_to_vector(family.offset);
    }
    copy->gradient_from = hatch.gradient_from;
    copy->gradient_to = hatch.gradient_to;
    copy->gradient_axis = placement.apply_to_vector(hatch.gradient_axis);
    copy->gradient_radial = hatch.gradient_radial;
    return copy;
}

// Wipeouts and images keep their boundary (and an image its picture's
// parallelogram) under any placement.
std::unique_ptr<DXF_Entity> copy_wipeout(const Wipeout_& wipeout, const Affine_transform& placement)
{
    const std::vector<Point3D> points = transformed_vertices(wipeout, placement);
    // The constructor takes no frame setting, so framed has to be copied afterwards.
    auto copy = std::make_unique<Wipeout_>(wipeout.numvertices(), points.data(), wipeout.colinx);
    copy->framed = wipeout.framed;
    return copy;
}

std::unique_ptr<DXF_Entity> copy_image(const Image_& image, const Affine_transform& placement)
{
    const std::vector<Point3D> points = transformed_vertices(image, placement);
    auto copy = std::make_unique<Image_>(image.numvertices(), points.data(), image.colinx);
    // The picture's geometry is stored apart from the boundary vertices, so it must go through the
    // same placement or the two would drift apart. The pixel counts, file names and handle do not
    // depend on position.
    copy->insertion = placement.apply(image.insertion);
    copy->u = placement.apply_to_vector(image.u);
    copy->v = placement.apply_to_vector(image.v);
    copy->pixels_wide = image.pixels_wide;
    copy->pixels_high = image.pixels_high;
    copy->file_name = image.file_name;
    copy->file_path = image.file_path;
    copy->definition_handle = image.definition_handle;
    return copy;
}

} // namespace

std::unique_ptr<DXF_Entity> transformed_copy(const DXF_Entity& entity, const Affine_transform& placement)
{
    // By the exact class, the most common first: blocks are copied entity by
    // entity, and a chain of failed casts cost more than the copies.
    const std::type_info& type = typeid(entity);
    // typeid compares the exact class, so a derived entity never matches its base's branch and the
    // casts need no check. In return, a new subclass gets null until it has a branch of its own,
    // even if its base is listed.
    if (type == typeid(Line_)) {
        const auto& line = static_cast<const Line_&>(entity);
        return std::make_unique<Line_>(placement.apply(line.p1), placement.apply(line.p2), line.colinx);
    }
    if (type == typeid(Polyline_))
        return copy_polyline(static_cast<const Polyline_&>(entity), placement);
    if (type == typeid(Arc_))
        return copy_arc(static_cast<const Arc_&>(entity), placement);
    if (type == typeid(Circle_))
        return copy_circle(static_cast<const Circle_&>(entity), placement);
    if (type == typeid(Text_))
        return copy_text(static_cast<const Text_&>(entity), placement);
    if (type == typeid(Coded_text_))
        return copy_text(static_cast<const Coded_text_&>(entity), placement);
    if (type == typeid(Attrib_))
        return copy_attrib(static_cast<const Attrib_&>(entity), placement);
    if (type == typeid(Insert_))
        return copy_insert(static_cast<const Insert_&>(entity), placement);
    // Texts derive from Point_ too, but the exact match keeps them out of this branch, where all
    // but position and colour would be lost.
    if (type == typeid(Point_))
        return std::make_unique<Point_>(placement.apply(static_cast<const Point_&>(entity).p1),
                                        entity.colinx);
    // A face is copied through its vertices like a polyline, but its fill and hidden edges are
    // separate fields and must be set by hand.
    if (type == typeid(Face3D_)) {
        const auto& face = static_cast<const Face3D_&>(entity);
        const std::vector<Point3D> points = transformed_vertices(face, placement);
        auto copy = std::make_unique<Face3D_>(face.numvertices(), points.data(), face.colinx);
        copy->filled = face.filled;
        copy->hidden_edges = face.hidden_edges;
        return copy;
    }
    if (type == typeid(Wide_polyline_))
        return copy_wide_polyline(static_cast<const Wide_polyline_&>(entity), placement);
    if (type == typeid(Hatch_))
        return copy_hatch(static_cast<const Hatch_&>(entity), placement);
    if (type == typeid(Xline_)) {
        const auto& xline = static_cast<const Xline_&>(entity);
        // The direction is not brought back to unit length, so it takes on the placement's scale;
        // the ray flag passes through unchanged.
        return std::make_unique<Xline_>(placement.apply(xline.base),
                                        placement.apply_to_vector(xline.direction), xline.ray, xline.colinx);
    }
    if (type == typeid(Wipeout_))
        return copy_wipeout(static_cast<const Wipeout_&>(entity), placement);
    if (type == typeid(Image_))
        return copy_image(static_cast<const Image_&>(entity), placement);
    // Callers must test for null before using the result.
    return nullptr;
}
