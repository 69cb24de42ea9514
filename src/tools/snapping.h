#pragma once

#include "geometry/point3d.h"

#include <span>
#include <vector>

class Entity_List;
struct Pointer_window;

enum class Snap_kind { none, vertex, midpoint, centre };

struct Snap {
    Snap_kind kind = Snap_kind::none;
    Point3D point{};
};

// The point a click at p snaps to: the nearest, within `tolerance` (world
// units), of the vertices of the lists (each entity's nearest vertex, as
// the tracking's search finds it, and the ends of arcs), the extra points given (the
// measurement's own, so a path can be closed on its first point), the
// midpoints of lines and of polyline segments (on the arc for a bulged
// one) and the centres of circles and arcs. A vertex wins a tie. Without
// any, kind none and p itself. With the pointer's window, only entities that
// may lie in it are looked at (its area must hold the tolerance around p).
Snap find_snap(const std::vector<Entity_List*>& lists, const Point3D& p, double tolerance,
               std::span<const Point3D> extra_vertices = {}, const Pointer_window* window = nullptr);
