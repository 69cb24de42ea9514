// Annotations and multi-part shapes of the extended reading, mapped onto the
// classic classes: LEADER (its line and a filled arrowhead), MLINE (one
// polyline per element) and MESH (its faces' edges), and the DIMSTYLE table
// the leaders' arrowheads are sized by.

#include "dxf_read/abstract_entity.h"
#include "dxf_read/dxf_reader.h"
#include "dxf_read/extended/annotation_styles.h"
#include "dxf_read/extended/entities/leader_shapes.h"
#include "dxf_read/extended/later_pairs.h"
#include "entities/polyline.h"
#include "geometry/spline_points.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Dimension style names are stored and looked up through this, so a leader finds its style
// whatever the case of either spelling.
std::string upper_name(std::string_view text)
{
    std::string upper(text);
    // Going through unsigned char matters: toupper is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

bool finite_point(const Point3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Fewer points than this many per vertex would not follow a leader's curve.
constexpr double leader_curve_part = 1.0 / 1000;
// Vertices of one leader, mline or mesh read at most; the rest are passed
// over (a damaged count must not claim unbounded memory).
constexpr std::size_t max_shape_vertices = 100000;

} // namespace

// Turns a leader's vertices into points along a curve through them, at most max_points of them
// once a curve is made. Fewer than three vertices come back as they are, since two only make a
// straight line; max_points below 2 does too, which also keeps the division by max_points - 1
// further down from dividing by zero.
std::vector<Point3D> leader_curve(const std::vector<Point3D>& vertices, std::size_t max_points)
{
    if (vertices.size() < 3 || max_points < 2)
        return vertices;
    // The diagonal of the vertices' bounding box sets the tolerance, so precision follows the
    // leader's size: a diagonal of 50 gives 0.05.
    Point3D low = vertices[0];
    Point3D high = vertices[0];
    for (const Point3D& v : vertices) {
        min_bound(low, v);
        max_bound(high, v);
    }
    std::vector<double> knots;
    int degree = 1;
    const std::vector<Point3D> controls = spline_through_points(vertices, knots, degree);
    std::vector<Point3D> curve = spline_points(degree, controls, knots, {},
                                               vector_length(subtract_points(high, low)) * leader_curve_part);
    // Without a usable curve the leader falls back to its straight segments.
    if (curve.size() < 2)
        return vertices;
    if (curve.size() <= max_points)
        return curve;
    // More points than a polyline holds: every n-th, and the last.
    const std::size_t step = curve.size() / (max_points - 1) + 1;
    // The rounded-up step leaves at most max_points - 1 samples, which keeps room for the last
    // point. With 10 points and a limit of 4 the step is 10 / 3 + 1 = 4: points 0, 4 and 8 are
    // taken, then point 9 is added, making 4.
    std::vector<Point3D> thinned;
    for (std::size_t i = 0; i < curve.size(); i += step)
        thinned.push_back(curve[i]);
    // When the last sample already lies on the curve's end, adding the end again would only double
    // it.
    if (!points_equal(thinned.back(), curve.back()))
        thinned.push_back(curve.back());
    return thinned;
}

// The header's sizes are the base and the named style replaces each one it gives; an unknown style
// leaves the header's values. A style with arrow size 3 and no scale, under a header scale of 2,
// gives 6. The arrow size itself is not checked here: file_arrowhead turns down lengths that are
// not positive and finite.
double Annotation_styles::arrow_length(std::string_view style_name, bool metric) const
{
    Dimension_sizes sizes = header;
    const auto found = by_name.find(upper_name(style_name));
    if (found != by_name.end()) {
        if (found->second.arrow_size)
            sizes.arrow_size = found->second.arrow_size;
        if (found->second.scale)
            sizes.scale = found->second.scale;
    }
    const double arrow = sizes.arrow_size.value_or(metric ? 2.5 : 0.18);
    // A scale of 0 fits the dimension to a layout; in the model it means 1.
    const double scale = sizes.scale.value_or(1);
    return arrow * (scale > 0 && std::isfinite(scale) ? scale : 1);
}

// Collects the arrow size and scale of each DIMSTYLE entry up to ENDTAB. Returns false if the
// groups run out first; the entry being read at that point is not stored.
bool DXF_Reader::read_dimstyle_table()
{
    std::string name;
    Dimension_sizes sizes;
    bool in_entry = false;
    // An entry is complete only when the next group 0 arrives, so this has to run before name and
    // sizes are reset. Entries without a name are dropped, and a later entry of the same name
    // replaces the earlier one.
    const auto keep = [&] {
        if (in_entry && !name.empty())
            annotation_styles_.by_name[upper_name(name)] = sizes;
    };
    for (;;) {
        if (next_group_code() < 0)
            return false;
        const std::string_view value = current_value_view();
        if (group_code_ == 0) {
            keep();
            if (value == "ENDTAB")
                return true;
            in_entry = value == "DIMSTYLE";
            name.clear();
            // Empty sizes, not zeros, mark what the entry leaves out, so that arrow_length can
            // take the header's value instead.
            sizes = {};
            continue;
        }
        if (!in_entry)
            continue;
        try {
            if (group_code_ == 2 && name.empty())
                name.assign(value);
            else if (group_code_ == 41)
                sizes.arrow_size = value_as_real();
            else if (group_code_ == 40)
                sizes.scale = value_as_real();
        } catch (const Unconvertible_value&) {
            // Counted; the size keeps its default.
        }
    }
}

// --- LEADER -------------------------------------------------------------------

bool DXF_Reader::read_leader()
{
    Later_common common;
    std::vector<Point3D> vertices;
    std::string style_name;
    bool arrowhead = true;
    bool spline = false;
    const bool read = read_pairs_with([&](std::int32_t code) {
        // take returns true for a group it has consumed, such as the layer or the colour, so the
        // switch sees only the leader's own groups.
        if (common.take(*this, code))
            return;
        switch (code) {
        case 3:
            style_name.assign(current_value_view());
            break;
        case 71:
            arrowhead = value_as_integer() != 0;
            break;
        case 72:
            spline = value_as_integer() == 1;
            break;
        case 10:
            if (vertices.size() < max_shape_vertices)
                vertices.push_back(make_point3D(value_as_real(), 0, 0));
            break;
        case 20:
        case 30:
            // Group 10 starts a vertex and 20 and 30 complete the latest one; before the first 10
            // there is nothing to complete.
            if (!vertices.empty())
                (code == 20 ? vertices.back().y : vertices.back().z) = value_as_real();
            break;
        default:
            break;
        }
    });
    if (!read)
        return false;
    const int index = layer_for_entity(common.layer);
    // This comes before the count and before tip and from are picked, so the arrow's direction is
    // never taken from an infinite or NaN vertex.
    std::erase_if(vertices, [](const Point3D& p) { return !finite_point(p); });
    if (vertices.size() < 2) {
        warn("LEADER without two vertices");
        // The entity is skipped but reading goes on: false would make the caller raise an error.
        return true;
    }
    // The arrow's direction comes from the first segment as given, before
    // a spline makes it a curve.
    const Point3D tip = vertices[0];
    const Point3D from = vertices[1];
    if (spline && vertices.size() > 2)
        vertices = leader_curve(vertices, static_cast<std::size_t>(max_polyline_vertices));
    file_polyline(index, vertices, {}, common.colour, false);
    // A missing $MEASUREMENT compares unequal to 1, so the arrow size then defaults to the
    // imperial one.
    if (arrowhead)
        file_arrowhead(index, tip, from, annotation_styles_.arrow_length(style_name, units_.measurement == 1),
                       common.colour);
    return true;
}

// Files a filled triangle with its point at tip and its base towards from. Direction and length
// are measured in x and y only and all corners take the tip's z, so a segment running straight
// along z gets no arrow.
void DXF_Reader::file_arrowhead(int layer_index, const Point3D& tip, const Point3D& from, double length,
                                std::int32_t colour)
{
    const Point3D direction = subtract_points(from, tip);
    const double run = std::hypot(direction.x, direction.y);
    // Written as negated comparisons so that NaN is turned down too.
    if (!(run > 0) || !(length > 0) || !std::isfinite(length))
        return;
    // The closed filled arrow: as long as the size, a third of it wide.
    const double ux = direction.x / run * length;
    // Half the width is a sixth of the length, laid off square to the direction on both sides.
    // With the tip at (0, 0), from at (10, 0) and length 3, the base corners are (3, 0.5) and (3,
    // -0.5), which is 1 wide.
    const double uy = direction.y / run * length;
    const Point3D corners[3] = {tip, make_point3D(tip.x + ux - uy / 6, tip.y + uy + ux / 6, tip.z),
                                make_point3D(tip.x + ux + uy / 6, tip.y + uy - ux / 6, tip.z)};
    auto face = std::make_unique<Face3D_>(3, corners, colour);
    face->filled = true;
    file_entity(layer_index, std::move(face));
}

// --- MLINE --------------------------------------------------------------------

bool DXF_Reader::read_mline()
{
    Later_common common;
    std::int32_t flags = 0;
    std::int32_t element_count = 0;
    // Per vertex: its place and miter direction, and per element the
    // distance along the miter (the first of the element's parameters, the
    // style's offset already scaled and justified).
    struct Mline_vertex {
        Point3D at;
        Point3D miter;
        std::vector<double> offsets;
    };
    std::vector<Mline_vertex> vertices;
    std::int32_t parameters_left = 0;
    bool first_parameter = false;
    const bool read = read_pairs_with([&](std::int32_t code) {
        if (common.take(*this, code))
            return;
        switch (code) {
        case 71:
            flags = value_as_integer();
            break;
        case 73:
            // The count decides how many polylines are built and is cast to an unsigned size
            // below, so it must be neither negative nor unbounded.
            element_count = std::clamp(value_as_integer(), 0, 1024);
            break;
        case 11:
            if (vertices.size() < max_shape_vertices)
                vertices.push_back({make_point3D(value_as_real(), 0, 0), {}, {}});
            break;
        case 21:
        case 31:
            if (!vertices.empty())
                (code == 21 ? vertices.back().at.y : vertices.back().at.z) = value_as_real();
            break;
        case 13:
        case 23:
        case 33:
            if (!vertices.empty())
                (code == 13   ? vertices.back().miter.x
                 : code == 23 ? vertices.back().miter.y
                              : vertices.back().miter.z) = value_as_real();
            break;
        case 74:
            parameters_left = value_as_integer();
            first_parameter = true;
            // An element without parameters still needs an entry, or the offsets of the elements
            // after it would move up one place.
            if (!vertices.empty() && parameters_left == 0)
                vertices.back().offsets.push_back(0);
            break;
        case 41:
            // The countdown runs for every group 41, but only the first value after each group 74
            // is kept as the offset.
            if (parameters_left-- > 0 && first_parameter && !vertices.empty()) {
                vertices.back().offsets.push_back(value_as_real());
                first_parameter = false;
            }
            break;
        default:
            break;
        }
    });
    if (!read)
        return false;
    const int index = layer_for_entity(common.layer);
    const bool closed = (flags & 2) != 0;
    for (std::int32_t element = 0; element < element_count; ++element) {
        std::vector<Point3D> line;
        for (const Mline_vertex& v : vertices) {
            // The first element's pass visits every vertex before anything is filed, so an mline
            // with a mismatch draws nothing at all rather than some of its elements.
            if (v.offsets.size() != static_cast<std::size_t>(element_count)) {
                warn("MLINE with a vertex that lacks its element offsets");
                return true;
            }
            const double offset = v.offsets[static_cast<std::size_t>(element)];
            // A vertex at (10, 0) with miter (0, 1) and offset -0.5 puts this element's point at
            // (10, -0.5).
            const Point3D p =
                add_points(v.at, make_point3D(v.miter.x * offset, v.miter.y * offset, v.miter.z * offset));
            if (finite_point(p))
                line.push_back(p);
        }
        // Two points remain an open line even if the mline is closed, as closing them would only
        // retrace the segment.
        if (line.size() >= 2)
            file_polyline(index, line, {}, common.colour, closed && line.size() > 2);
    }
    return true;
}

// --- MESH ---------------------------------------------------------------------

bool DXF_Reader::read_mesh()
{
    Later_common common;
    std::vector<Point3D> vertices;
    std::vector<std::int32_t> face_list;
    // What the next group 90 is: one of the face list's numbers until the
    // list has its announced length; edges and creases are not drawn apart
    // from the faces they belong to.
    std::int64_t face_list_left = 0;
    bool vertices_started = false;
    const bool read = read_pairs_with([&](std::int32_t code) {
        if (common.take(*this, code))
            return;
        switch (code) {
        case 92:
            // Coordinates count as vertices only after group 92; any group 10 before it is passed
            // over.
            vertices_started = true;
            break;
        case 10:
            if (vertices_started && vertices.size() < max_shape_vertices)
                vertices.push_back(make_point3D(value_as_real(), 0, 0));
            break;
        case 20:
        case 30:
            if (vertices_started && !vertices.empty())
                (code == 20 ? vertices.back().y : vertices.back().z) = value_as_real();
            break;
        case 93:
            face_list_left = std::max(0, value_as_integer());
            break;
        case 90:
            if (face_list_left > 0) {
                // Counted down even when the number is not stored, so that the end of the list is
                // still recognised and later groups 90 are not taken for face numbers.
                --face_list_left;
                if (face_list.size() < 4 * max_shape_vertices)
                    face_list.push_back(value_as_integer());
            }
            break;
        case 94:
        case 95:
            // These groups start the sections after the faces, so they end the face list even if
            // it is shorter than announced.
            face_list_left = 0;
            break;
        default:
            break;
        }
    });
    if (!read)
        return false;
    const int index = layer_for_entity(common.layer);
    // The face list: each face's corner count, then its vertex numbers
    // counted from 0.
    std::vector<Point3D> corners;
    bool damaged = false;
    // The list 3, 0, 1, 2, 4, 0, 2, 3, 4 reads as a triangle of vertices 0, 1, 2 and a
    // quadrilateral of 0, 2, 3, 4.
    for (std::size_t at = 0; at < face_list.size();) {
        const std::int32_t count = face_list[at++];
        // at already stands past the count, so size() - at is what is left for corners. After a
        // bad count the start of the next face is unknown, so reading stops; faces filed before it
        // stay.
        if (count < 2 || static_cast<std::size_t>(count) > face_list.size() - at) {
            damaged = true;
            break;
        }
        corners.clear();
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t number = face_list[at++];
            if (number < 0 || static_cast<std::size_t>(number) >= vertices.size()) {
                damaged = true;
                break;
            }
            corners.push_back(vertices[static_cast<std::size_t>(number)]);
        }
        if (damaged)
            break;
        // A face of two corners is a single edge and stays open.
        file_polyline(index, corners, {}, common.colour, count > 2);
    }
    if (damaged)
        warn("MESH with a damaged face list");
    return true;
}
