// The extended reading: later entity types mapped onto the classic classes,
// and the placement of planar entities whose extrusion is not +Z. None of
// this runs when the read options ask for the classic reading.

#include "dxf_read/abstract_entity.h"
#include "dxf_read/dxf_reader.h"
#include "dxf_read/extended/later_pairs.h"
#include "entities/later/wide_polyline.h"
#include "entities/later/xline.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "geometry/bulge_arc.h"
#include "geometry/curve_points.h"
#include "geometry/ocs.h"

#include <cmath>
#include <numbers>

namespace {

// Planar curves become polylines that stay within this part of their size.
constexpr double curve_tolerance_part = 1.0 / 1000;

bool mirrored_world(const Object_coordinates& ocs)
{
    // Extrusion -Z: the plane is the world's, seen from below.
    return ocs.z_axis().x == 0 && ocs.z_axis().y == 0 && ocs.z_axis().z < 0;
}

Point3D scaled(const Point3D& v, double factor)
{
    return make_point3D(v.x * factor, v.y * factor, v.z * factor);
}

double degrees_to_radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// The points of a circle or arc of the object plane, as a world polyline.
std::unique_ptr<DXF_Entity> plane_arc_polyline(const Object_coordinates& ocs, const Point3D& world_center,
                                               double radius, double start, double end, bool full,
                                               std::int32_t colour)
{
    std::vector<Point3D> points =
        elliptical_arc_points(world_center, scaled(ocs.x_axis(), radius), scaled(ocs.y_axis(), radius), start,
                              end, std::fabs(radius) * curve_tolerance_part);
    if (full && points.size() > 1)
        points.pop_back();
    if (points.size() > static_cast<std::size_t>(Polyline_::max_vertices))
        points.resize(static_cast<std::size_t>(Polyline_::max_vertices));
    return std::make_unique<Polyline_>(static_cast<int>(points.size()), points.data(), colour, full);
}

} // namespace

void DXF_Reader::read_later_group(abstract_entity& staging, std::int32_t code)
{
    take_common_group(code);
    switch (code) {
    case 7:
        staging.style.assign(current_value_view());
        break;
    case 41: {
        // A polyline's end width, a text's width factor.
        const double value = value_as_real();
        staging.end_width = value;
        staging.width_factor = value;
        break;
    }
    case 42:
        staging.bulge = value_as_real();
        break;
    case 71:
    case 72:
    case 73:
    case 74: {
        // A mesh's counts or a face record's vertex numbers; a text's
        // mirror flags, alignments (73 a text's vertical, 74 an attribute's).
        const std::int32_t value = value_as_integer();
        staging.mesh_numbers[static_cast<std::size_t>(code - 71)] = value;
        if (code == 71)
            staging.mirror_flags = value;
        else if (code == 72)
            staging.horizontal_alignment = value;
        else if (code == 73)
            staging.vertical_alignment_73 = value;
        else
            staging.vertical_alignment_74 = value;
        break;
    }
    case 210:
        staging.extrusion.x = value_as_real();
        break;
    case 220:
        staging.extrusion.y = value_as_real();
        break;
    case 230:
        staging.extrusion.z = value_as_real();
        break;
    default:
        break;
    }
}

bool DXF_Reader::read_later_entity_of_type(std::string_view type)
{
    if (type == "LWPOLYLINE") {
        if (!read_lwpolyline())
            raise("Error reading Lwpolyline entity");
    } else if (type == "ELLIPSE") {
        if (!read_ellipse())
            raise("Error reading Ellipse entity");
    } else if (type == "SPLINE") {
        if (!read_spline())
            raise("Error reading Spline entity");
    } else if (type == "MTEXT") {
        if (!read_mtext())
            raise("Error reading Mtext entity");
    } else if (type == "SOLID") {
        if (!read_solid())
            raise("Error reading Solid entity");
    } else if (type == "TRACE") {
        if (!read_solid())
            raise("Error reading Trace entity");
    } else if (type == "XLINE" || type == "RAY") {
        if (!read_xline(type == "RAY"))
            raise(type == "RAY" ? "Error reading Ray entity" : "Error reading Xline entity");
    } else if (type == "ATTDEF") {
        if (!read_attribute_definition())
            raise("Error reading Attdef entity");
    } else if (type == "HATCH") {
        if (!read_hatch())
            raise("Error reading Hatch entity");
    } else if (type == "LEADER") {
        if (!read_leader())
            raise("Error reading Leader entity");
    } else if (type == "MULTILEADER" || type == "MLEADER") {
        if (!read_mleader())
            raise("Error reading Multileader entity");
    } else if (type == "MLINE") {
        if (!read_mline())
            raise("Error reading Mline entity");
    } else if (type == "MESH") {
        if (!read_mesh())
            raise("Error reading Mesh entity");
    } else if (type == "WIPEOUT") {
        if (!read_wipeout_or_image(false))
            raise("Error reading Wipeout entity");
    } else if (type == "IMAGE") {
        if (!read_wipeout_or_image(true))
            raise("Error reading Image entity");
    } else {
        return false;
    }
    return true;
}

