/*
 * Visits the entities near the pointer in one pass and keeps two candidates: the closest drawn
 * shape within tolerance, and the smallest shape around the point, which is returned only when the
 * first stays empty.
 */
#include "tools/picking.h"

#include "database/entity_list.h"
#include "entities/entity.h"
#include "tools/nearby_entities.h"
#include "tools/shape_geometry.h"

#include <cmath>

Picked pick_entity(const std::vector<Entity_List*>& lists, const Point3D& p, double tolerance,
                   const Pointer_window* window)
{
    Picked near;
    double near_distance = INFINITY;
    Picked around;
    double around_area = INFINITY;
    for (Entity_List* list : lists) {
        visit_entities_near(*list, window, [&](DXF_Entity& entity, std::size_t i) {
            const auto distance = distance_to_entity(entity, p);
            if (distance && *distance <= tolerance && *distance <= near_distance) {
                near = {&entity, list, i};
                near_distance = *distance;
            }
            // Once a near hit exists the containment test can no longer change the result, so it
            // is skipped.
            if (near.entity == nullptr && entity.is_point_inside_object2D(p)) {
                const auto area = entity_area(entity);
                // A containing shape without an area counts as infinitely large, so one with a
                // finite area replaces it.
                const double size = area ? *area : INFINITY;
                if (around.entity == nullptr || size <= around_area) {
                    around = {&entity, list, i};
                    around_area = size;
                }
            }
        });
    }
    return near.entity ? near : around;
}
