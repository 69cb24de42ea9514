// Line styles: the LTYPE elements as a pattern, the pattern in pixels with
// its solid fallback, lineweights in pixels, and what the pen sets on a canvas.

#include "entities/styles/line_style.h"
#include "support/recording_canvas.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Dashes = std::vector<double>;

TEST(Line_style, the_elements_become_dashes_and_gaps_in_turn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        Dashes elements;
        Dashes pattern;
    };
    // Positive elements are dashes, negative ones gaps and 0 is a dot. The result starts with a
    // dash and alternates; an empty one means solid. Because a pattern repeats, its ends meet: in
    // -0.25, 0.5, -0.5 the leading gap joins the last one as 0.75, and in 0.5, -0.25, 0.25 the
    // last dash joins the first as 0.75.
    const Case cases[] = {
        {"a dash and a gap", {0.5, -0.25}, {0.5, 0.25}},
        {"a dot and a gap", {0, -0.25}, {0, 0.25}},
        {"dash, gap, dot, gap", {1, -0.2, 0, -0.2}, {1, 0.2, 0, 0.2}},
        {"like elements joined", {0.5, 0.5, -0.25, -0.25}, {1, 0.5}},
        {"a dot beside a dash is part of it", {0.5, 0, -0.25}, {0.5, 0.25}},
        {"a leading gap moves to the end", {-0.25, 0.5, -0.5}, {0.5, 0.75}},
        {"a last dash runs into the first", {0.5, -0.25, 0.25}, {0.75, 0.25}},
        {"numbers that are none are left out", {0.5, nan, -0.25}, {0.5, 0.25}},
        {"one dash is solid", {0.5}, {}},
        {"only gaps are solid", {-0.5, -0.5}, {}},
        {"nothing is solid", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dash_pattern_of(c.elements), c.pattern) << c.what;
}

TEST(Line_style, in_pixels_a_dot_is_one_and_anything_under_a_pixel_is_solid)
{
    struct Case {
        const char* what;
        Dashes dashes;
        double scale;
        double pixels_per_unit;
        Dashes pixels;
    };
    // A length is multiplied by the style's scale and the pixels per unit: 0.5 * 3 * 4 = 6. A dot
    // has length 0 but is raised to one pixel, while a real dash or gap of 0.2 * 4 = 0.8 pixels
    // makes the whole pattern solid.
    const Case cases[] = {
        {"scaled by the view", {1, 0.5}, 1, 4, {4, 2}},
        {"and by the entity's scale", {1, 0.5}, 3, 4, {12, 6}},
        {"a dot is a pixel", {0, 0.5}, 1, 4, {1, 2}},
        {"a gap under a pixel: solid", {1, 0.2}, 1, 4, {}},
        {"a dash under a pixel: solid", {0.2, 1}, 1, 4, {}},
        {"zoomed out: solid", {1, 0.5}, 1, 0.01, {}},
        {"no usable scale: solid", {1, 0.5}, -1, 4, {}},
        {"a solid style", {}, 1, 4, {}},
    };
    for (const Case& c : cases) {
        Line_style style;
        style.dashes = c.dashes;
        style.scale = c.scale;
        // The leftover 99 proves that the output is replaced, and emptied for solid lines, so a
        // caller can reuse one vector.
        Dashes out{99};
        dashes_in_pixels(style, c.pixels_per_unit, out);
        EXPECT_EQ(out, c.pixels) << c.what;
    }
}

TEST(Line_style, lineweights_in_pixels_at_96_dots_per_inch)
{
    // Weights are hundredths of a millimetre: 100 is 1 mm, 96 / 25.4 = 3.78 pixels, rounded to 4.
    // The result never falls below 1, even for weight 0, and stops at 8, as 5000 shows.
    const std::pair<std::int32_t, int> cases[] = {{0, 1},  {13, 1},  {25, 1},  {35, 1},  {50, 2},
                                                  {70, 3}, {100, 4}, {200, 8}, {211, 8}, {5000, 8}};
    for (const auto& [weight, pixels] : cases)
        EXPECT_EQ(lineweight_pixels(weight), pixels) << weight;
}

TEST(Line_style, the_pen_sets_only_what_changes_and_ends_solid)
{
    Recording_canvas canvas;
    canvas.set_pen_width(1);
    Line_style dashed;
    dashed.dashes = {1, 0.5};
    dashed.lineweight = 100;
    Line_style plain;
    {
        Line_style_pen pen(canvas, {.pixels_per_unit = 10, .lineweights = true, .pen_width = 1});
        pen.use(dashed);
        // Using the same style again must not reach the canvas; the count of changes at the end
        // would show it.
        pen.use(dashed);
        EXPECT_EQ(canvas.dash_pattern(), (Dashes{10, 5}));
        EXPECT_EQ(canvas.pen_width(), 4);
        pen.use(plain);
        EXPECT_TRUE(canvas.dash_pattern().empty());
        EXPECT_EQ(canvas.pen_width(), 1);
        pen.use(dashed);
        pen.reset();
    }
    EXPECT_TRUE(canvas.dash_pattern().empty());
    EXPECT_EQ(canvas.pen_width(), 1);
    // Dashes and widths were set four times each, never twice in a row alike.
    EXPECT_EQ(canvas.dash_changes(), 4);

    // Without lineweights, the view's width (thick lines) stays.
    Recording_canvas thick;
    thick.set_pen_width(3);
    // The dashed style still carries weight 100, which would be 4 pixels if lineweights were on.
    Line_style_pen pen(thick, {.pixels_per_unit = 10, .lineweights = false, .pen_width = 3});
    pen.use(dashed);
    EXPECT_EQ(thick.pen_width(), 3);
}

TEST(Line_style, which_classes_take_line_styles)
{
    // Classes are looked up by name as text, which the compiler can't check, so renaming a class
    // means changing the lookup by hand.
    for (const char* name : {"Line_", "Circle_", "Arc_", "Polyline_", "Face3D_", "Xline_"})
        EXPECT_TRUE(class_takes_line_style(name)) << name;
    for (const char* name : {"Point_", "Text_", "Attrib_", "Insert_", "Hatch_", "text_"})
        EXPECT_FALSE(class_takes_line_style(name)) << name;
}

} // namespace
