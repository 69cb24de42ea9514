/*
 * Keeps the mapping between a window on the world and the pixels of the screen, and changes it by
 * fitting, zooming and panning. World y grows upward and screen y downward, so conversions measure
 * from the window's left and top edges. Beside the current view it holds the home view, to which a
 * reset returns, and the last fit request, which a refit repeats. Until a first fit succeeds,
 * zooming, centring, panning by pixels and resetting do nothing. Edges, centre and scales have to
 * agree: the window's world size times the scale is its size in pixels.
 */
#include "view/view_state.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Casting a double outside the int32 range is undefined, so values are held to the range first.
// NaN would slip through both comparisons and gets the lowest value. 2.5 gives 2 and 3.5 gives 4.
std::int32_t nearest_pixel(double value)
{
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value))
        return std::numeric_limits<std::int32_t>::min();
    // The default rounding mode takes halves to the even neighbour.
    const double rounded = std::nearbyint(value);
    if (rounded <= lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

bool usable_scale(double scale)
{
    return std::isfinite(scale) && scale > 0;
}

// The largest scale at which a dx by dy box fits the usable width and height;
// a side of zero size sets no limit.
double fitting_scale(double usable_width, double usable_height, double dx, double dy)
{
    // A single point fits at any scale, so 1 is taken.
    if (dx == 0 && dy == 0)
        return 1.0;
    if (dx == 0)
        return usable_height / dy;
    if (dy == 0)
        return usable_width / dx;
    // The tighter side decides: a 100 by 50 box in 800 by 600 pixels allows 8 and 12, so 8 is
    // used.
    return std::fmin(usable_width / dx, usable_height / dy);
}

} // namespace

Screen_point world_to_screen(const view_state& view, double x, double y)
{
    return {nearest_pixel((x - view.x_min) * view.scale_x), nearest_pixel((view.y_max - y) * view.scale_y)};
}

World_xy screen_to_world(const view_state& view, Screen_point p)
{
    // With a zero scale the point maps to the window's left or top edge instead of dividing by
    // zero.
    const double dx = view.scale_x != 0 ? p.X / view.scale_x : 0;
    const double dy = view.scale_y != 0 ? p.Y / view.scale_y : 0;
    return {dx + view.x_min, view.y_max - dy};
}

bool Zoom_view::fit_to_extents(Area_size area, int margin_x, int margin_y, double x_min, double x_max,
                               double y_min, double y_max)
{
    const double usable_width = static_cast<double>(area.width) - 2.0 * margin_x;
    const double usable_height = static_cast<double>(area.height) - 2.0 * margin_y;
    if (!(usable_width > 0 && usable_height > 0))
        return false;

    const double dx = x_max - x_min;
    const double dy = y_max - y_min;
    // Also catches corners that are NaN or infinite, and a difference that overflows.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    view_state fit;
    fit.scale_x = fit.scale_y = fitting_scale(usable_width, usable_height, dx, dy);
    // A reversed box gives a negative scale and is refused here. Nothing has been stored yet, so a
    // failed fit leaves the old view as it was.
    if (!usable_scale(fit.scale_x))
        return false;

    fit.centre_x = (x_min + x_max) / 2;
    fit.centre_y = (y_min + y_max) / 2;
    // The window spans the whole area, margins included: 820 pixels at scale 8 show 102.5 units
    // around a box 100 wide.
    const double half_width = area.width / 2.0 / fit.scale_x;
    const double half_height = area.height / 2.0 / fit.scale_y;
    fit.x_min = fit.centre_x - half_width;
    fit.x_max = fit.centre_x + half_width;
    fit.y_min = fit.centre_y - half_height;
    fit.y_max = fit.centre_y + half_height;

    home_view_ = fit;
    view_ = fit;
    fitted_ = true;
    return true;
}

bool Zoom_view::fit(Area_size area, const Fit_request& request)
{
    if (!fit_to_extents(area, request.margin_x, request.margin_y, request.x_min, request.x_max, request.y_min,
                        request.y_max))
        return false;
    // Kept only on success, so a refit never repeats a request that failed when it was made.
    last_fit_ = request;
    return true;
}

bool Zoom_view::refit(Area_size area)
{
    if (!fitted_)
        return false;
    // Fitting replaces the home view as well, so it is saved and put back: a refit changes only
    // the current view.
    const view_state home = home_view_;
    const bool done = fit(area, last_fit_);
    home_view_ = home;
    return done;
}

void Zoom_view::set_fit_box(double x_min, double x_max, double y_min, double y_max)
{
    // Takes effect at the next refit; the margins and the current view stay as they are.
    last_fit_.x_min = x_min;
    last_fit_.x_max = x_max;
    last_fit_.y_min = y_min;
    last_fit_.y_max = y_max;
}

std::optional<Zoom_view::Scales> Zoom_view::zoomed_scales(double factor) const
{
    if (!fitted_ || !usable_scale(factor))
        return std::nullopt;
    // A factor above 1 zooms out: 2 turns scale 8 into 4. The results are checked too, since the
    // division can overflow to infinity or sink to zero.
    const Scales scales{view_.scale_x / factor, view_.scale_y / factor};
    if (!usable_scale(scales.x) || !usable_scale(scales.y))
        return std::nullopt;
    return scales;
}

