/*
 * Turns a dragged rectangle into a pan and a zoom factor, then applies them.
 */
#include "tools/window_zoom.h"

#include <algorithm>
#include <cstdlib>

std::optional<Window_zoom> window_zoom(Area_size area, Screen_point corner, Screen_point opposite,
                                       int min_side)
{
    const int width = std::abs(opposite.X - corner.X);
    const int height = std::abs(opposite.Y - corner.Y);
    if (width < min_side || height < min_side || area.width <= 0 || area.height <= 0)
        return std::nullopt;
    Window_zoom zoom;
    zoom.pan_dx = area.width / 2.0 - (corner.X + opposite.X) / 2.0;
    zoom.pan_dy = area.height / 2.0 - (corner.Y + opposite.Y) / 2.0;
    // The tighter side decides: 400 by 100 pixels in an area of 800 by 600 gives 0.5 and about
    // 0.17, so 0.5 is used.
    zoom.factor =
        std::max(static_cast<double>(width) / area.width, static_cast<double>(height) / area.height);
    return zoom;
}

void apply_window_zoom(Zoom_view& view, const Window_zoom& zoom)
{
    // The pan was measured in pixels at the current scale, so it must come before the zoom.
    view.pan_by_pixels(zoom.pan_dx, zoom.pan_dy);
    view.zoom_by(zoom.factor);
}
