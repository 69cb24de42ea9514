#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class DXF_Entity;
class Entity_List;

struct Property_row {
    std::string name;
    std::string value; // UTF-8
};

// What the properties panel shows of entity `index` of `list`: its type,
// layer, colour and linetype, its key coordinates (insertion point, ends,
// centre and radius, vertices), its length and area where it has them, and
// its text. Numbers as the coordinate read-out writes them; lengths carry
// the unit's name (none when empty).
std::vector<Property_row> entity_properties(const DXF_Entity& entity, const Entity_List& list,
                                            std::size_t index, std::string_view unit,
                                            std::string_view decimal_separator);

// Most vertices listed one by one; a longer polyline lists its first ones.
constexpr int listed_vertices = 12;