void Zoom_view::zoom_by(double factor)
{
    const std::optional<Scales> scales = zoomed_scales(factor);
    if (!scales)
        return;
    const double new_scale_x = scales->x;
    const double new_scale_y = scales->y;
    view_.centre_x = (view_.x_min + view_.x_max) / 2;
    view_.centre_y = (view_.y_min + view_.y_max) / 2;
    // The size in pixels has to be taken with the old scales, before they are replaced. 102.5
    // units at scale 8 are 820 pixels, which at scale 4 show 205 units.
    const double pixel_width = (view_.x_max - view_.x_min) * view_.scale_x;
    const double pixel_height = (view_.y_max - view_.y_min) * view_.scale_y;
    view_.scale_x = new_scale_x;
    view_.scale_y = new_scale_y;
    rebuild_window(pixel_width, pixel_height);
}

void Zoom_view::centre_on(Screen_point p)
{
    if (!fitted_)
        return;
    // The point is read through the old window, so this comes before the rebuild.
    const World_xy centre = screen_to_world(p);
    view_.centre_x = centre.x;
    view_.centre_y = centre.y;
    rebuild_window((view_.x_max - view_.x_min) * view_.scale_x, (view_.y_max - view_.y_min) * view_.scale_y);
}

void Zoom_view::zoom_about(Screen_point p, double factor)
{
    const std::optional<Scales> scales = zoomed_scales(factor);
    if (!scales)
        return;
    const double new_scale_x = scales->x;
    const double new_scale_y = scales->y;
    // The world point under `p` and the window's pixel size are both read before the scales
    // change.
    const World_xy anchor = screen_to_world(p);
    const double pixel_width = (view_.x_max - view_.x_min) * view_.scale_x;
    const double pixel_height = (view_.y_max - view_.y_min) * view_.scale_y;
    view_.scale_x = new_scale_x;
    view_.scale_y = new_scale_y;
    // Solves for the edges that keep the anchor under `p`. With the anchor at x 50 and `p` at
    // pixel 400, going from scale 8 to 4 moves the left edge from 0 to -50.
    view_.x_min = anchor.x - p.X / new_scale_x;
    view_.y_max = anchor.y + p.Y / new_scale_y;
    view_.x_max = view_.x_min + pixel_width / new_scale_x;
    view_.y_min = view_.y_max - pixel_height / new_scale_y;
    view_.centre_x = (view_.x_min + view_.x_max) / 2;
    view_.centre_y = (view_.y_min + view_.y_max) / 2;
}

void Zoom_view::pan_by_pixels(double dx, double dy)
{
    if (!fitted_)
        return;
    const double world_dx = dx / view_.scale_x;
    const double world_dy = dy / view_.scale_y;
    // The window moves against the shift so that the drawing follows it: 80 pixels right at scale
    // 8 takes the edges 10 units left. For y the sign turns, as screen y runs downward.
    view_.x_min -= world_dx;
    view_.x_max -= world_dx;
    view_.centre_x -= world_dx;
    view_.y_min += world_dy;
    view_.y_max += world_dy;
    view_.centre_y += world_dy;
}

void Zoom_view::reset()
{
    if (!fitted_)
        return;
    view_ = home_view_;
    // A factor of 1 keeps the scales and works out the centre and edges afresh from the home view.
    zoom_by(1.0);
}

void Zoom_view::reset(Area_size area)
{
    if (!fitted_)
        return;
    view_ = home_view_;
    // The home view may have been fitted to an area of another size; its centre and scales stay,
    // and its edges are set for this one.
    keep_centre(area);
}

void Zoom_view::keep_centre(Area_size area)
{
    if (!fitted_)
        return;
    // The scales are untouched, so a larger area shows more of the world rather than a larger
    // drawing.
    rebuild_window(area.width, area.height);
}

void Zoom_view::pan_horizontal(int from, int to)
{
    if (from == to)
        return;
    // Each step is 2% of the window's width: from 10 to 15 in a window 100 units wide moves it 10
    // units right. The cast comes before the subtraction so that distant ints cannot overflow.
    const double d = (view_.x_max - view_.x_min) * (static_cast<double>(to) - from) * 0.02;
    view_.centre_x += d;
    view_.x_min += d;
    view_.x_max += d;
}

void Zoom_view::pan_vertical(int from, int to)
{
    if (from == to)
        return;
    const double d = (view_.y_max - view_.y_min) * (static_cast<double>(to) - from) * 0.02;
    // A growing position moves the window down, towards smaller world y.
    view_.centre_y -= d;
    view_.y_min -= d;
    view_.y_max -= d;
}

// The window keeps its size in pixels and its centre; its world edges follow
// the current scales.
void Zoom_view::rebuild_window(double pixel_width, double pixel_height)
{
    // Uses the stored centre and scales, so callers must set these first, and the scales must not
    // be zero.
    view_.x_min = view_.centre_x - pixel_width / 2 / view_.scale_x;
    view_.x_max = view_.centre_x + pixel_width / 2 / view_.scale_x;
    view_.y_min = view_.centre_y - pixel_height / 2 / view_.scale_y;
    view_.y_max = view_.centre_y + pixel_height / 2 / view_.scale_y;
}
