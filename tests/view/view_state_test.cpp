/*
 * Checks the arithmetic that ties world coordinates to pixels, and the view that fitting, zooming,
 * panning and resizing leave behind. Most tests start from a view fitted with a margin of 20,
 * change it, and compare the result with a saved copy or with pixels worked out by hand. Screen Y
 * grows downwards while world y grows upwards, so a window is anchored at x_min and y_max. The
 * view and the home view are checked apart, because a refit replaces the first and keeps the
 * second.
 */
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The ends of the 32-bit range are the values that out-of-range coordinates must take instead of
// wrapping round.
constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

// The fields stand in the order in which fit_to_extents takes its extents, so a braced list reads
// the same in both places.
struct Box {
    double x_min, x_max, y_min, y_max;
};

// Uses the one margin for both directions. A failed fit is reported but does not stop the caller,
// which then gets an unfitted view back.
Zoom_view fitted(Area_size area, Box box, int margin = 20)
{
    Zoom_view view;
    EXPECT_TRUE(view.fit_to_extents(area, margin, margin, box.x_min, box.x_max, box.y_min, box.y_max));
    return view;
}

void expect_views_near(const view_state& a, const view_state& b)
{
    // The scales are compared relative to their size. The edges get an added 1, so an edge at or
    // near zero still has an absolute allowance of 1e-9 rather than none.
    const double tolerance = 1e-9;
    EXPECT_NEAR(a.scale_x, b.scale_x, tolerance * std::fabs(b.scale_x));
    EXPECT_NEAR(a.scale_y, b.scale_y, tolerance * std::fabs(b.scale_y));
    EXPECT_NEAR(a.x_min, b.x_min, tolerance * (1 + std::fabs(b.x_min)));
    EXPECT_NEAR(a.x_max, b.x_max, tolerance * (1 + std::fabs(b.x_max)));
    EXPECT_NEAR(a.y_min, b.y_min, tolerance * (1 + std::fabs(b.y_min)));
    EXPECT_NEAR(a.y_max, b.y_max, tolerance * (1 + std::fabs(b.y_max)));
}

} // namespace

TEST(Coord_convert, RoundsHalvesToEvenAndFlipsY)
{
    // With a scale of 1 and y_max at 0 the pixel is just the rounded world value. World y is
    // negated in the check below, so both axes must give the same pixel: y = -2.5 lies 2.5 below
    // the top and rounds to 2, as x = 2.5 does.
    view_state v;
    v.scale_x = v.scale_y = 1;
    v.y_max = 0;
    const struct {
        double world;
        std::int32_t pixel;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.4999, 2}, {-0.5, 0}, {-1.5, -2}, {-2.6, -3}};
    for (const auto& c : cases) {
        EXPECT_EQ(world_to_screen(v, c.world, 0).X, c.pixel) << c.world;
        EXPECT_EQ(world_to_screen(v, 0, -c.world).Y, c.pixel) << c.world;
    }
}

TEST(Coord_convert, ClampsToThe32BitRangeAndPutsNonFiniteValuesFarOutside)
{
    view_state v;
    // At a million pixels per unit 1e9 becomes 1e15, far past 32 bits. The value 2147.483647 lands
    // on 2147483647, the last pixel that fits, and so tests the edge of the clamp itself. NaN has
    // no side to go to; it ends at the low limit on both axes.
    v.scale_x = v.scale_y = 1e6;
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(world_to_screen(v, 1e9, -1e9), (Screen_point{int_max, int_max}));
    EXPECT_EQ(world_to_screen(v, -1e9, 1e9), (Screen_point{int_min, int_min}));
    EXPECT_EQ(world_to_screen(v, 2147.483647, 0).X, int_max);
    EXPECT_EQ(world_to_screen(v, inf, -inf), (Screen_point{int_max, int_max}));
    EXPECT_EQ(world_to_screen(v, -inf, inf), (Screen_point{int_min, int_min}));
    const Screen_point nan_point = world_to_screen(v, std::nan(""), std::nan(""));
    EXPECT_EQ(nan_point, (Screen_point{int_min, int_min}));
}