// An attribute definition in the drawing itself (not in a block, where the
// inserts' attributes show it) shows its tag where its value would stand,
// hidden or not, as CAD programs show definitions.
bool DXF_Reader::read_attribute_definition()
{
    int index = -1;
    std::optional<abstract_entity> staging = read_entity_and_layer(index);
    if (!staging)
        return false;
    if (reading_blocks_ || staging->tag.empty())
        return true;
    staging->string = staging->tag;
    staging->flag_70 = 0;
    const Point3D p = Object_coordinates(staging->extrusion).to_world(staging->points[0]);
    auto text = std::make_unique<Coded_text_>(p, staging->string, staging->radius_or_height, staging->colour);
    text->placement = text_placement(*staging, true);
    file_entity(index, std::move(text));
    return true;
}

// --- Placement of classic planar entities -----------------------------------

bool DXF_Reader::needs_later_placement(Simple_entity_kind kind, const abstract_entity& staged) const
{
    switch (kind) {
    case Simple_entity_kind::text:
        // Every text is placed by its baseline, alignment and style.
        return true;
    case Simple_entity_kind::circle:
    case Simple_entity_kind::arc:
        return !Object_coordinates(staged.extrusion).is_world();
    default:
        // Points, lines and 3D faces are given in world coordinates.
        return false;
    }
}

std::unique_ptr<DXF_Entity> DXF_Reader::build_placed_entity(Simple_entity_kind kind,
                                                            const abstract_entity& staged) const
{
    const Object_coordinates ocs(staged.extrusion);
    const Point3D p = ocs.to_world(staged.points[0]);
    const double r = staged.radius_or_height;
    if (kind == Simple_entity_kind::text) {
        auto text = std::make_unique<Coded_text_>(p, staged.string, r, staged.colour);
        text->placement = text_placement(staged, false);
        return text;
    }
    if (kind == Simple_entity_kind::circle) {
        if (mirrored_world(ocs))
            return std::make_unique<Circle_>(p, r, staged.colour);
        return plane_arc_polyline(ocs, p, r, 0, 2 * std::numbers::pi, true, staged.colour);
    }
    // An arc: seen from below, counter-clockwise from a1 to a2 is clockwise,
    // so in the world it runs counter-clockwise from 180 - a2 to 180 - a1.
    if (mirrored_world(ocs))
        return std::make_unique<Arc_>(p, r, 180 - staged.ang2, 180 - staged.ang1, staged.colour);
    return plane_arc_polyline(ocs, p, r, degrees_to_radians(staged.ang1), degrees_to_radians(staged.ang2),
                              false, staged.colour);
}

namespace {

// Moves the vertices of a polyline of the object plane into the world. Seen
// from below (extrusion -Z) arcs stay arcs turning the other way; in any
// other plane an arc is no longer circular in x and y, so it becomes chords.
void place_in_plane(const Point3D& extrusion, std::vector<Point3D>& vertices, std::vector<double>& bulges,
                    bool closed)
{
    const Object_coordinates ocs(extrusion);
    if (ocs.is_world())
        return;
    if (mirrored_world(ocs)) {
        for (double& bulge : bulges)
            bulge = -bulge;
    } else if (!bulges.empty() && !vertices.empty()) {
        Point3D low = vertices[0];
        Point3D high = vertices[0];
        for (const Point3D& v : vertices) {
            max_bound(high, v);
            min_bound(low, v);
        }
        const double tolerance = std::hypot(high.x - low.x, high.y - low.y) * curve_tolerance_part;
        std::vector<Point3D> chords{vertices[0]};
        const std::size_t segments = closed ? vertices.size() : vertices.size() - 1;
        for (std::size_t i = 0; i < segments; ++i)
            append_segment_points(chords, vertices[i], vertices[(i + 1) % vertices.size()],
                                  i < bulges.size() ? bulges[i] : 0.0, tolerance);
        if (closed && chords.size() > 1)
            chords.pop_back();
        vertices = std::move(chords);
        bulges.clear();
    }
    for (Point3D& v : vertices)
        v = ocs.to_world(v);
}

} // namespace

void DXF_Reader::place_polyline_vertices(const abstract_entity& staged, std::vector<Point3D>& vertices,
                                         std::vector<double>& bulges) const
{
    // 3D polylines and meshes (flags 8, 16, 64) are given in world coordinates.
    if ((staged.flag_70 & (8 | 16 | 64)) != 0 || Object_coordinates(staged.extrusion).is_world())
        return;
    // A 2D polyline lies at its own elevation in its plane.
    for (Point3D& v : vertices)
        v.z = staged.points[0].z;
    place_in_plane(staged.extrusion, vertices, bulges, (staged.flag_70 & 1) != 0);
}

// --- LWPOLYLINE -------------------------------------------------------------

