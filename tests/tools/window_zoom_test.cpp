// The window zoom: a rectangle dragged on the drawing area becomes the view.

#include "tools/window_zoom.h"

#include <gtest/gtest.h>

TEST(WindowZoom, TheDraggedRectangleFillsTheViewCentred)
{
    // The area is twice as wide as high. The rectangles are 5:1, 1:4 and 2:1, so the first is
    // bound by its width, the second by its height and the last by both.
    const Area_size area{200, 100};
    struct Case {
        const char* what;
        Screen_point from, to;
    };
    const Case cases[] = {
        {"wide", {20, 40}, {120, 60}},
        {"tall, dragged up and left", {150, 90}, {130, 10}},
        {"the same shape as the area", {0, 0}, {100, 50}},
    };
    for (const Case& c : cases) {
        Zoom_view view;
        ASSERT_TRUE(view.fit_to_extents(area, 0, 0, 0, 200, 0, 100));
        // Converted before the zoom, because afterwards the same pixels stand for other world
        // points.
        const World_xy a = view.screen_to_world(c.from);
        const World_xy b = view.screen_to_world(c.to);
        const auto zoom = window_zoom(area, c.from, c.to);
        ASSERT_TRUE(zoom) << c.what;
        apply_window_zoom(view, *zoom);
        const view_state& shown = view.view();
        // Both corners show, and one of the rectangle's sides spans the area.
        for (const World_xy& corner : {a, b}) {
            // The slack absorbs rounding where a rectangle's side falls exactly on the view's
            // edge.
            EXPECT_GE(corner.x, shown.x_min - 1e-9) << c.what;
            EXPECT_LE(corner.x, shown.x_max + 1e-9) << c.what;
            EXPECT_GE(corner.y, shown.y_min - 1e-9) << c.what;
            EXPECT_LE(corner.y, shown.y_max + 1e-9) << c.what;
        }
        // The inner abs allows for a drag up or left, where b lies before a.
        const bool spans_width = std::abs(std::abs(b.x - a.x) - (shown.x_max - shown.x_min)) < 1e-9;
        const bool spans_height = std::abs(std::abs(b.y - a.y) - (shown.y_max - shown.y_min)) < 1e-9;
        EXPECT_TRUE(spans_width || spans_height) << c.what;
        const Screen_point centre = view.coord_convert((a.x + b.x) / 2, (a.y + b.y) / 2);
        // Screen points are whole pixels, so the centre may be one off.
        EXPECT_NEAR(centre.X, area.width / 2, 1) << c.what;
        EXPECT_NEAR(centre.Y, area.height / 2, 1) << c.what;
    }
}

TEST(WindowZoom, AClickOrASlipIsNoRectangle)
{
    // One thin side is enough to refuse: 2 pixels wide here, 3 high in the next, though the other
    // side is long.
    EXPECT_FALSE(window_zoom({200, 100}, {10, 10}, {12, 40}));
    EXPECT_FALSE(window_zoom({200, 100}, {10, 10}, {60, 13}));
    EXPECT_FALSE(window_zoom({0, 0}, {10, 10}, {60, 60}));
    // 400 / 200 and 200 / 100 both give 2.
    const auto zoom = window_zoom({200, 100}, {0, 0}, {400, 200});
    ASSERT_TRUE(zoom);
    EXPECT_DOUBLE_EQ(zoom->factor, 2); // larger than the area: zooms out
}