TEST(Fit, OneScaleFillsTheLimitingSideAndCentresTheBox)
{
    // The expected scale is the usable side over the box side, the smaller of the two directions.
    // For 440 x 440 and a box of 200 x 100 that is min(400 / 200, 400 / 100) = 2. A side of zero
    // length sets no limit, and a single point, with no length at all, gets a scale of 1.
    const struct {
        Area_size area;
        Box box;
        double scale;
    } cases[] = {
        {{440, 440}, {0, 200, 0, 100}, 400.0 / 200},     // width limits
        {{800, 300}, {-5, 5, 1000, 1400}, 260.0 / 400},  // height limits
        {{1700, 1000}, {0, 1189, 0, 841}, 960.0 / 841},  // a wide sheet in a wide area
        {{301, 777}, {1e6, 1e6 + 3, -2, 9}, 737.0 / 11}, // tall area
        {{640, 480}, {-1e-3, 2e-3, 5e-4, 6e-4}, 600.0 / 3e-3},
        {{440, 440}, {0, 0.5, 3, 3}, 400.0 / 0.5}, // flat: fitted by its width
        {{440, 300}, {2, 2, 0, 26}, 260.0 / 26},   // thin: fitted by its height
        {{440, 440}, {5, 5, 7, 7}, 1.0},           // a point
    };
    for (const auto& c : cases) {
        const Zoom_view view = fitted(c.area, c.box);
        EXPECT_DOUBLE_EQ(view.view().scale_x, c.scale) << c.area.width << "x" << c.area.height;
        EXPECT_EQ(view.view().scale_y, view.view().scale_x);
        const Screen_point centre =
            view.coord_convert((c.box.x_min + c.box.x_max) / 2, (c.box.y_min + c.box.y_max) / 2);
        // The pixel is a whole number while half the area need not be: 301 / 2 is 150.5. Hence the
        // allowance of one pixel.
        EXPECT_NEAR(centre.X, c.area.width / 2.0, 1.0);
        EXPECT_NEAR(centre.Y, c.area.height / 2.0, 1.0);
        EXPECT_EQ(view.home_view(), view.view());
    }
}

TEST(Fit, WideBoxInSquareAreaLeavesBandsAboveAndBelow)
{
    // The scale is 2, so the box is 400 x 200 pixels around the pixel (220, 220). That leaves 20
    // pixels at the left and right and 120 above and below. The window's left edge is 100 - 220 /
    // 2 = -10.
    const Zoom_view view = fitted({440, 440}, {0, 200, 0, 100});
    EXPECT_EQ(view.coord_convert(0, 100), (Screen_point{20, 120}));
    EXPECT_EQ(view.coord_convert(200, 0), (Screen_point{420, 320}));
    // The window spans the whole area, not only the usable part.
    EXPECT_DOUBLE_EQ(view.view().x_min, -10);
    EXPECT_DOUBLE_EQ(view.view().x_max, 210);
}

TEST(Fit, NoRoomOrNoUsableScaleKeepsThePreviousView)
{
    Zoom_view view;
    // Area not wider than twice the margin: nothing fitted yet, still unfitted.
    EXPECT_FALSE(view.fit_to_extents({40, 400}, 20, 20, 0, 10, 0, 10));
    EXPECT_FALSE(view.fitted());
    EXPECT_EQ(view.view(), view_state{});
    EXPECT_EQ(view.screen_to_world({10, 10}).x, 0); // no scale: no division

    // A good fit comes first, so that each refused fit below has a view and a home view it could
    // spoil. Both are compared exactly, since a refusal must not touch them even by a rounding
    // step.
    ASSERT_TRUE(view.fit_to_extents({440, 440}, 20, 20, 0, 10, 0, 10));
    const view_state good = view.view();
    const double nan = std::nan("");
    const struct {
        Area_size area;
        int margin;
        Box box;
    } bad[] = {
        {{440, 40}, 20, {0, 10, 0, 10}},     // no usable height
        {{0, 0}, 0, {0, 10, 0, 10}},         // no area at all
        {{-5, 100}, 0, {0, 10, 0, 10}},      // negative size
        {{440, 440}, 20, {10, 0, 0, 10}},    // inverted box
        {{440, 440}, 20, {0, 1e-320, 0, 0}}, // scale overflows
        {{440, 440}, 20, {0, nan, 0, 10}},
    };
    // The same view goes through every case, so a change made by one would also show in those
    // after it. The box 1e-320 wide asks for 400 / 1e-320, which is infinite as a double.
    for (const auto& c : bad) {
        EXPECT_FALSE(view.fit_to_extents(c.area, c.margin, c.margin, c.box.x_min, c.box.x_max, c.box.y_min,
                                         c.box.y_max));
        EXPECT_EQ(view.view(), good);
        EXPECT_EQ(view.home_view(), good);
        EXPECT_TRUE(view.fitted());
    }
}

