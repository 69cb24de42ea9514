#pragma once

#include "view/view_state.h"

// What a scroll bar shows of a view onto a drawing. The bar spans the
// drawing's box together with the view (so the view can always be reached
// back), its thumb is the view: thumb size = visible share, position = where
// the view is. Units are pixels at the view's scale, fewer where the span
// would not fit a bar's integer range.
struct Scroll_axis {
    int maximum = 0;           // the bar's range is 0..maximum
    int page = 1;              // the thumb's size
    int value = 0;             // the thumb's place: 0 = the left or top end
    double world_per_unit = 0; // how far one unit moves the view in world units
    friend bool operator==(const Scroll_axis&, const Scroll_axis&) = default;
};

// The horizontal bar: value 0 shows the left end of the span.
Scroll_axis horizontal_axis(const view_state& view, double box_min_x, double box_max_x);
// The vertical bar: value 0 shows the top end (the largest world y).
Scroll_axis vertical_axis(const view_state& view, double box_min_y, double box_max_y);

// How far the view moves in world units when a bar goes from the axis's value
// to `to`: positive is right along the horizontal bar and down the vertical one.
double scroll_shift(const Scroll_axis& axis, int to);
