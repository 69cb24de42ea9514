// Text styles of the extended reading: the STYLE table, and the placement
// of single-line texts and attributes by their groups and their style.

#include "dxf_read/abstract_entity.h"
#include "dxf_read/dxf_reader.h"
#include "entities/text.h"
#include "geometry/code_page_text.h"
#include "geometry/ocs.h"

#include <algorithm>
#include <cctype>

namespace {

std::string upper_ascii(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// A style without a font file draws with the basic shape font.
const Text_style& default_style()
{
    static const Text_style style;
    return style;
}

// An entry taking its values from group codes, once its name is known.
void take_style_group(Text_style& style, std::int32_t code, const DXF_Reader& reader)
{
    switch (code) {
    case 3:
        style.font.assign(reader.current_value_view());
        break;
    case 4:
        style.bigfont.assign(reader.current_value_view());
        break;
    case 40:
        style.fixed_height = reader.value_as_real();
        break;
    case 41:
        style.width_factor = reader.value_as_real();
        break;
    case 50:
        style.oblique_degrees = reader.value_as_real();
        break;
    case 71:
        style.generation = reader.value_as_integer();
        break;
    default:
        break;
    }
}

} // namespace

bool DXF_Reader::read_style_table()
{
    // An entry runs from its 0 "STYLE" pair to the next 0 pair; its name is
    // its first group 2. Values may come before the name.
    bool in_entry = false;
    bool named = false;
    std::string name;
    Text_style style;
    const auto keep = [&] {
        if (in_entry && named && !name.empty()) {
            if (style.font.empty())
                style.font = default_style().font;
            text_styles_.insert_or_assign(upper_ascii(name), style);
        }
    };
    for (;;) {
        if (next_group_code() < 0)
            return false;
        if (group_code_ == 0) {
            keep();
            if (current_value_view() == "ENDTAB")
                return true;
            in_entry = current_value_view() == "STYLE";
            named = false;
            name.clear();
            style = Text_style{};
        } else if (in_entry && group_code_ == 2 && !named) {
            name.assign(current_value_view());
            named = true;
        } else if (in_entry) {
            try {
                take_style_group(style, group_code_, *this);
            } catch (const Unconvertible_value&) {
                // Counted; the style keeps what it had.
            }
        }
    }
}

const Text_style& DXF_Reader::text_style(std::string_view name) const
{
    const auto found = text_styles_.find(upper_ascii(name.empty() ? "STANDARD" : name));
    return found == text_styles_.end() ? default_style() : found->second;
}

std::unique_ptr<const Text_placement> DXF_Reader::text_placement(const abstract_entity& staged,
                                                                 bool attribute) const
{
    const Text_style& style = text_style(staged.style);
    Text_groups groups;
    groups.rotation_degrees = staged.ang1;
    groups.width_factor = staged.width_factor.value_or(style.width_factor);
    groups.oblique_degrees = staged.ang2 != 0 ? staged.ang2 : style.oblique_degrees;
    groups.mirror_flags = staged.mirror_flags.value_or(style.generation);
    groups.horizontal = staged.horizontal_alignment;
    groups.vertical = attribute ? staged.vertical_alignment_74 : staged.vertical_alignment_73;
    groups.alignment_point = staged.points[1];
    groups.extrusion = staged.extrusion;
    groups.style = staged.style.empty() ? "STANDARD" : staged.style;
    groups.font = style.font;
    const double height = staged.radius_or_height != 0 ? staged.radius_or_height : style.fixed_height;
    const std::string code_page = text_code_page();
    auto placement = std::make_unique<Text_placement>(
        place_text(groups, staged.points[0], height, text_with_codes_shown(staged.string, code_page)));
    placement->code_page = code_page;
    // An attribute flagged invisible (70, bit 1) is kept but not shown.
    placement->invisible = attribute && (staged.flag_70 & 1) != 0;
    return placement;
}

std::string DXF_Reader::text_code_page() const
{
    Code_page_memo& memo = code_page_memo_;
    if (!memo.known || memo.version != file_version_ || memo.code_page != file_code_page_) {
        memo.version = file_version_;
        memo.code_page = file_code_page_;
        // From R2007 (AC1021) on, texts are UTF-8, which the default rule reads.
        memo.text_code_page = file_version_ >= "AC1021" ? std::string() : iconv_name_of_code_page(file_code_page_);
        memo.known = true;
    }
    return memo.text_code_page;
}

std::string DXF_Reader::shown_name(std::string_view bytes) const
{
    return options_.classic ? std::string(bytes) : name_with_escapes_shown(bytes, text_code_page());
}

void DXF_Reader::place_attribute(Attrib_& attribute, const abstract_entity& staged) const
{
    attribute.p1 = Object_coordinates(staged.extrusion).to_world(staged.points[0]);
    attribute.placement = text_placement(staged, true);
}
