// MTEXT of the extended reading: its text read with its inline codes, laid
// out in lines and columns (mtext_layout.h), each run of one format on one
// line a text of its own, placed where the attachment point puts the block.

#include "dxf_read/dxf_reader.h"
#include "dxf_read/extended/later_pairs.h"
#include "dxf_read/extended/mtext/mtext_layout.h"
#include "entities/styles/aci_palette.h"
#include "entities/text.h"
#include "geometry/ocs.h"
#include "platform/text_measure.h"

#include <cmath>
#include <numbers>

namespace {

// Multiplies each component. With unit vectors as input, the factor becomes the length of the
// result, which is how the text's axes get their size below.
Point3D scaled(const Point3D& v, double factor)
{
    return make_point3D(v.x * factor, v.y * factor, v.z * factor);
}

Point3D unit_or(const Point3D& v, const Point3D& fallback)
{
    const double length = vector_length(v);
    // Written as a negated comparison so that a NaN length takes the fallback too, along with zero
    // and infinity. Past this test the division is by a positive finite number.
    if (!(length > 0) || !std::isfinite(length))
        return fallback;
    return scaled(v, 1 / length);
}

// Order matters: the normal (0, 0, 1) crossed with the direction (1, 0, 0) gives (0, 1, 0), up,
// and swapping the arguments would give down.
Point3D cross(const Point3D& a, const Point3D& b)
{
    return make_point3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The background an MTEXT asks for (groups 90, 63, 421, 45).
struct Mtext_background {
    std::int32_t flags = 0; // 1 a fill colour, 2 the window's colour, 16 a frame
    std::int32_t colour = -1;
    // Stays -1 until a group 421 is read. That value is masked to 24 bits and so is never
    // negative, which lets the sign tell given from absent.
    std::int32_t true_colour = -1;
    // Counted in text heights with the text itself included, so 1 means no margin around the
    // column.
    double border_scale = 1.5;
};

// Column values given as extended data: a 1070 pair names the group, the
// next pair gives its value (50: how many 1040 heights follow).
class Column_data_reader {
public:
    // Takes one extended pair at a time and keeps its place between calls. For example 1070=50,
    // 1070=2, 1040=3.5, 1040=4 names group 50, sets two heights to come, then appends 3.5 and 4 to
    // the column heights.
    void take(const DXF_Reader& reader, std::int32_t code, Mtext_columns& columns)
    {
        if (code == 1000) {
            const std::string_view value = reader.current_value_view();
            // Every 1000 string restarts the state, so one that is not a BEGIN marker, such as the
            // closing one, ends the reading until the next marker.
            inside_ = value == "ACAD_MTEXT_COLUMN_INFO_BEGIN" || value == "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN";
            group_ = 0;
            heights_left_ = 0;
            return;
        }
        if (!inside_ || (code != 1070 && code != 1040))
            return;
        // Heights come without a name before each, so this test must precede the name and value
        // pairing, or the first height would be taken for a group name.
        if (heights_left_ > 0) {
            columns.heights.push_back(reader.value_as_real());
            --heights_left_;
            return;
        }
        if (group_ == 0) {
            group_ = reader.value_as_integer();
            return;
        }
        const std::int32_t group = group_;
        // Cleared before the switch, so the next pair is a name again even when this group is
        // unknown and its value is passed over.
        group_ = 0;
        switch (group) {
        case 76:
            columns.count = reader.value_as_integer();
            break;
        case 48:
            columns.width = reader.value_as_real();
            break;
        case 49:
            columns.gutter = reader.value_as_real();
            break;
        case 46:
            columns.height = reader.value_as_real();
            break;
        case 50:
            // The cap bounds how many pairs a damaged count can claim as heights. Zero or a
            // negative count claims none, as the test above asks for more than 0.
            heights_left_ = std::min(reader.value_as_integer(), 1000);
            break;
        default:
            break;
        }
    }

private:
    bool inside_ = false;
    // The group named by the last 1070 and still waiting for its value; 0 when the next pair is a
    // name.
    std::int32_t group_ = 0;
    std::int32_t heights_left_ = 0;
};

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
    Mtext_background background;
    Mtext_columns columns;
    Column_data_reader column_data;
    // From group 101 on come the groups of an embedded object, whose 10, 40
    // and kin are not the text's own; it gives the columns.
    bool in_embedded_object = false;
    const bool read = read_pairs_with([&](std::int32_t code) {
        if (code == 101)
            in_embedded_object = true;
        // Tested before the embedded object, since extended data may follow that object and would
        // otherwise be dropped by its switch.
        if (code >= 1000) {
            column_data.take(*this, code, columns);
            return;
        }
        // The same codes mean other things here: 41 is a column height, not the reference width,
        // and 46 adds the height of one column instead of setting the height common to them. The
        // flag is not reset, so this holds up to the end of the entity.
        if (in_embedded_object) {
            switch (code) {
            case 72:
                columns.count = value_as_integer();
                break;
            case 44:
                columns.width = value_as_real();
                break;
            case 45:
                columns.gutter = value_as_real();
                break;
            case 41:
                columns.height = value_as_real();
                break;
            case 46:
                if (columns.heights.size() < 1000)
                    columns.heights.push_back(value_as_real());
                break;
            default:
                break;
            }
            return;
        }
        if (common.take(*this, code))
            return;
        if (take_point_group(*this, code, given)) {
            // Only the x or y of the direction counts as giving one. Once set, the direction wins
            // over the rotation of group 50, whichever comes first in the file.
            direction_given = direction_given || code == 11 || code == 21;
            return;
        }
        switch (code) {
        case 1:
            last_chunk.assign(current_value_view());
            break;
        case 3:
            // Long text comes in several pieces, so these are appended, while group 1 is assigned
            // and joined on after them once all pairs are read.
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
        case 45:
            background.border_scale = value_as_real();
            break;
        case 46:
            columns.height = value_as_real();
            break;
        case 48:
            columns.width = value_as_real();
            break;
        case 49:
            columns.gutter = value_as_real();
            break;
        case 50:
            rotation_degrees = value_as_real();
            break;
        case 63:
            background.colour = value_as_integer();
            break;
        case 71:
            attachment = value_as_integer();
            break;
        case 76:
            columns.count = value_as_integer();
            break;
        case 90:
            background.flags = value_as_integer();
            break;
        case 421:
            background.true_colour = value_as_integer() & 0xFFFFFF;
            break;
        default:
            break;
        }
    });
    if (!read)
        return false;
    const int index = layer_for_entity(common.layer);
    const Text_style& text_style_values = text_style(style);
    // A height of 0, given or left out, means the style's fixed height. This must come before the
    // settings are filled, because the layout and the border are measured from it.
    if (height == 0)
        height = text_style_values.fixed_height;
    // The negated test also catches NaN. Anything outside the range above 0 and up to 100 falls
    // back to single spacing.
    if (!(spacing_factor > 0) || !std::isfinite(spacing_factor) || spacing_factor > 100)
        spacing_factor = 1;
    if (attachment < 1 || attachment > 9)
        attachment = 1;

    Mtext_settings settings;
    settings.height = std::isfinite(height) ? height : 0;
    settings.reference_width = std::isfinite(reference_width) && reference_width > 0 ? reference_width : 0;
    settings.spacing_factor = spacing_factor;
    settings.attachment = attachment;
    settings.style_font = text_style_values.font;
    settings.code_page = text_code_page();
    // One unusable value discards all the column data, the collected heights included, so the
    // layout gets either a whole set or the defaults.
    if (columns.count > 1000 || !std::isfinite(columns.width) || !std::isfinite(columns.gutter) ||
        !std::isfinite(columns.height))
        columns = Mtext_columns{};
    settings.columns = columns;
    Mtext_format initial;
    // The format the text starts with; inline codes change it from there, run by run.
    initial.height = settings.height;
    const Mtext_content content = parse_mtext(first_chunks + last_chunk, initial);
    Mtext_layout layout = lay_out_mtext(content, settings);

    // The text's axes in the world: along its direction, and up in its plane.
    const Object_coordinates ocs(common.extrusion);
    Point3D along;
    if (direction_given) {
        // A direction of no length or a non-finite one falls back to the x axis of the entity's
        // own plane.
        along = unit_or(given[1], ocs.x_axis());
    } else {
        // The angle turns within the entity's plane, from its x axis towards its y axis: 90
        // degrees makes the text run along the y axis.
        const double angle = std::isfinite(rotation_degrees) ? rotation_degrees * std::numbers::pi / 180 : 0;
        along = add_points(scaled(ocs.x_axis(), std::cos(angle)), scaled(ocs.y_axis(), std::sin(angle)));
    }
    // Perpendicular to both the plane's normal and the text. If the given direction is parallel to
    // the normal the product is zero, and the plane's y axis stands in.
    const Point3D up = unit_or(cross(ocs.z_axis(), along), ocs.y_axis());
    // Turns layout coordinates, x along the text and y up, into world points measured from the
    // insertion point. No attachment shift is added here, as the layout was given the attachment.
    const auto world = [&](double x, double y) {
        return add_points(given[0], add_points(scaled(along, x), scaled(up, y)));
    };

    // The background of each column rides on the column's first text.
    std::vector<std::shared_ptr<Text_decor>> column_decor(layout.columns.size());
    if ((background.flags & 3) != 0 || (background.flags & 16) != 0) {
        const double scale = std::isfinite(background.border_scale) && background.border_scale >= 1 &&
                                     background.border_scale <= 5
                                 ? background.border_scale
                                 : 1.5;
        // The margin on each side: a height of 2 with a scale of 1.5 gives 2 * 0.5 = 1.
        const double border = settings.height * (scale - 1);
        for (std::size_t c = 0; c < layout.columns.size(); ++c) {
            const Mtext_box& box = layout.columns[c];
            auto decor = std::make_shared<Text_decor>();
            // The corners run round the box from the bottom left: bottom right, top right, top
            // left.
            decor->background = {
                world(box.left - border, box.bottom - border), world(box.right + border, box.bottom - border),
                world(box.right + border, box.top + border), world(box.left - border, box.top + border)};
            // Flags of 1 alone use the fill colour; 2 or 3 use the window's. With 16 alone this is
            // true as well, but no fill is asked for below.
            decor->background_is_window = (background.flags & 1) == 0 || (background.flags & 3) == 3;
            decor->background_colour = background.true_colour >= 0
                                           ? true_colour_screen(background.true_colour)
                                           : aci_screen_colour(background.colour);
            decor->frame = (background.flags & 16) != 0;
            decor->fill = (background.flags & 3) != 0;
            column_decor[c] = std::move(decor);
        }
    }

    // The member is changed for each run in the loop, so the entity's own value is kept here to
    // serve runs without a colour and to be put back at the end.
    const std::int32_t own_true_colour = entity_true_colour_;
    for (std::size_t i = 0; i < layout.runs.size(); ++i) {
        Mtext_run& run = layout.runs[i];
        std::shared_ptr<Text_decor> decor;
        // A negative column becomes a huge number in this cast and fails the bounds test below, so
        // such a run gets no background.
        const auto column = static_cast<std::size_t>(run.column);
        // The first run of a column takes the background and leaves the entry empty, so later runs
        // of that column do not cover earlier ones with it again.
        if (column < column_decor.size() && column_decor[column]) {
            decor = std::move(column_decor[column]);
            column_decor[column] = nullptr;
        }
        for (const Mtext_bar& bar : layout.bars) {
            if (static_cast<std::size_t>(bar.run) != i)
                continue;
            if (!decor)
                decor = std::make_shared<Text_decor>();
            decor->has_bar = true;
            decor->bar_from = world(bar.x1, bar.y1);
            decor->bar_to = world(bar.x2, bar.y2);
        }
        // An empty run is still filed when it carries a background or a bar, which would otherwise
        // be lost.
        if (run.text.empty() && !decor)
            continue;
        const Mtext_format& f = run.format;
        const double cap = f.height;
        // The limit keeps the tangent below from growing without bound as the slant nears 90
        // degrees.
        const double oblique =
            std::isfinite(f.oblique_degrees) && std::fabs(f.oblique_degrees) <= 85 ? f.oblique_degrees : 0;
        Text_placement placement;
        placement.style = style.empty() ? "STANDARD" : style;
        placement.font = run.font;
        placement.along = scaled(along, cap * f.width_factor);
        // The up axis leans along the text by the tangent of the slant: a height of 2 at 45
        // degrees goes 2 up and 2 along.
        placement.up =
            add_points(scaled(up, cap), scaled(along, cap * std::tan(oblique * std::numbers::pi / 180)));
        const double unit = cap * f.width_factor;
        // The advance is stored in multiples of the along axis: with a height of 2 and a width
        // factor of 0.8 the unit is 1.6, and an advance of 8 becomes 5. A unit of zero gives 0
        // instead of a division by it.
        placement.advance = unit > 0 && std::isfinite(run.advance / unit) ? run.advance / unit : 0;
        placement.origin = world(run.x, run.y);
        placement.alignment_point = placement.origin;
        placement.code_page = settings.code_page;
        placement.width_factor = f.width_factor;
        placement.oblique_degrees = oblique;
        placement.tracking = f.tracking;
        placement.decor = std::move(decor);
        const std::int32_t colour = f.colour >= 0 ? f.colour : common.colour;
        auto text = std::make_unique<Coded_text_>(placement.origin, std::move(run.text), cap, colour);
        text->placement = std::make_unique<const Text_placement>(std::move(placement));
        // An inline true colour comes first. An inline indexed colour must cancel the entity's
        // true colour, or the run would carry both; a run with neither keeps the entity's.
        entity_true_colour_ = f.true_colour >= 0 ? f.true_colour
                              : f.colour >= 0    ? no_true_colour
                                                 : own_true_colour;
        file_entity(index, std::move(text));
    }
    entity_true_colour_ = own_true_colour;
    return true;
}