TEST(Screen_to_world, RoundTripWithinHalfAPixel)
{
    // Going to pixels rounds, so the way back can miss the point by up to half a pixel. The world
    // error is multiplied by the scale to measure it in pixels, which keeps the limit the same at
    // any zoom.
    const Zoom_view view = fitted({640, 480}, {-123.4, 567.8, 1000, 1333.3});
    for (double x : {-123.4, 0.0, 17.17, 567.8})
        for (double y : {1000.0, 1111.1, 1333.3}) {
            const World_xy back = view.screen_to_world(view.coord_convert(x, y));
            EXPECT_LE(std::fabs(back.x - x) * view.view().scale_x, 0.5);
            EXPECT_LE(std::fabs(back.y - y) * view.view().scale_y, 0.5);
        }
}

TEST(Zoom, InThenOutRestoresTheScalesAndKeepsTheCentre)
{
    Zoom_view view = fitted({440, 300}, {0, 200, 0, 100});
    const view_state home = view.view();
    // The factor applies to the window's world size, not to the scale: 0.8 shows less of the world
    // and divides the scale by 0.8. Since 0.8 * 1.25 is 1, the second step undoes the first, up to
    // rounding.
    view.zoom_by(0.8);
    EXPECT_DOUBLE_EQ(view.view().scale_x, home.scale_x / 0.8);
    EXPECT_EQ(view.coord_convert(100, 50), (Screen_point{220, 150}));
    // The window keeps its size in pixels.
    EXPECT_NEAR((view.view().x_max - view.view().x_min) * view.view().scale_x, 440, 1e-9);
    view.zoom_by(1.25);
    expect_views_near(view.view(), home);
}

TEST(Zoom, DoesNothingUnfittedOrWithUnusableFactors)
{
    Zoom_view unfitted;
    unfitted.zoom_by(0.8);
    unfitted.centre_on({10, 10});
    unfitted.reset();
    EXPECT_EQ(unfitted.view(), view_state{});

    Zoom_view view = fitted({440, 440}, {0, 10, 0, 10});
    const view_state before = view.view();
    // Dividing the scale by one of these gives an infinite, negative, NaN or zero scale. The
    // factor 1e-320 is positive and finite, so looking at its sign alone would let it through; the
    // quotient overflows.
    for (double factor : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e-320})
        view.zoom_by(factor);
    EXPECT_EQ(view.view(), before);
}

TEST(Pan, OneLineStepMovesTwoPercentAndHalfTheBarOneWindow)
{
    Zoom_view view = fitted({440, 440}, {0, 200, 0, 100});
    const view_state home = view.view();
    const double width = home.x_max - home.x_min;
    const double height = home.y_max - home.y_min;

    // The arguments are the old and the new bar position, and 50 positions stand for one window.
    // From 50 to 51 is 1/50 of the width, here 4.4 of 220 units; the 49 positions that follow make
    // up the whole window.
    view.pan_horizontal(50, 51);
    EXPECT_DOUBLE_EQ(view.view().x_min, home.x_min + 0.02 * width);
    EXPECT_DOUBLE_EQ(view.view().centre_x, home.centre_x + 0.02 * width);
    view.pan_horizontal(51, 100);
    EXPECT_NEAR(view.view().x_min, home.x_min + width, 1e-9);
    EXPECT_NEAR(view.view().x_max, home.x_max + width, 1e-9);

    // Down the vertical bar shows lower world y.
    view.pan_vertical(50, 100);
    EXPECT_NEAR(view.view().y_max, home.y_max - height, 1e-9);
    EXPECT_NEAR(view.view().centre_y, home.centre_y - height, 1e-9);
    // Equal positions mean no movement, even at the end of the bar: only the difference counts.
    view.pan_vertical(100, 100);
    EXPECT_NEAR(view.view().y_max, home.y_max - height, 1e-9);
    EXPECT_EQ(view.view().scale_x, home.scale_x);
}

