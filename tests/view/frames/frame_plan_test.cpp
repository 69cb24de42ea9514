// Which part of the last picture a view change keeps, and what is left to
// paint.
#include "view/frames/frame_plan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The picture that counts as painted in the first test. The loop there fits a fresh Zoom_view with
// the same numbers before each move, so the move alone separates the two states; change the fit in
// both places or in neither.
view_state fitted_view()
{
    Zoom_view view;
    view.fit_to_extents({400, 300}, 20, 20, 0, 1000, 0, 700);
    return view.view();
}

TEST(Frame_plan, a_pan_by_whole_pixels_shifts_a_zoom_scales_and_nothing_usable_reuses_nothing)
{
    const view_state painted = fitted_view();
    struct Case {
        const char* name;
        void (*move)(Zoom_view&);
        Picture_reuse::Kind kind;
        double scale, dx, dy;
    };
    const Case cases[] = {
        {"same view", [](Zoom_view&) {}, Picture_reuse::Kind::shifted, 1, 0, 0},
        {"pan", [](Zoom_view& v) { v.pan_by_pixels(13, -7); }, Picture_reuse::Kind::shifted, 1, 13, -7},
        {"pans",
         [](Zoom_view& v) {
             // The pans add up to 40 - 1 = 39 across and 2 + 5 = 7 down, still whole pixels, so
             // the picture can be shifted as it is.
             v.pan_by_pixels(40, 2);
             v.pan_by_pixels(-1, 5);
         },
         Picture_reuse::Kind::shifted, 1, 39, 7},
        {"part of a pixel", [](Zoom_view& v) { v.pan_by_pixels(0.5, 0); }, Picture_reuse::Kind::scaled, 1,
         0.5, 0},
        // About pixel (100, 50): it stays where it is.
        {"zoom in",
         [](Zoom_view& v) {
             // The factor 0.8 enlarges the picture by 1 / 0.8 = 1.25. The offsets are 100 - 125 =
             // -25 and 50 - 62.5 = -12.5, so old pixel (100, 50) lands at 125 - 25 = 100 and 62.5
             // - 12.5 = 50.
             v.zoom_about({100, 50}, 0.8);
         },
         Picture_reuse::Kind::scaled, 1.25, 100 - 100 * 1.25, 50 - 50 * 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zoom_view view;
        view.fit_to_extents({400, 300}, 20, 20, 0, 1000, 0, 700);
        c.move(view);
        const Picture_reuse reuse = reuse_for(painted, view.view());
        EXPECT_EQ(reuse.kind, c.kind);
        EXPECT_NEAR(reuse.scale, c.scale, 1e-9);
        EXPECT_NEAR(reuse.dx, c.dx, 1e-6);
        EXPECT_NEAR(reuse.dy, c.dy, 1e-6);
    }
    EXPECT_EQ(reuse_for(view_state{}, painted).kind, Picture_reuse::Kind::none) << "nothing painted yet";
    // Doubling one axis alone would need a factor of 1 across and another one down, which the
    // single scale of a Picture_reuse cannot express.
    view_state stretched = painted;
    stretched.scale_y *= 2;
    EXPECT_EQ(reuse_for(painted, stretched).kind, Picture_reuse::Kind::none);
}

// Adds up the parts without looking for overlaps, so a pixel in two parts counts twice. Each
// product is taken as long long, before it could overflow an int.
long long area_of(const std::vector<Pixel_rect>& parts)
{
    long long total = 0;
    for (const Pixel_rect& part : parts)
        total += static_cast<long long>(part.width) * part.height;
    return total;
}

// Every pixel of the area is covered exactly once by the moved picture or by
// one of the parts.
void expect_exact_cover(Area_size area, Area_size picture, int dx, int dy,
                        const std::vector<Pixel_rect>& parts)
{
    // One counter for each pixel, row after row: pixel (x, y) is at y * width + x.
    std::vector<int> covered(static_cast<std::size_t>(area.width) * area.height, 0);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            if (x >= dx && x < dx + picture.width && y >= dy && y < dy + picture.height)
                ++covered[static_cast<std::size_t>(y) * area.width + x];
    for (const Pixel_rect& part : parts) {
        // An empty part would raise no counter and so go unnoticed below.
        ASSERT_FALSE(part.empty());
        for (int y = part.top; y < part.top + part.height; ++y)
            for (int x = part.left; x < part.left + part.width; ++x) {
                // Checked before the counter is touched, since a part reaching outside the area
                // would index past the vector. A failed ASSERT leaves this helper only; the
                // calling test goes on.
                ASSERT_TRUE(x >= 0 && x < area.width && y >= 0 && y < area.height);
                ++covered[static_cast<std::size_t>(y) * area.width + x];
            }
    }
    // A count of 0 is a gap, and 2 or more is an overlap.
    for (const int count : covered)
        ASSERT_EQ(count, 1);
}

TEST(Frame_plan, a_moved_picture_leaves_only_the_strips_that_came_into_sight)
{
    struct Case {
        Area_size area, picture;
        int dx, dy;
        long long uncovered;
    };
    // For the move by (-3, 4) the old picture still covers 37 columns and the lower 26 rows. That
    // leaves 3 * 26 = 78 pixels on the right and 40 * 4 = 160 on top, 238 in all, with the corner
    // counted once.
    const Case cases[] = {
        {{40, 30}, {40, 30}, 0, 0, 0},                 // nothing moved
        {{40, 30}, {40, 30}, 5, 0, 5 * 30},            // a strip on the left
        {{40, 30}, {40, 30}, -3, 4, 3 * 26 + 40 * 4},  // right and top
        {{40, 30}, {40, 30}, 50, 0, 40 * 30},          // out of sight: all of it
        {{50, 35}, {40, 30}, 0, 0, 50 * 35 - 40 * 30}, // grown: right and bottom
        {{30, 20}, {40, 30}, -2, -2, 0},               // shrunk: all covered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        const std::vector<Pixel_rect> parts = uncovered_parts(c.area, c.picture, c.dx, c.dy);
        EXPECT_EQ(area_of(parts), c.uncovered);
        expect_exact_cover(c.area, c.picture, c.dx, c.dy, parts);
        for (const int threads : {1, 2, 3}) {
            const std::vector<Pixel_rect> pieces = split_for_threads(parts, threads * 2);
            expect_exact_cover(c.area, c.picture, c.dx, c.dy, pieces);
            // Holds only for the picture moved by 50, out of an area 40 wide. The other cases may
            // come back in fewer pieces, as long as they cover exactly.
            if (c.uncovered == c.area.width * c.area.height) {
                EXPECT_GE(pieces.size(), static_cast<std::size_t>(threads * 2)) << "a whole area is shared";
            }
        }
    }
}

} // namespace
