/*
 * Checks that a Remembering_canvas passes what it is told on to another canvas and notes the
 * settings in a Canvas_settings that outlives it. One settings object is handed to two canvases in
 * turn: the first changes it, and the second must set up its own target from it. The last test
 * covers the forwarding of text and fill operations.
 */
#include "view/painting/remembering_canvas.h"

#include "support/recording_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Remembering_canvas, AppliesTheLastSettingsFirstAndRecordsNewOnes)
{
    // Declared outside the block so that it is still there when the first canvas and its target
    // are gone.
    Canvas_settings settings;
    {
        Recording_canvas first;
        Remembering_canvas canvas(first, settings);
        canvas.set_pen_width(3);
        canvas.set_brush(Brush_style::solid, 0x000000);
        canvas.set_pen_colour(0x00FF00);
        canvas.set_font_height(20);
        canvas.set_font_colour(0x0000FF);
        canvas.set_font_face(Font_face::fixed);
        canvas.move_to({1, 2});
        canvas.line_to({3, 4});
        // Asks the wrapper rather than the target, while the call checked next is the one that
        // reached the target.
        EXPECT_EQ(canvas.pen_width(), 3);
        EXPECT_EQ(first.calls.back(), "line 3,4");
    }
    EXPECT_EQ(settings.pen_width, 3);
    EXPECT_EQ(settings.brush_style, Brush_style::solid);
    EXPECT_EQ(settings.pen_colour, 0x00FF00u);

    // A later canvas starts where the last one left off.
    Recording_canvas second;
    // No setter is called after this, so whatever the second target holds must have been applied
    // by the constructor.
    Remembering_canvas canvas(second, settings);
    EXPECT_EQ(second.pen_width(), 3);
    EXPECT_EQ(second.pen_colour(), 0x00FF00u);
    EXPECT_EQ(second.font_height(), 20);
    EXPECT_EQ(second.font_colour(), 0x0000FFu);
    const std::vector<std::string>& calls = second.calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "brush solid 0x000000"), calls.end());
}

namespace {

// Records the operations whose default body would hide a missing forward.
class Filling_canvas : public Recording_canvas {
public:
    void text_framed(const Text_frame&, std::string_view font_name, std::string_view utf8) override
    {
        calls.push_back("framed " + std::string(font_name) + " " + std::string(utf8));
    }
    void text_tint(const Text_frame&, std::string_view font_name, std::string_view utf8) override
    {
        calls.push_back("tint " + std::string(font_name) + " " + std::string(utf8));
    }
    // Notes only the number of rings, under a word of its own, so a fill forwarded as a gradient,
    // or the reverse, would show.
    void fill_rings(const Screen_point*, const int*, int ring_count, Screen_colour) override
    {
        calls.push_back("fill " + std::to_string(ring_count));
    }
    void fill_rings_with_gradient(const Screen_point*, const int*, int ring_count, const Gradient&) override
    {
        calls.push_back("gradient " + std::to_string(ring_count));
    }
};

} // namespace

TEST(Remembering_canvas, ForwardsTheOperationsThatHaveDefaultBodies)
{
    Canvas_settings settings;
    Filling_canvas target;
    Remembering_canvas canvas(target, settings);
    const Screen_point ring[] = {{0, 0}, {4, 0}, {4, 4}};
    const int sizes[] = {3};
    canvas.text_framed(Text_frame{}, "arial.ttf", "Hi");
    canvas.text_tint(Text_frame{}, "arial.ttf", "Lo");
    canvas.fill_rings(ring, sizes, 1, 0x0000FF);
    canvas.fill_rings_with_gradient(ring, sizes, 1, Canvas::Gradient{});
    // Only the last four calls are compared, because the constructor may already have sent
    // settings to the target.
    const std::vector<std::string> tail(target.calls.end() - 4, target.calls.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"framed arial.ttf Hi", "tint arial.ttf Lo", "fill 1", "gradient 1"}));
}