TEST(Reset, ReturnsToTheLastFit)
{
    Zoom_view view = fitted({440, 440}, {0, 200, 0, 100});
    view.zoom_by(0.8);
    view.pan_horizontal(50, 80);
    view.centre_on({10, 400});
    view.reset();
    expect_views_near(view.view(), view.home_view());

    // A second fit replaces the view that a reset returns to. Its scale is 400 / 2 = 200, which
    // tells it apart from the first fit's 2.
    ASSERT_TRUE(view.fit_to_extents({440, 440}, 20, 20, -1, 1, -1, 1));
    view.zoom_by(1.25);
    view.reset();
    expect_views_near(view.view(), view.home_view());
    EXPECT_DOUBLE_EQ(view.view().scale_x, 200);
}

TEST(Centre_on, KeepsTheScalesAndMovesTheClickedPointToTheCentre)
{
    Zoom_view view = fitted({440, 300}, {0, 200, 0, 100});
    const view_state home = view.view();
    // The world point has to be read before centring, because afterwards the same pixel stands for
    // another place. Here the window starts at x -10 and y 125 with a scale of 2, so the pixel
    // (100, 40) is the point (40, 105).
    const World_xy clicked = view.screen_to_world({100, 40});
    view.centre_on({100, 40});
    EXPECT_EQ(view.view().scale_x, home.scale_x);
    EXPECT_EQ(view.view().scale_y, home.scale_y);
    EXPECT_EQ(view.view().centre_x, clicked.x);
    EXPECT_EQ(view.view().centre_y, clicked.y);
    EXPECT_EQ(view.coord_convert(clicked.x, clicked.y), (Screen_point{220, 150}));
}

TEST(Zoom_view, IsTheCoordConvertCallable)
{
    const Zoom_view view = fitted({440, 440}, {0, 200, 0, 100});
    // A fitted view can be handed over wherever a coord_convert is wanted, and gives the same
    // pixels as its own method: the box's lower right corner at (420, 320).
    const coord_convert map_fn = view;
    EXPECT_EQ(map_fn(200, 0), (Screen_point{420, 320}));
}

TEST(Zoom_about, KeepsTheWorldPointUnderThePixel)
{
    for (Screen_point p : {Screen_point{0, 0}, Screen_point{17, 303}, Screen_point{439, 1}})
        for (double factor : {0.8, 1.25}) {
            Zoom_view view = fitted({440, 320}, {-3.7, 211.1, 5, 97.3});
            // The point under the pixel is read afresh at each step, so each zoom is checked by
            // itself. Repeating it six times takes the check through a range of scales, and the
            // window must still be 440 pixels wide at the end.
            for (int step = 0; step < 6; ++step) {
                const World_xy under = view.screen_to_world(p);
                view.zoom_about(p, factor);
                EXPECT_EQ(view.coord_convert(under.x, under.y), p) << factor;
            }
            EXPECT_NEAR((view.view().x_max - view.view().x_min) * view.view().scale_x, 440, 1e-6);
            EXPECT_NEAR(view.view().centre_x, (view.view().x_min + view.view().x_max) / 2, 1e-9);
        }
}

TEST(Zoom_about, PanAndRefitDoNothingUnfitted)
{
    Zoom_view view;
    view.zoom_about({10, 10}, 0.8);
    view.pan_by_pixels(5, 5);
    // A refit needs the box of an earlier fit; without one it reports failure and leaves the view
    // empty.
    EXPECT_FALSE(view.refit({300, 300}));
    EXPECT_EQ(view.view(), view_state{});

    Zoom_view fitted_view = fitted({440, 440}, {0, 10, 0, 10});
    const view_state before = fitted_view.view();
    for (double factor : {0.0, -1.0, std::nan(""), 1e-320})
        fitted_view.zoom_about({10, 10}, factor);
    EXPECT_EQ(fitted_view.view(), before);
}

TEST(Pan_by_pixels, MovesEveryPointByTheDrag)
{
    Zoom_view view = fitted({440, 300}, {0, 200, 0, 100});
    const view_state home = view.view();
    const Screen_point before = view.coord_convert(37.3, 61.9);
    // Positive x carries the picture right and negative y carries it up, so the window moves the
    // other way: 12.5 units left and 6.5 down at a scale of 2. A shift by whole pixels keeps each
    // point's fraction, so rounding gives the exact sum.
    view.pan_by_pixels(25, -13);
    EXPECT_EQ(view.coord_convert(37.3, 61.9), (Screen_point{before.X + 25, before.Y - 13}));
    EXPECT_EQ(view.view().scale_x, home.scale_x);
    EXPECT_NEAR(view.view().x_max - view.view().x_min, home.x_max - home.x_min, 1e-9);
    EXPECT_NEAR(view.view().centre_y, (view.view().y_min + view.view().y_max) / 2, 1e-9);
}

