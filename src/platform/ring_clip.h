#pragma once

#include "platform/canvas.h"

#include <vector>

// Rings of a fill (as Canvas::fill_rings takes them) cut to a box of pixels,
// so that no renderer meets coordinates far beyond what it can show. Each
// ring is cut on its own; the parts along the box's border keep the odd-even
// rule's answer for every pixel inside the box. Rings wholly outside vanish.
struct Clipped_rings {
    std::vector<Screen_point> points;
    std::vector<int> sizes;
};

void clip_rings(const Screen_point* points, const int* ring_sizes, int ring_count, const Pixel_area& box,
                Clipped_rings& out);
