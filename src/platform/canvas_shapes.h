#pragma once

#include "platform/canvas.h"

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
