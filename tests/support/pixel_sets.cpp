/*
 * Turns images into sets of pixel coordinates and compares or measures those sets. Both inked
 * functions scan the image through pixels_where and differ only in the test they pass.
 */
#include "support/pixel_sets.h"

#include <algorithm>

namespace {

int distance_squared(QRgb a, QRgb b)
{
    const int red = qRed(a) - qRed(b), green = qGreen(a) - qGreen(b), blue = qBlue(a) - qBlue(b);
    return red * red + green * green + blue * blue;
}

template <class Keep> Pixels pixels_where(const QImage& image, Keep keep)
{
    Pixels pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (keep(image.pixel(x, y)))
                pixels.insert({x, y});
    return pixels;
}

} // namespace

Pixels inked(const QImage& image, QRgb ink)
{
    const QRgb white = qRgb(255, 255, 255);
    // With black ink, grey 127 counts and grey 128 does not. A tie goes to the paper, so white ink
    // finds nothing.
    return pixels_where(
        image, [&](QRgb pixel) { return distance_squared(pixel, ink) < distance_squared(pixel, white); });
}

Pixels inked(const QImage& image)
{
    return pixels_where(image, [](QRgb pixel) {
        return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 128;
    });
}

Pixels strays(const Pixels& some, const Pixels& others)
{
    Pixels far;
    for (const auto& [x, y] : some) {
        bool near = false;
        // The pixel's own place counts too: (5, 5) is near (6, 6) but a stray beside (7, 5) alone.
        for (int dy = -1; dy <= 1 && !near; ++dy)
            for (int dx = -1; dx <= 1 && !near; ++dx)
                near = others.count({x + dx, y + dy}) != 0;
        if (!near)
            far.insert({x, y});
    }
    return far;
}

Bounds bounds_of(const Pixels& pixels)
{
    if (pixels.empty())
        return Bounds{};
    // Starts from a real pixel; starting from the default Bounds would pull 0 into every box.
    Bounds b{pixels.begin()->first, pixels.begin()->second, pixels.begin()->first, pixels.begin()->second};
    for (const auto& [x, y] : pixels) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
    }
    return b;
}
