#pragma once

#include "platform/canvas.h"

#include <cstddef>

// Rules of the canvas's shapes that every implementation computes alike.

// Zero and negative widths draw as 1; absurd widths are capped.
int effective_pen_width(int width);

// The box of an ellipse or arc from two opposite corners, right and bottom
// edge excluded.
struct Shape_box {
    long long left = 0;
    long long top = 0;
    long long right = 0;
    long long bottom = 0;

    long long width() const { return right - left; }
    long long height() const { return bottom - top; }
};

Shape_box shape_box(Screen_point a, Screen_point b);

// Where an arc starts and how far it runs, both in degrees counter-clockwise
// on the screen and expressed as the ellipse's own parameter, so that the ends
// lie on the rays also on ellipses that are not circles. A sweep of 360 is the
// whole ellipse.
struct Arc_sweep {
    double start_degrees = 0.0;
    double sweep_degrees = 0.0;
};

// The arc in `box` from the ray (box centre -> start) to the ray (box centre
// -> end); equal rays give the whole ellipse.
Arc_sweep arc_sweep(const Shape_box& box, Screen_point start, Screen_point end);

// Whether a shape can reach the pixels of `area`. A shape is tested by its box
// (right and bottom one past its last pixel) grown by the pen's width and two
// pixels, so nothing that could touch the area is passed over.
bool box_misses(const Pixel_area& area, long long left, long long top, long long right, long long bottom,
                int pen_width);
bool segment_misses(const Pixel_area& area, Screen_point from, Screen_point to, int pen_width);
bool points_miss(const Pixel_area& area, const Screen_point* points, int count, int pen_width);

// The highest text cell a font height can give: half as high again as the
// height asked for. A text that misses the area even in such cells needs no
// font.
long long highest_text_cell(int font_height);

// Whether a text of `bytes` bytes, its cell's top left corner at `top_left`,
// can reach the area: no glyph is wider than two cells.
bool text_misses(const Pixel_area& area, Screen_point top_left, std::size_t bytes, long long cell_height,
                 int pen_width);
