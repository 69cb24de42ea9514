/*
 * Runs one tracking step by the given mode, updating the caller's entity and point in place and
 * reporting what changed against their old values.
 */
#include "app/tracking/tracking_tick.h"

#include "database/selection_lists.h"
#include "entities/entity.h"

Tick_outcome tracking_tick(const selection_lists& selection, Tracking_mode mode, const Point3D& p,
                           DXF_Entity*& hit_entity, Point3D& hit_point)
{
    Tick_outcome outcome;
    outcome.previous = hit_entity;
    // Copied first, because the searches write into hit_point itself.
    const Point3D old_point = hit_point;

    if (mode == Tracking_mode::nearest) {
        selection.find_closest_2D_point(p, hit_entity, hit_point);
    } else if (hit_entity != nullptr && hit_entity->is_point_inside_object2D(p)) {
        hit_entity->closest_vertex(p, hit_point);
    } else {
        selection.is_inside_object(p, hit_entity, hit_point);
    }

    // Without an entity both flags stay false, even if the point was changed.
    if (hit_entity != nullptr) {
        outcome.highlight_changed = hit_entity != outcome.previous;
        outcome.readout_changed = !points_equal(hit_point, old_point);
    }
    return outcome;
}
