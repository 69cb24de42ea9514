#pragma once

#include "geometry/affine_transform.h"

#include <memory>

class DXF_Entity;

// A new entity showing `entity` moved, scaled and rotated by `placement`,
// with the same colour number. Each class keeps its class where the
// transformation lets it: a circle or arc that would turn into an ellipse
// becomes a Polyline_ following the ellipse within 1/1000 of its size; a
// text moves and scales its height by the placement's y scale. Null for a
// class it does not know.
std::unique_ptr<DXF_Entity> transformed_copy(const DXF_Entity& entity, const Affine_transform& placement);
