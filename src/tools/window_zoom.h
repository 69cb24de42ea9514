#pragma once

#include "platform/canvas.h"
#include "view/view_state.h"

#include <optional>

// How the view moves to show a rectangle dragged on the drawing area: a pan
// that brings the rectangle's centre to the area's centre, then a zoom about
// the centre by `factor` (as Zoom_view::zoom_by takes it: below 1 zooms in)
// that fits the whole rectangle into the area.
struct Window_zoom {
    double pan_dx = 0;
    double pan_dy = 0;
    double factor = 1;
};

// Nothing for a rectangle narrower or lower than min_side pixels (a click,
// or a slip of the hand) or an empty area.
std::optional<Window_zoom> window_zoom(Area_size area, Screen_point corner, Screen_point opposite,
                                       int min_side = 4);

// Applies it to a view.
void apply_window_zoom(Zoom_view& view, const Window_zoom& zoom);
