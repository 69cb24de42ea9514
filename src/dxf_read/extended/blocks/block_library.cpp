/*
 * Keeps block definitions in a list with an index by upper-case name, and turns a reference's
 * fields into the transform that places one grid cell of its block. A definition is opened with
 * begin, filled through its index, and linked to the blocks it shows by resolve_references once
 * all are present. Definitions are only appended until clear empties list and index together, so
 * an index handed out stays valid until then.
 */
#include "dxf_read/extended/blocks/block_library.h"

#include "dxf_read/dxf_reader.h"
#include "entities/entity.h"
#include "geometry/ocs.h"

#include <numbers>

namespace {

std::string upper_ascii(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    // Only the text is folded, so the prefix must be given in upper case.
    return text.size() >= prefix.size() && upper_ascii(text.substr(0, prefix.size())) == prefix;
}

} // namespace

void Block_reference::take_group(std::int32_t code, const DXF_Reader& reader)
{
    switch (code) {
    case 41:
        scale.x = reader.value_as_real();
        break;
    case 42:
        scale.y = reader.value_as_real();
        break;
    case 43:
        scale.z = reader.value_as_real();
        break;
    case 44:
        column_spacing = reader.value_as_real();
        break;
    case 45:
        row_spacing = reader.value_as_real();
        break;
    case 71:
        rows = reader.value_as_integer();
        break;
    default:
        break;
    }
}

Affine_transform Block_reference::placement(const Point3D& base, std::int32_t column, std::int32_t row) const
{
    if (at_origin)
        return {};
    constexpr double radians_per_degree = std::numbers::pi / 180.0;
    const Object_coordinates ocs(extrusion);
    // The grid steps along the rotated axes, unscaled.
    const Point3D cell = make_point3D(column * column_spacing, row * row_spacing, 0);
    // The last transform in the chain acts on a point first. With base (1,0), scale 2, column 1 at
    // spacing 10, rotation 90 and insertion (5,5), the point (2,0) goes to (1,0), (2,0), (12,0),
    // (0,12) and then (5,17).
    return Affine_transform::axes(ocs.x_axis(), ocs.y_axis(), ocs.z_axis())
        .then_after(Affine_transform::translation(insertion))
        .then_after(Affine_transform::rotation_z(rotation_degrees * radians_per_degree))
        .then_after(Affine_transform::translation(cell))
        .then_after(Affine_transform::scaling(scale.x, scale.y, scale.z))
        .then_after(Affine_transform::translation(make_point3D(-base.x, -base.y, -base.z)));
}

Block_item::Block_item() = default;
Block_item::Block_item(Block_item&&) noexcept = default;
Block_item& Block_item::operator=(Block_item&&) noexcept = default;
Block_item::~Block_item() = default;

bool Block_library::is_layout_block(std::string_view name)
{
    return starts_with_ignoring_case(name, "*MODEL_SPACE") || starts_with_ignoring_case(name, "*PAPER_SPACE");
}

int Block_library::begin(std::string_view name, const Point3D& base)
{
    if (is_layout_block(name))
        return -1;
    const int index = static_cast<int>(definitions_.size());
    // A repeated name in any ASCII case leaves the first definition in place. Testing before the
    // push keeps list and index in step.
    if (!index_by_name_.try_emplace(upper_ascii(name), index).second)
        return -1;
    definitions_.push_back(Block_definition{std::string(name), base, {}, false, false});
    return index;
}

int Block_library::find(std::string_view name) const
{
    const auto found = index_by_name_.find(upper_ascii(name));
    return found == index_by_name_.end() ? -1 : found->second;
}

void Block_library::resolve_references()
{
    // Waiting for the whole list lets a block refer to one defined after it.
    for (Block_definition& definition : definitions_)
        for (Block_item& item : definition.items)
            if (item.reference)
                item.block_index = find(item.reference->name);
}

void Block_library::clear()
{
    definitions_.clear();
    index_by_name_.clear();
}
