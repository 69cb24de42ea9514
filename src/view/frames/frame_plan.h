#pragma once

#include "view/view_state.h"

#include <vector>

// Which pixels a view change leaves to paint, and how the picture painted for
// the previous view stands in meanwhile. Plain arithmetic, so the scheduling
// of a paint is tested without a window.

// A rectangle of pixels: left and top included, width by height.
struct Pixel_rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Pixel_rect&, const Pixel_rect&) = default;
};

// How the picture painted for one view shows the world of another: its pixel
// (X, Y) goes to (X * scale + dx, Y * scale + dy).
struct Picture_reuse {
    enum class Kind {
        none,    // nothing of it can be used
        shifted, // the same scale, moved by whole pixels: exact where it lands
        scaled,  // another scale or a part-pixel move: a preview only
    };
    Kind kind = Kind::none;
    double scale = 1;
    double dx = 0;
    double dy = 0;
};

// The reuse of a picture painted for `painted` when `wanted` is to be shown.
// Views without a usable scale reuse nothing.
Picture_reuse reuse_for(const view_state& painted, const view_state& wanted);

// The parts of an area that a picture of size `picture` moved by (dx, dy)
// leaves uncovered: at most four rectangles (a band above, one below, then
// the left and right pieces between them).
std::vector<Pixel_rect> uncovered_parts(Area_size area, Area_size picture, int dx, int dy);

// Splits the rectangles into about `count` pieces of similar area (horizontal
// bands), for painting on that many threads at once.
std::vector<Pixel_rect> split_for_threads(const std::vector<Pixel_rect>& parts, int count);
