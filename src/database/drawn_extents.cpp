#include "database/drawn_extents.h"

#include "database/dxf_layer.h"
#include "entities/entity.h"

#include <cmath>
#include <limits>

bool extents_usable(const Point3D& emin, const Point3D& emax)
{
    return std::isfinite(emin.x) && std::isfinite(emin.y) && std::isfinite(emax.x) && std::isfinite(emax.y) &&
           emin.x <= emax.x && emin.y <= emax.y;
}

std::optional<World_box> drawn_extents(const std::vector<std::unique_ptr<DXF_Layer>>& layers)
{
    // Seeded inside out, so the first entity sets both corners.
    constexpr double far = std::numeric_limits<double>::max();
    World_box box{make_point3D(far, far, far), make_point3D(-far, -far, -far)};
    for (const auto& layer : layers) {
        if (!layer->shown)
            continue;
        for (const auto& list : layer->entity_lists()) {
            list->drawn_extents(box.max, box.min);
        }
    }
    if (!extents_usable(box.min, box.max))
        return std::nullopt;
    // A drawing flat in z leaves z unseeded when no entity gives one.
    if (box.min.z > box.max.z)
        box.min.z = box.max.z = 0;
    return box;
}
