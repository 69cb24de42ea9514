/*
 * Estimates an entity's memory from a fixed cost, its vertex count and the lengths of its strings,
 * adding the attributes an insert carries.
 */
#include "dxf_read/extended/blocks/expansion_budget.h"

#include "entities/insert.h"
#include "entities/text.h"

namespace {

// An entity object with its slot in its list; a vertex as three doubles.
constexpr std::size_t bytes_per_entity = 64;
constexpr std::size_t bytes_per_vertex = 24;

std::size_t text_bytes(const Text_& text)
{
    std::size_t bytes = text.textstr.size();
    if (text.placement)
        bytes += sizeof(Text_placement) + text.placement->font.size() + text.placement->style.size();
    // An attribute is also a text, so its tag comes on top of the text's own bytes.
    if (const auto* attribute = dynamic_cast<const Attrib_*>(&text))
        bytes += attribute->tagstr.size();
    return bytes;
}

} // namespace

std::size_t approximate_entity_bytes(const DXF_Entity& entity)
{
    // An entity of 36 points without text comes to 64 + 24 * 36 = 928 bytes.
    std::size_t bytes = bytes_per_entity + bytes_per_vertex * static_cast<std::size_t>(entity.count_points());
    if (const auto* text = dynamic_cast<const Text_*>(&entity))
        bytes += text_bytes(*text);
    if (const auto* insert = dynamic_cast<const Insert_*>(&entity))
        for (const auto& attribute : insert->attribs)
            if (attribute)
                bytes += bytes_per_entity + text_bytes(*attribute);
    return bytes;
}
