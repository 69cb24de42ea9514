#pragma once

#include "geometry/point3d.h"

#include <cstddef>
#include <vector>

class DXF_Entity;
class Entity_List;
struct Pointer_window;

struct Picked {
    DXF_Entity* entity = nullptr; // not owned; none when nothing is under p
    Entity_List* list = nullptr;
    std::size_t index = 0; // in the list
};

// The entity a click at p picks among the lists: the one whose lines, curves,
// point mark or text box pass nearest to p within `tolerance` (world units;
// on a tie the one drawn last, which shows on top); failing that, the
// smallest closed shape (circle, closed polyline, hatch) that contains p.
// With the pointer's window, only entities that may lie in it are looked at.
Picked pick_entity(const std::vector<Entity_List*>& lists, const Point3D& p, double tolerance,
                   const Pointer_window* window = nullptr);