TEST(Refit, FitsTheLastBoxToTheNewSizeAndKeepsTheResetView)
{
    Zoom_view view;
    ASSERT_TRUE(view.fit({440, 440}, Fit_request{20, 20, 0, 200, 0, 100}));
    const view_state home = view.home_view();
    view.zoom_by(0.8);
    view.pan_by_pixels(40, 40);

    ASSERT_TRUE(view.refit({840, 240}));
    // A view fitted from scratch to the new size is the yardstick. Exact equality shows that the
    // zoom and pan before the refit left no trace in it.
    Zoom_view fresh = fitted({840, 240}, {0, 200, 0, 100});
    EXPECT_EQ(view.view(), fresh.view());
    EXPECT_EQ(view.home_view(), home);
    view.reset();
    expect_views_near(view.view(), home);

    // An area too small for the margins leaves the view as it is.
    const view_state before = view.view();
    // 30 pixels are less than the two margins of 20, so no usable area is left.
    EXPECT_FALSE(view.refit({30, 30}));
    EXPECT_EQ(view.view(), before);
}

TEST(Resize, KeepsTheCentreAndTheScaleAndResetCentresTheFit)
{
    Zoom_view view = fitted({440, 300}, {0, 200, 0, 100});
    view.zoom_about({100, 80}, 0.8);
    view.pan_by_pixels(-37, 12);
    const view_state before = view.view();
    const World_xy centre = view.screen_to_world({220, 150});

    view.keep_centre({1000, 700});
    // Only the window's extent follows the area, at an unchanged scale. The world point at the
    // middle of 440 x 300, pixel (220, 150), must therefore appear at (500, 350), the middle of
    // 1000 x 700.
    EXPECT_EQ(view.view().scale_x, before.scale_x);
    const Screen_point middle = view.coord_convert(centre.x, centre.y);
    EXPECT_EQ(middle, (Screen_point{500, 350}));
    view.keep_centre({440, 300});
    expect_views_near(view.view(), before);

    // The reset goes back to the fit's scale, the box in the middle of the
    // present area: equal margins left and right, top and bottom.
    view.reset({1000, 700});
    // At the fit's scale of 2 the box is 400 x 200 pixels, which leaves 300 at each side and 250
    // above and below in the area of 1000 x 700.
    const Screen_point low_left = view.coord_convert(0, 0);
    const Screen_point high_right = view.coord_convert(200, 100);
    EXPECT_EQ(view.view().scale_x, view.home_view().scale_x);
    EXPECT_EQ(low_left.X, 1000 - high_right.X);
    EXPECT_EQ(high_right.Y, 700 - low_left.Y);

    Zoom_view unfitted;
    unfitted.keep_centre({10, 10});
    unfitted.reset({10, 10});
    EXPECT_EQ(unfitted.view(), view_state{});
}

TEST(Refit, LeavesEqualMarginsOnTheSidesThatLimitTheFit)
{
    const struct {
        Area_size area;
        Box box;
    } cases[] = {
        {{440, 300}, {0, 200, 0, 100}}, {{1200, 300}, {-5, 5, 10, 30}}, {{300, 900}, {0, 1e6, 0, 1}}};
    for (const auto& c : cases) {
        Zoom_view view;
        ASSERT_TRUE(
            view.fit({100, 100}, Fit_request{20, 20, c.box.x_min, c.box.x_max, c.box.y_min, c.box.y_max}));
        // The first fit, to another area, and this zoom put the view well away from the result, so
        // the margins below can come only from the refit.
        view.zoom_by(3);
        ASSERT_TRUE(view.refit(c.area));
        const Screen_point low_left = view.coord_convert(c.box.x_min, c.box.y_min);
        const Screen_point high_right = view.coord_convert(c.box.x_max, c.box.y_max);
        const int left = low_left.X, right = c.area.width - high_right.X;
        const int top = high_right.Y, bottom = c.area.height - low_left.Y;
        EXPECT_NEAR(left, right, 1) << c.area.width;
        EXPECT_NEAR(top, bottom, 1) << c.area.height;
        // The side that limits the scale keeps exactly the margin asked for and the other side has
        // more: 440 x 300 leaves 20 at the left and 50 at the top.
        EXPECT_EQ(std::min(left, top), 20) << c.area.width;
    }
}
