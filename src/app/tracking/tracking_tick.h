#pragma once

#include "geometry/point3d.h"

class DXF_Entity;
class selection_lists;

enum class Tracking_mode { nearest, inside };

// What one tracking tick found, for the window to show.
struct Tick_outcome {
    // The entity found before the tick (not owned, may be none).
    DXF_Entity* previous = nullptr;
    // A new entity is found: redraw previous in its own colour, highlight the
    // new one.
    bool highlight_changed = false;
    // The point found moved: refresh the read-out.
    bool readout_changed = false;
};

// One tick of mouse tracking at world point p. hit_entity and hit_point are
// the window's tracking state, kept between ticks and updated here.
//
// Nearest mode asks the selection for the nearest vertex; nothing near enough
// changes nothing. Inside mode keeps the current figure for as long as p stays
// inside it, even when an earlier figure of the selection also contains p;
// otherwise it asks the selection for the first containing figure, and when
// none contains p the point found becomes (0, 0, 0) while the entity stays.
Tick_outcome tracking_tick(const selection_lists& selection, Tracking_mode mode, const Point3D& p,
                           DXF_Entity*& hit_entity, Point3D& hit_point);
