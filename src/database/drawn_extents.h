#pragma once

#include "geometry/point3d.h"

#include <memory>
#include <optional>
#include <vector>

class DXF_Layer;

// A box of the world, lower and upper corner.
struct World_box {
    Point3D min{};
    Point3D max{};
};

// The box of what is drawn: every entity of every shown layer, as each
// entity measures what it shows (drawn_extents). Nothing when no shown layer has an entity with a
// finite box; the origin is never added by itself.
std::optional<World_box> drawn_extents(const std::vector<std::unique_ptr<DXF_Layer>>& layers);

// Header extents that enclose nothing (writers mark an empty drawing with a
// lower corner of 1e20 and an upper one of -1e20) or that are out of range
// would hide the whole drawing.
bool extents_usable(const Point3D& emin, const Point3D& emax);
