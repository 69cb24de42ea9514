#include "view/scroll_bar_mapping.h"

#include <algorithm>
#include <cmath>

namespace {

// Bars hold ints; a span is cut into at most this many units.
constexpr double most_units = 1e8;

// One axis: the view's edges and the box's, both in world units along the
// bar's direction (the vertical bar's direction runs from top to bottom, so
// its world coordinates come in negated).
Scroll_axis axis(double view_low, double view_high, double box_low, double box_high, double pixels_per_unit)
{
    const double view_size = view_high - view_low;
    if (!(std::isfinite(view_low) && std::isfinite(view_high) && view_size > 0 &&
          std::isfinite(pixels_per_unit) && pixels_per_unit > 0))
        return {};
    // A box that is not usable (nothing loaded, a broken extent) adds nothing.
    const bool box_usable = std::isfinite(box_low) && std::isfinite(box_high) && box_low <= box_high;
    const double low = box_usable ? std::min(box_low, view_low) : view_low;
    const double high = box_usable ? std::max(box_high, view_high) : view_high;
    const double span = high - low;
    double units_per_world = pixels_per_unit;
    if (!(span * units_per_world <= most_units))
        units_per_world = most_units / span;

    Scroll_axis result;
    result.world_per_unit = 1 / units_per_world;
    const double total = std::round(span * units_per_world);
    result.page = static_cast<int>(std::clamp(std::round(view_size * units_per_world), 1.0, most_units));
    result.maximum = static_cast<int>(std::max(0.0, total - result.page));
    result.value = static_cast<int>(
        std::clamp(std::round((view_low - low) * units_per_world), 0.0, static_cast<double>(result.maximum)));
    return result;
}

} // namespace

Scroll_axis horizontal_axis(const view_state& view, double box_min_x, double box_max_x)
{
    return axis(view.x_min, view.x_max, box_min_x, box_max_x, view.scale_x);
}

Scroll_axis vertical_axis(const view_state& view, double box_min_y, double box_max_y)
{
    return axis(-view.y_max, -view.y_min, -box_max_y, -box_min_y, view.scale_y);
}

double scroll_shift(const Scroll_axis& axis, int to)
{
    return (static_cast<double>(to) - axis.value) * axis.world_per_unit;
}
