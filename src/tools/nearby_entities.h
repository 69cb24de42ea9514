#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <optional>
#include <vector>

class DXF_Entity;
class Entity_List;

// Where the pointer is in the view: its pixel box (grown by the tools'
// tolerance) and the view's mapping. With it the tools ask each list's own
// place index which entities may lie there, instead of looking at every
// entity of a large drawing at each move of the mouse.
struct Pointer_window {
    coord_convert map_fn;
    Pixel_area area;
};

// The indices of the entities of the list that may reach the window's area,
// ascending; nothing when every entity must be looked at (no window, or a
// list too short to keep an index). Valid until the next call for that list.
std::optional<std::vector<std::uint32_t>> entities_near(const Entity_List& list,
                                                        const Pointer_window* window);

// Calls visit(entity, index) for the entities of the list that may lie in
// the window (every entity without one), in list order.
template <class Visit>
void visit_entities_near(const Entity_List& list, const Pointer_window* window, Visit visit);

#include "database/entity_list.h"

template <class Visit>
void visit_entities_near(const Entity_List& list, const Pointer_window* window, Visit visit)
{
    const auto& entities = list.entities();
    if (const auto near = entities_near(list, window)) {
        for (const std::uint32_t index : *near)
            visit(*entities[index], static_cast<std::size_t>(index));
        return;
    }
    for (std::size_t index = 0; index < entities.size(); ++index)
        visit(*entities[index], index);
}
