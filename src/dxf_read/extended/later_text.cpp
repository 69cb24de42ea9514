// MTEXT of the extended reading: one text per line (paragraphs wrapped at the
// reference width), the block of lines placed where its attachment point puts
// it, each line on its baseline.

#include "dxf_read/dxf_reader.h"
#include "dxf_read/extended/later_pairs.h"
#include "dxf_read/extended/mtext_codes.h"
#include "entities/text.h"
#include "geometry/display_text.h"
#include "geometry/ocs.h"
#include "platform/text_measure.h"

#include <cmath>
#include <numbers>

namespace {

// Baselines lie 5/3 of the cap height apart at line spacing factor 1.
constexpr double line_spacing = 5.0 / 3.0;

Point3D scaled(const Point3D& v, double factor)
{
    return make_point3D(v.x * factor, v.y * factor, v.z * factor);
}

Point3D unit_or(const Point3D& v, const Point3D& fallback)
{
    const double length = vector_length(v);
    if (!(length > 0) || !std::isfinite(length))
        return fallback;
    return scaled(v, 1 / length);
}

Point3D cross(const Point3D& a, const Point3D& b)
{
    return make_point3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Breaks a line into lines no wider than `width` (in cap heights) at its
// spaces; a word wider than that stands alone. Spaces inside a line stay.
void wrap_line(const std::string& line, double width, const std::string& font, const std::string& code_page,
               std::vector<std::string>& out)
{
    const auto fits = [&](std::size_t from, std::size_t to) {
        return text_advance(font, text_with_codes_shown(std::string_view(line).substr(from, to - from),
                                                        code_page)) <= width;
    };
    if (!(width > 0) || fits(0, line.size())) {
        out.push_back(line);
        return;
    }
    std::size_t start = 0;   // of the line being filled
    std::size_t fitting = 0; // its end so far (a space or the end), or start
    while (start < line.size()) {
        std::size_t end = line.find(' ', fitting == start ? start + 1 : fitting + 1);
        if (end == std::string::npos)
            end = line.size();
        if (fitting == start || fits(start, end)) {
            fitting = end;
            if (end < line.size())
                continue;
        }
        out.push_back(line.substr(start, fitting - start));
        start = fitting + 1; // the space where the line breaks goes
        fitting = start;
    }
}

} // namespace

bool DXF_Reader::read_mtext()
{
    Later_common common;
    Point3D given[2] = {}; // insertion point (10) and x direction (11), in the world
    bool direction_given = false;
    double height = 0;
    double rotation_degrees = 0;
    double reference_width = 0;
    double spacing_factor = 1;
    std::int32_t attachment = 1;
    std::string style;
    std::string first_chunks; // group 3, in order
    std::string last_chunk;   // group 1
    // From group 101 on come the groups of an embedded object, whose 10, 40
    // and kin are not the text's own.
    bool in_embedded_object = false;
    const bool read = read_pairs_with([&](std::int32_t code) {
        if (code == 101)
            in_embedded_object = true;
        if (in_embedded_object)
            return;
        if (common.take(*this, code))
            return;
        if (take_point_group(*this, code, given)) {
            direction_given = direction_given || code == 11 || code == 21;
            return;
        }
        switch (code) {
        case 1:
            last_chunk.assign(current_value_view());
            break;
        case 3:
            first_chunks.append(current_value_view());
            break;
        case 7:
            style.assign(current_value_view());
            break;
        case 40:
            height = value_as_real();
            break;
        case 41:
            reference_width = value_as_real();
            break;
        case 44:
            spacing_factor = value_as_real();
            break;
        case 50:
            rotation_degrees = value_as_real();
            break;
        case 71:
            attachment = value_as_integer();
            break;
        default:
            break;
        }
    });
    if (!read)
        return false;
    const int index = layer_for_entity(common.layer);
    const Text_style& text_style_values = text_style(style);
    const std::string& font = text_style_values.font;
    if (height == 0)
        height = text_style_values.fixed_height;
    if (!(spacing_factor > 0) || !std::isfinite(spacing_factor) || spacing_factor > 100)
        spacing_factor = 1;

    const std::string code_page = text_code_page();
    std::vector<std::string> lines;
    const double wrap_width =
        height != 0 && std::isfinite(reference_width / height) ? reference_width / height : 0;
    for (const std::string& paragraph : mtext_lines(first_chunks + last_chunk))
        wrap_line(paragraph, wrap_width, font, code_page, lines);

    // The text's axes in the world: along its direction, and up in its plane.
    const Object_coordinates ocs(common.extrusion);
    Point3D along;
    if (direction_given) {
        along = unit_or(given[1], ocs.x_axis());
    } else {
        const double angle = std::isfinite(rotation_degrees) ? rotation_degrees * std::numbers::pi / 180 : 0;
        along = add_points(scaled(ocs.x_axis(), std::cos(angle)), scaled(ocs.y_axis(), std::sin(angle)));
    }
    const Point3D up = unit_or(cross(ocs.z_axis(), along), ocs.y_axis());

    if (attachment < 1 || attachment > 9)
        attachment = 1;
    // Attachment 1 to 9: top, middle, bottom rows of left, centre, right.
    const int column = (attachment - 1) % 3;
    const int row = (attachment - 1) / 3;
    const double spacing = line_spacing * spacing_factor;
    const double block_height = 1 + spacing * static_cast<double>(lines.size() - 1);
    // The first baseline, in cap heights up from the insertion point.
    const double first_baseline = row == 0 ? -1 : row == 1 ? block_height / 2 - 1 : block_height - 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        const std::string shown = text_with_codes_shown(lines[i], code_page);
        const double advance = text_advance(font, shown);
        const double x = -advance * column / 2;
        const double y = first_baseline - spacing * static_cast<double>(i);
        Text_placement placement;
        placement.style = style.empty() ? "STANDARD" : style;
        placement.font = font;
        placement.advance = advance;
        placement.along = scaled(along, height);
        placement.up = scaled(up, height);
        placement.origin =
            add_points(given[0], add_points(scaled(along, x * height), scaled(up, y * height)));
        placement.alignment_point = placement.origin;
        placement.code_page = code_page;
        auto text = std::make_unique<Coded_text_>(placement.origin, lines[i], height, common.colour);
        text->placement = std::make_unique<const Text_placement>(std::move(placement));
        file_entity(index, std::move(text));
    }
    return true;
}
