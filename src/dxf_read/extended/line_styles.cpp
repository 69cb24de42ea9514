// The extended reading of line styles: the LTYPE table's dash patterns, the
// header's $LTSCALE and $LWDEFAULT, the layers' linetypes and lineweights,
// and each entity's own where it differs from its layer's (kept on its entity
// list). None of this runs when the read options ask for the classic reading.

#include "dxf_read/dxf_reader.h"

#include "database/dxf_layer.h"
#include "entities/entity.h"
#include "entities/styles/line_style.h"

#include <algorithm>
#include <cmath>

namespace {

// Group 74 of an element: it carries a text (2) or a shape (4).
constexpr std::int32_t complex_element = 2 | 4;

bool usable_scale(double scale)
{
    return std::isfinite(scale) && scale > 0;
}

std::int32_t settled_lineweight(std::int32_t weight, std::int32_t fallback)
{
    if (weight < 0)
        return fallback;
    return std::min(weight, Line_style::largest_lineweight);
}

} // namespace

bool DXF_Reader::read_ltype_table()
{
    // An entry runs from its 0 "LTYPE" pair to the next 0 pair: its name (2),
    // then its elements (49), each maybe followed by its kind (74).
    bool in_entry = false;
    std::string name;
    std::vector<double> elements;
    const auto finish_entry = [&] {
        if (in_entry && !name.empty())
            linetypes_.insert_or_assign(upper_case_linetype(name), dash_pattern_of(elements));
        name.clear();
        elements.clear();
    };
    for (;;) {
        if (next_group_code() < 0) {
            finish_entry();
            return false;
        }
        try {
            if (group_code_ == 0) {
                finish_entry();
                in_entry = current_value_view() == "LTYPE";
                if (current_value_view() == "ENDTAB")
                    return true;
            } else if (!in_entry) {
                continue;
            } else if (group_code_ == 2 && name.empty()) {
                name.assign(current_value_view());
            } else if (group_code_ == 49 && elements.size() < max_linetype_elements) {
                elements.push_back(value_as_real());
            } else if (group_code_ == 74 && !elements.empty() &&
                       (value_as_integer() & complex_element) != 0) {
                // A text or shape stands in its element: drawn as the gap it
                // leaves.
                elements.back() = -std::fabs(elements.back());
            }
        } catch (const Unconvertible_value&) {
            // Counted; the entry goes on without it.
        }
    }
}

void DXF_Reader::take_layer_line_group(DXF_Layer& layer, std::int32_t code)
{
    if (code == 6) {
        layer.line_style.linetype.assign(current_value_view());
        return;
    }
    // 370: a layer's own weight; by layer or by block mean nothing here.
    const std::int32_t weight = value_as_integer();
    layer.line_style.lineweight = settled_lineweight(weight, default_lineweight_);
}

void DXF_Reader::resolve_layer_linetypes()
{
    for (const auto& layer : layers_) {
        Line_style& style = layer->line_style;
        const auto found = linetypes_.find(upper_case_linetype(style.linetype));
        if (is_continuous_linetype(style.linetype) || found == linetypes_.end() || found->second.empty()) {
            style.linetype.clear();
            style.dashes.clear();
            continue;
        }
        style.dashes = found->second;
        for (double& dash : style.dashes)
            dash *= linetype_scale_;
    }
}

Line_style DXF_Reader::resolve_line_style(const Line_groups& groups, const DXF_Layer& layer,
                                          const Line_style* block_line) const
{
    Line_style style;
    const std::string_view name = groups.linetype;
    if (name.empty() || same_linetype_name(name, "BYLAYER")) {
        style.linetype = layer.line_style.linetype;
        style.dashes = layer.line_style.dashes;
    } else if (same_linetype_name(name, "BYBLOCK")) {
        if (block_line != nullptr) {
            style.linetype = block_line->linetype;
            style.dashes = block_line->dashes;
        }
    } else if (!is_continuous_linetype(name)) {
        const auto found = linetypes_.find(upper_case_linetype(name));
        if (found != linetypes_.end() && !found->second.empty()) {
            style.linetype.assign(name);
            style.dashes = found->second;
            for (double& dash : style.dashes)
                dash *= linetype_scale_;
        }
    }
    // A solid line draws the same whatever scale it has.
    style.scale = usable_scale(groups.scale) && !style.dashes.empty() ? groups.scale : 1;
    switch (groups.lineweight) {
    case Line_groups::by_block:
        style.lineweight = block_line != nullptr ? block_line->lineweight : default_lineweight_;
        break;
    case Line_groups::by_default:
        style.lineweight = default_lineweight_;
        break;
    default:
        style.lineweight = settled_lineweight(groups.lineweight, layer.line_style.lineweight);
        break;
    }
    return style;
}

void DXF_Reader::keep_line_style(DXF_Layer& layer, const DXF_Entity& filed, const Line_groups& groups,
                                 const Line_style* block_line)
{
    // Most entities follow their layer in everything: nothing to keep.
    const bool by_layer = (groups.linetype.empty() || same_linetype_name(groups.linetype, "BYLAYER")) &&
                          groups.scale == 1 && groups.lineweight == Line_groups::by_layer;
    if (by_layer || !class_takes_line_style(filed.class_name()))
        return;
    const Line_style style = resolve_line_style(groups, layer, block_line);
    if (style == layer.line_style)
        return;
    Entity_List& list = layer.create_or_find_list_type(filed.class_name());
    list.set_line_style(static_cast<std::uint32_t>(list.num_entities() - 1), style);
}