bool DXF_Reader::read_lwpolyline()
{
    Later_common common;
    std::int32_t flags = 0;
    double elevation = 0;
    std::vector<Point3D>& vertices = polyline_vertices_;
    std::vector<double>& bulges = polyline_bulges_;
    vertices.clear();
    bulges.clear();
    std::vector<double> widths;
    double constant_width = 0;
    // Each group 10 starts a vertex; its 20, 40, 41 and 42 follow it.
    const bool read = read_pairs_with([&](std::int32_t code) {
        if (common.take(*this, code))
            return;
        switch (code) {
        case 70:
            flags = value_as_integer();
            break;
        case 38:
            elevation = value_as_real();
            break;
        case 10:
            vertices.push_back(make_point3D(value_as_real(), 0, 0));
            bulges.push_back(0);
            widths.push_back(constant_width);
            widths.push_back(constant_width);
            break;
        case 43:
            // The constant width comes before the vertices.
            constant_width = value_as_real();
            break;
        case 40:
        case 41:
            if (!widths.empty())
                widths[widths.size() - (code == 40 ? 2 : 1)] = value_as_real();
            break;
        case 20:
            if (!vertices.empty())
                vertices.back().y = value_as_real();
            break;
        case 42:
            if (!bulges.empty())
                bulges.back() = value_as_real();
            break;
        default:
            break;
        }
    });
    if (!read)
        return false;
    const int index = layer_for_entity(common.layer);
    for (Point3D& v : vertices)
        v.z = elevation;
    const bool closed = (flags & 1) != 0;
    place_in_plane(common.extrusion, vertices, bulges, closed);
    file_wide_polyline(index, vertices, bulges, widths, common.colour, closed);
    return true;
}

// --- SOLID and TRACE ----------------------------------------------------------

bool DXF_Reader::read_solid()
{
    Later_common common;
    Point3D corners[4] = {};
    bool fourth_given = false;
    const bool read = read_pairs_with([&](std::int32_t code) {
        if (common.take(*this, code))
            return;
        if (take_point_group(*this, code, corners) && code % 10 == 3)
            fourth_given = true;
    });
    if (!read)
        return false;
    const int index = layer_for_entity(common.layer);
    // Without a fourth corner the figure is the triangle of the first three.
    if (!fourth_given)
        corners[3] = corners[2];
    const Object_coordinates ocs(common.extrusion);
    for (Point3D& corner : corners)
        corner = ocs.to_world(corner);
    // The corners zigzag: 1, 2, 4, 3 go round the outline.
    const Point3D outline[4] = {corners[0], corners[1], corners[3], corners[2]};
    auto face =
        std::make_unique<Face3D_>(points_equal(corners[2], corners[3]) ? 3 : 4, outline, common.colour);
    face->filled = true;
    file_entity(index, std::move(face));
    return true;
}

std::unique_ptr<DXF_Entity> DXF_Reader::build_face_with_edges(const abstract_entity& staged)
{
    const auto& p = staged.points;
    const int corners = points_equal(p[2], p[3]) ? 3 : 4;
    auto face = std::make_unique<Face3D_>(corners, p.data(), staged.colour);
    // Bits 1, 2, 4 and 8 hide the edges from the first, second, third and
    // fourth corner. A triangle repeats its third corner, so its closing
    // edge is the one from the fourth.
    const std::int32_t flags = staged.flag_70;
    const auto hidden =
        static_cast<std::uint8_t>(corners == 4 ? (flags & 0xF) : (flags & 0x3) | ((flags & 0x8) >> 1));
    face->hidden_edges = hidden;
    return face;
}

void DXF_Reader::file_wide_polyline(int layer_index, const std::vector<Point3D>& vertices,
                                    const std::vector<double>& bulges, std::vector<double> widths,
                                    std::int32_t colour, bool closed)
{
    // Widths that no longer fit the vertices (a tilted plane turned arcs
    // into chords) are left aside with the band.
    if (!has_width(widths) || widths.size() != 2 * vertices.size() ||
        vertices.size() > static_cast<std::size_t>(max_polyline_vertices)) {
        file_polyline(layer_index, vertices, bulges, colour, closed);
        return;
    }
    const double* bulge_data = bulges.size() == vertices.size() ? bulges.data() : nullptr;
    file_entity(layer_index,
                std::make_unique<Wide_polyline_>(static_cast<int>(vertices.size()), vertices.data(),
                                                 bulge_data, std::move(widths), colour, closed));
}

// --- XLINE and RAY ----------------------------------------------------------

bool DXF_Reader::read_xline(bool ray)
{
    Later_common common;
    Point3D points[2] = {};
    const bool read = read_pairs_with([&](std::int32_t code) {
        if (!common.take(*this, code))
            take_point_group(*this, code, points);
    });
    if (!read)
        return false;
    const int index = layer_for_entity(common.layer);
    // Base point (10) and direction (11), both in world coordinates.
    file_entity(index, std::make_unique<Xline_>(points[0], points[1], ray, common.colour));
    return true;
}
