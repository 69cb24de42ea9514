#pragma once

#include "platform/canvas.h"

#include <optional>

// World <-> drawing-area arithmetic of the zoom panel, free of any toolkit so
// the command line can fit an image with it too.
//
// World y grows upwards, screen Y downwards: y_max is the top pixel row.

// The window onto the world.
struct view_state {
    double scale_x = 0;  // drawing-area pixels per world unit along x
    double scale_y = 0;  // drawing-area pixels per world unit along y
    double x_min = 0;    // world x at the left edge
    double x_max = 0;    // world x at the right edge, as last computed
    double y_min = 0;    // world y at the bottom edge, as last computed
    double y_max = 0;    // world y at the top edge
    double centre_x = 0; // world x of the window centre
    double centre_y = 0; // world y of the window centre
    friend bool operator==(const view_state&, const view_state&) = default;
};

struct World_xy {
    double x = 0;
    double y = 0;
};

struct Area_size {
    int width = 0;
    int height = 0;
};

// What a fit was asked to show: the world box and the margins around it,
// kept so the same fit can be made again at another size.
struct Fit_request {
    int margin_x = 0;
    int margin_y = 0;
    double x_min = 0;
    double x_max = 0;
    double y_min = 0;
    double y_max = 0;
};

// Nearest pixel, halves to even, clamped to the 32-bit range. A non-finite
// result lands far outside the area instead of overflowing.
Screen_point world_to_screen(const view_state& view, double x, double y);

// The world point of a pixel. An axis with no scale yet (before any fit)
// contributes the window edge instead of dividing by zero.
World_xy screen_to_world(const view_state& view, Screen_point p);

// The mapping state of a zoom panel: the view of the last fit, the current
// view and the operations the panel's controls perform on it. It is also the
// callable handed to drawing operations as their coord_convert.
class Zoom_view {
public:
    // Fits the world box into an area of the given size, shrunk by the
    // margins on both sides, centred, with one scale for both axes: the
    // largest at which the whole box fits. A box of zero width or height is
    // fitted by its other side; a single point gets scale 1.0. Returns false,
    // changing nothing, when no usable view results (no room left inside the
    // margins, a box that is not finite, or a scale that is not a positive
    // finite number).
    bool fit_to_extents(Area_size area, int margin_x, int margin_y, double x_min, double x_max, double y_min,
                        double y_max);

    // The same fit, remembering the request for refit().
    bool fit(Area_size area, const Fit_request& request);
    // Fits the last requested box again into an area of the given size. The
    // view the reset returns to stays that of the last fit. Does nothing
    // unless fitted; returns whether the view changed.
    bool refit(Area_size area);
    // Changes the box that refit() fits (the drawing shows other layers now)
    // without moving the view.
    void set_fit_box(double x_min, double x_max, double y_min, double y_max);

    Screen_point coord_convert(double x, double y) const { return world_to_screen(view_, x, y); }
    Screen_point operator()(double x, double y) const { return coord_convert(x, y); }
    World_xy screen_to_world(Screen_point p) const { return ::screen_to_world(view_, p); }

    // Zooms about the window centre: factor > 1 shows more of the world.
    // Does nothing unless fitted, or when the factor or the resulting scales
    // are not positive finite numbers.
    void zoom_by(double factor);
    // Moves the window so the world point under the pixel is its centre,
    // keeping the scales. Does nothing unless fitted.
    void centre_on(Screen_point p);
    // Zooms by the factor about a pixel: the world point under it stays under
    // it. Does nothing unless fitted, or when the factor or the resulting
    // scales are not positive finite numbers.
    void zoom_about(Screen_point p, double factor);
    // Moves the picture by (dx, dy) pixels, keeping the scales: what showed
    // at pixel (X, Y) shows at (X + dx, Y + dy). Does nothing unless fitted.
    void pan_by_pixels(double dx, double dy);
    // Back to the view of the last fit. Does nothing unless fitted.
    void reset();
    // Back to the last fit's scale and centre in an area of the given size,
    // so the fitted box sits in its middle however the area changed since.
    // Does nothing unless fitted.
    void reset(Area_size area);
    // The area changed size: the world point at its centre stays there and
    // the scales stay. Does nothing unless fitted.
    void keep_centre(Area_size area);

    // Scroll bar moved from position `from` to `to`: one unit pans by 2 per
    // cent of the window. A larger vertical position shows lower world y.
    void pan_horizontal(int from, int to);
    void pan_vertical(int from, int to);

    const view_state& view() const { return view_; }
    const view_state& home_view() const { return home_view_; }
    // The box refit() fits: the drawing's extent the scroll bars span.
    const Fit_request& fit_request() const { return last_fit_; }
    bool fitted() const { return fitted_; }

private:
    struct Scales {
        double x;
        double y;
    };
    // The scales after zooming in by factor, when both stay usable.
    std::optional<Scales> zoomed_scales(double factor) const;
    void rebuild_window(double pixel_width, double pixel_height);

    view_state home_view_;
    view_state view_;
    Fit_request last_fit_;
    bool fitted_ = false;
};
