// MTEXT of the extended reading: one text per line, the block of lines placed
// where its attachment point puts it.

#include "dxf_read/dxf_reader.h"
#include "dxf_read/extended/later_pairs.h"
#include "dxf_read/extended/mtext_codes.h"
#include "entities/text.h"
#include "geometry/display_text.h"

#include <cmath>
#include <numbers>

namespace {

// Lines lie 5/3 of the text height apart, top to top.
constexpr double line_spacing = 5.0 / 3.0;
// A character is taken to be this part of the height wide where a line's
// width must be guessed (centred and right-aligned lines).
constexpr double character_width = 0.6;

std::size_t character_count(std::string_view bytes)
{
    const std::string text = display_text(bytes);
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

bool DXF_Reader::read_mtext()
{
    Later_common common;
    Point3D given[2] = {}; // insertion point (10) and x direction (11)
    bool direction_given = false;
    double height = 0;
    double rotation_degrees = 0;
    std::int32_t attachment = 1;
    std::string first_chunks; // group 3, in order
    std::string last_chunk;   // group 1
    const bool read = read_pairs_with([&](std::int32_t code) {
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
        case 40:
            height = value_as_real();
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
    const std::vector<std::string> lines = mtext_lines(first_chunks + last_chunk);
    if (attachment < 1 || attachment > 9)
        attachment = 1;
    // Attachment 1 to 9: top, middle, bottom rows of left, centre, right.
    const int column = (attachment - 1) % 3;
    const int row = (attachment - 1) / 3;
    const double block_height = height * (1 + line_spacing * static_cast<double>(lines.size() - 1));
    const double top = row * block_height / 2;
    const double angle =
        direction_given ? std::atan2(given[1].y, given[1].x) : rotation_degrees * std::numbers::pi / 180;
    const double c = std::isfinite(angle) ? std::cos(angle) : 1;
    const double s = std::isfinite(angle) ? std::sin(angle) : 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        const double width = character_width * height * static_cast<double>(character_count(lines[i]));
        // Offsets along the text direction (dx) and up from it (dy).
        const double dx = -width * column / 2;
        const double dy = top - line_spacing * height * static_cast<double>(i);
        const Point3D at =
            make_point3D(given[0].x + dx * c - dy * s, given[0].y + dx * s + dy * c, given[0].z);
        file_entity(index, std::make_unique<Coded_text_>(at, lines[i], height, common.colour));
    }
    return true;
}
