#include "view/scroll_bar_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A 400 x 200 pixel window at 2 pixels per unit, left edge at x, top at y.
view_state window_at(double x, double y, double scale = 2)
{
    view_state view;
    view.scale_x = view.scale_y = scale;
    view.x_min = x;
    view.x_max = x + 400 / scale;
    view.y_max = y;
    view.y_min = y - 200 / scale;
    view.centre_x = (view.x_min + view.x_max) / 2;
    view.centre_y = (view.y_min + view.y_max) / 2;
    return view;
}

} // namespace

TEST(Scroll_bars, ThumbIsTheViewsShareAndPlaceInTheBoxAndView)
{
    // The box 0..1000 x 0..500; the window is 200 x 100 world units.
    const struct {
        double left, top;
        Scroll_axis h, v;
    } cases[] = {
        // Inside the box: thumb a fifth of the span, at the view's place.
        {0, 500, {1600, 400, 0, 0.5}, {800, 200, 0, 0.5}},
        {400, 300, {1600, 400, 800, 0.5}, {800, 200, 400, 0.5}},
        {800, 100, {1600, 400, 1600, 0.5}, {800, 200, 800, 0.5}},
        // Beyond the box the span grows to take the view in.
        {-100, 600, {1800, 400, 0, 0.5}, {1000, 200, 0, 0.5}},
        {900, 0, {1800, 400, 1800, 0.5}, {1000, 200, 1000, 0.5}},
    };
    for (const auto& c : cases) {
        const view_state view = window_at(c.left, c.top);
        EXPECT_EQ(horizontal_axis(view, 0, 1000), c.h) << c.left;
        EXPECT_EQ(vertical_axis(view, 0, 500), c.v) << c.top;
    }

    // A view that shows the whole box fills the bar.
    const view_state whole = window_at(-10, 510, 0.25);
    EXPECT_EQ(horizontal_axis(whole, 0, 1000), (Scroll_axis{0, 400, 0, 4}));
    EXPECT_EQ(vertical_axis(whole, 0, 500), (Scroll_axis{0, 200, 0, 4}));
}

TEST(Scroll_bars, MovingTheThumbShiftsTheViewByItsWorldDistance)
{
    const view_state view = window_at(400, 300);
    const Scroll_axis h = horizontal_axis(view, 0, 1000);
    EXPECT_DOUBLE_EQ(scroll_shift(h, h.value + 100), 50);
    EXPECT_DOUBLE_EQ(scroll_shift(h, 0), -400);
    // Down the vertical bar is down the drawing: a positive shift.
    const Scroll_axis v = vertical_axis(view, 0, 500);
    EXPECT_DOUBLE_EQ(scroll_shift(v, v.maximum), 200);
}

TEST(Scroll_bars, HugeSpansAndUnusableViewsStayInRange)
{
    // Zoomed far in on a wide box: fewer units than pixels, the same shares.
    const view_state deep = window_at(5e6, 0, 1e3);
    const Scroll_axis h = horizontal_axis(deep, 0, 1e7);
    EXPECT_LE(static_cast<double>(h.maximum) + h.page, 1e8 + 1);
    EXPECT_GE(h.page, 1);
    EXPECT_NEAR(static_cast<double>(h.value) / (h.maximum + h.page), 0.5, 1e-6);
    EXPECT_NEAR(scroll_shift(h, h.value + h.page), 0.4, 1e-3);

    // No view yet, or a box that is not finite: an empty bar, or the view alone.
    EXPECT_EQ(horizontal_axis(view_state{}, 0, 10), Scroll_axis{});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(horizontal_axis(window_at(0, 0), nan, 10), (Scroll_axis{0, 400, 0, 0.5}));
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(vertical_axis(window_at(0, 0), -inf, inf), (Scroll_axis{0, 200, 0, 0.5}));
}
