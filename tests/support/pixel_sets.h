#pragma once

#include <QImage>

#include <set>
#include <utility>

// Pictures compared as sets of pixels.
using Pixel = std::pair<int, int>; // x, y
using Pixels = std::set<Pixel>;

// The pixels nearer to `ink` than to white: on a smoothed picture, those at
// least about half covered.
Pixels inked(const QImage& image, QRgb ink);

// The pixels that are more ink than paper, whatever the ink: one colour
// channel below half.
Pixels inked(const QImage& image);

// The pixels of `some` with no pixel of `others` at most one step away in any
// direction.
Pixels strays(const Pixels& some, const Pixels& others);

struct Bounds {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; empty when right < left
};

Bounds bounds_of(const Pixels& pixels);
