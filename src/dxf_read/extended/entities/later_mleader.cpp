// MULTILEADER (MLEADER) of the extended reading: its leader lines with their
// arrowheads, and its content, the lines of its text or its block, mapped
// onto polylines, filled faces, texts and block copies.

#include "dxf_read/dxf_reader.h"
#include "dxf_read/extended/entities/leader_shapes.h"
#include "dxf_read/extended/later_pairs.h"
#include "dxf_read/extended/mtext/mtext_codes.h"
#include "entities/text.h"
#include "geometry/display_text.h"
#include "platform/text_measure.h"

#include <cmath>
#include <numbers>

namespace {

// Pieces read at most per leader, so a damaged file cannot claim unbounded
// memory.
constexpr std::size_t max_leader_pieces = 10000;
// Block records remembered at most.
constexpr std::size_t max_block_records = 1000000;

Point3D scaled(const Point3D& v, double factor)
{
    return make_point3D(v.x * factor, v.y * factor, v.z * factor);
}

bool finite_point(const Point3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Which part of the entity the next pair belongs to.
struct Mleader_place {
    // The flags nest: leader is set only inside context, and line only inside leader. Closing an
    // outer part clears the inner ones too.
    bool context = false;
    bool leader = false;
    bool line = false;
};

// Gets only the pairs directly inside the context, with no leader open, because codes such as 10
// or 40 mean something else in a leader. Codes it doesn't know are dropped, and a repeated code
// overwrites the earlier value.
void take_context_group(Mleader_groups& g, std::int32_t code, const DXF_Reader& reader)
{
    // The axis follows from the distance to the base code: with base 12, code 12 sets x, 22 sets y
    // and 32 sets z.
    const auto set_axis = [&](Point3D& p, std::int32_t base) {
        const double value = reader.value_as_real();
        (code == base ? p.x : code == base + 10 ? p.y : p.z) = value;
    };
    switch (code) {
    case 41:
        g.text_height = reader.value_as_real();
        break;
    case 140:
        g.arrow_size = reader.value_as_real();
        break;
    case 304:
        g.text.assign(reader.current_value_view());
        break;
    case 12:
    case 22:
    case 32:
        set_axis(g.text_insert, 12);
        break;
    case 13:
    case 23:
    case 33:
        set_axis(g.text_direction, 13);
        break;
    case 15:
    case 25:
    case 35:
        set_axis(g.block_insert, 15);
        break;
    case 16:
    case 26:
    case 36:
        set_axis(g.block_scale, 16);
        break;
    case 46:
        g.block_rotation = reader.value_as_real();
        break;
    case 45:
        g.line_spacing = reader.value_as_real();
        break;
    case 171:
        g.text_alignment = reader.value_as_integer();
        break;
    case 290:
        g.has_text = reader.value_as_integer() != 0;
        break;
    case 296:
        g.has_block = reader.value_as_integer() != 0;
        break;
    case 341:
        g.block_handle.assign(reader.current_value_view());
        break;
    default:
        break;
    }
}

// Reads the pairs of a leader that lie outside its lines: the point where all its lines end, and
// the dogleg that goes on from there.
void take_leader_group(Mleader_leader& leader, std::int32_t code, const DXF_Reader& reader)
{
    switch (code) {
    case 10:
        leader.last_point.x = reader.value_as_real();
        break;
    case 20:
        leader.last_point.y = reader.value_as_real();
        break;
    case 30:
        leader.last_point.z = reader.value_as_real();
        break;
    case 11:
        leader.dogleg_direction.x = reader.value_as_real();
        break;
    case 21:
        leader.dogleg_direction.y = reader.value_as_real();
        break;
    case 31:
        leader.dogleg_direction.z = reader.value_as_real();
        break;
    case 40:
        leader.dogleg_length = reader.value_as_real();
        break;
    default:
        break;
    }
}

} // namespace

// The line from its first vertex over the others to where the leader ends,
// then along the dogleg; its arrowhead at the first vertex.
void DXF_Reader::file_mleader_line(int index, const std::vector<Point3D>& line, const Mleader_leader& leader,
                                   const Mleader_groups& g, std::int32_t colour)
{
    // Vertices with an infinite or NaN coordinate are left out, and the line joins their
    // neighbours directly.
    std::vector<Point3D> vertices;
    for (const Point3D& p : line)
        if (finite_point(p))
            vertices.push_back(p);
    if (finite_point(leader.last_point))
        vertices.push_back(leader.last_point);
    // Dividing by the direction's own length lets the file give it at any length: direction (0, 2,
    // 0) with dogleg length 6 is scaled by 3 and ends 6 above the last point. Leader type 2, the
    // curved one, gets no dogleg.
    const double run = vector_length(leader.dogleg_direction);
    if (g.dogleg && g.leader_type != 2 && run > 0 && leader.dogleg_length > 0) {
        const Point3D end =
            add_points(leader.last_point, scaled(leader.dogleg_direction, leader.dogleg_length / run));
        if (finite_point(end))
            vertices.push_back(end);
    }
    // The arrowhead needs a second vertex to take its direction from.
    if (vertices.size() < 2)
        return;
    // Taken before the curve replaces the vertices, so the arrowhead is aimed by the first two
    // stored points.
    const Point3D tip = vertices[0];
    const Point3D from = vertices[1];
    if (g.leader_type == 2 && vertices.size() > 2)
        vertices = leader_curve(vertices, static_cast<std::size_t>(max_polyline_vertices));
    file_polyline(index, vertices, {}, colour, false);
    file_arrowhead(index, tip, from, g.arrow_size, colour);
}

// The text's lines from its top, aligned left, centred or right on its
// insertion point along its direction.
void DXF_Reader::file_mleader_text(int index, const Mleader_groups& g, std::int32_t colour)
{
    // Positions below are worked out in units of the text height and multiplied by it only when
    // placed.
    const double height = g.text_height;
    // Written as !(height > 0) so that NaN is turned away as well.
    if (!(height > 0) || !std::isfinite(height) || !finite_point(g.text_insert))
        return;
    // Only the direction's x and y count. A zero or non-finite direction falls back to the x axis.
    const double run = std::hypot(g.text_direction.x, g.text_direction.y);
    const Point3D along = run > 0 && std::isfinite(run)
                              ? make_point3D(g.text_direction.x / run, g.text_direction.y / run, 0)
                              : make_point3D(1, 0, 0);
    // The direction turned a quarter counter-clockwise.
    const Point3D up = make_point3D(-along.y, along.x, 0);
    const int column = g.text_alignment == 2 ? 1 : g.text_alignment == 3 ? 2 : 0;
    // A factor that is zero, negative, above 100 or NaN counts as 1.
    const double factor = g.line_spacing > 0 && g.line_spacing <= 100 ? g.line_spacing : 1;
    // Lines stand 5/3 of the height apart at factor 1: 5 units for a height of 3.
    const double spacing = 5.0 / 3.0 * factor;
    const Text_style& style = text_style("");
    const std::string code_page = text_code_page();
    const std::vector<std::string> lines = mtext_lines(g.text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An empty line files no text, but i still counts it, so the gap stays.
        if (lines[i].empty())
            continue;
        // Measured on the text as it is shown, since the codes in the raw line would add to its
        // width.
        const double advance = text_advance(style.font, text_with_codes_shown(lines[i], code_page));
        const double x = -advance * column / 2;
        // The first origin lies one height below the insertion point, which is the top of the
        // text. At factor 1 the third line is at -1 - 10/3, about -4.33 heights.
        const double y = -1 - spacing * static_cast<double>(i);
        Text_placement placement;
        placement.style = "STANDARD";
        placement.font = style.font;
        placement.advance = advance;
        placement.along = scaled(along, height);
        placement.up = scaled(up, height);
        placement.origin =
            add_points(g.text_insert, add_points(scaled(along, x * height), scaled(up, y * height)));
        placement.alignment_point = placement.origin;
        placement.code_page = code_page;
        // The origin is read here, before the placement is moved into the text on the next line.
        auto text = std::make_unique<Coded_text_>(placement.origin, lines[i], height, colour);
        text->placement = std::make_unique<const Text_placement>(std::move(placement));
        file_entity(index, std::move(text));
    }
}

// Fills the handle to name map that read_mleader uses to find its block, as the entity gives only
// the handle. Returns true at ENDTAB and false if the pairs run out first.
bool DXF_Reader::read_block_record_table()
{
    std::string handle;
    bool in_entry = false;
    for (;;) {
        if (next_group_code() < 0)
            return false;
        const std::string_view value = current_value_view();
        if (group_code_ == 0) {
            if (value == "ENDTAB")
                return true;
            // Each 0 starts a new record. Clearing the handle keeps a record without one from
            // filing its name under the previous record's handle.
            in_entry = value == "BLOCK_RECORD";
            handle.clear();
        } else if (in_entry && group_code_ == 5) {
            // The handle has to come before the name in a record, for the name is stored as soon
            // as it is read.
            handle.assign(value);
        } else if (in_entry && group_code_ == 2 && !handle.empty() &&
                   block_record_names_.size() < max_block_records) {
            block_record_names_.emplace(handle, std::string(value));
        }
    }
}

// Gathers the whole entity first and draws afterwards, because the leader type, the dogleg switch
// and the content kind are read outside the context and govern what was gathered inside it. If
// reading fails, nothing is filed.
bool DXF_Reader::read_mleader()
{
    Later_common common;
    Mleader_groups g;
    Mleader_place place;
    const bool read = read_pairs_with([&](std::int32_t code) {
        const std::string_view value = current_value_view();
        // The markers of the nested parts come first: 302 and 304 are also
        // values of their own elsewhere.
        if (code == 300 && value == "CONTEXT_DATA{") {
            place.context = true;
            return;
        }
        if (code == 301 && place.context) {
            // Resets all three flags, so a leader or line left open ends with its context.
            place = {};
            return;
        }
        if (code == 302 && place.context && value == "LEADER{") {
            place.leader = true;
            if (g.leaders.size() < max_leader_pieces)
                g.leaders.emplace_back();
            return;
        }
        if (code == 303 && place.leader) {
            place.leader = false;
            place.line = false;
            return;
        }
        if (code == 304 && place.leader && value == "LEADER_LINE{") {
            place.line = true;
            if (!g.leaders.empty() && g.leaders.back().lines.size() < max_leader_pieces)
                g.leaders.back().lines.emplace_back();
            return;
        }
        if (code == 305 && place.line) {
            place.line = false;
            return;
        }
        // The innermost open part takes the pair: a 10 is a vertex inside a line, but the leader's
        // last point outside it.
        if (place.line) {
            if (g.leaders.empty() || g.leaders.back().lines.empty())
                return;
            std::vector<Point3D>& line = g.leaders.back().lines.back();
            // A 10 starts a vertex with y and z at 0, and the 20 and 30 after it fill in the last
            // one.
            if (code == 10 && line.size() < max_leader_pieces)
                line.push_back(make_point3D(value_as_real(), 0, 0));
            else if ((code == 20 || code == 30) && !line.empty())
                (code == 20 ? line.back().y : line.back().z) = value_as_real();
            return;
        }
        if (place.leader) {
            if (!g.leaders.empty())
                take_leader_group(g.leaders.back(), code, *this);
            return;
        }
        if (place.context) {
            take_context_group(g, code, *this);
            return;
        }
        // Reached only outside the context, so codes of the nested parts cannot be mistaken for
        // the entity's layer or colour.
        if (common.take(*this, code))
            return;
        if (code == 170)
            g.leader_type = value_as_integer();
        else if (code == 291)
            g.dogleg = value_as_integer() != 0;
        else if (code == 172)
            g.content = value_as_integer();
    });
    if (!read)
        return false;
    const int index = layer_for_entity(common.layer);
    // Leader type 0 draws no lines. Otherwise each line of a leader is filed with that leader's
    // last point and dogleg.
    if (g.leader_type != 0)
        for (const Mleader_leader& leader : g.leaders)
            for (const std::vector<Point3D>& line : leader.lines)
                file_mleader_line(index, line, leader, g, common.colour);
    // The flag and the content kind must agree, and kind 1 is the block, so text and block are not
    // both drawn.
    if (g.has_text && g.content != 1)
        file_mleader_text(index, g, common.colour);
    if (g.has_block && g.content == 1) {
        // An unknown handle costs only the block: the leader lines are already filed, and the
        // entity still counts as read.
        const auto name = block_record_names_.find(g.block_handle);
        if (name == block_record_names_.end()) {
            warn("MULTILEADER block content not found");
        } else {
            Block_reference reference;
            reference.name = name->second;
            reference.insertion = g.block_insert;
            reference.scale = g.block_scale;
            // The stored angle is in radians: pi / 2 becomes 90.
            reference.rotation_degrees = g.block_rotation * 180 / std::numbers::pi;
            reference.colour = common.colour;
            show_block(index, std::move(reference));
        }
    }
    return true;
}
