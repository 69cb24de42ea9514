#include "view/painting/highlight_colour.h"

#include <cmath>

namespace {

constexpr Screen_colour complement_mask = 0xFFFFFF;
// Colours closer than this (straight-line distance of the 0..255 channels)
// are hard to tell apart on a screen.
constexpr double least_distance = 120;

double distance(Screen_colour a, Screen_colour b)
{
    double sum = 0;
    for (int shift : {0, 8, 16}) {
        const double d = static_cast<double>((a >> shift) & 0xFF) - static_cast<double>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return std::sqrt(sum);
}

// The same trade of black and white the canvas makes; it is its own inverse.
Screen_colour shown(Screen_colour colour, bool dark_background)
{
    if (!dark_background)
        return colour;
    if (colour == 0x000000)
        return 0xFFFFFF;
    return colour == 0xFFFFFF ? 0x000000 : colour;
}

} // namespace

Screen_colour highlight_colour(Screen_colour own, bool dark_background, Screen_colour background)
{
    own &= complement_mask;
    const Screen_colour own_shown = shown(own, dark_background);
    const auto stands_out = [&](Screen_colour candidate) {
        return distance(candidate, background) >= least_distance &&
               distance(candidate, own_shown) >= least_distance;
    };
    const Screen_colour complement = own_shown ^ complement_mask;
    if (stands_out(complement))
        return shown(complement, dark_background);
    // Magenta, orange, yellow, cyan (blue in the low byte).
    for (Screen_colour signal : {0xFF00FFu, 0x0080FFu, 0x00FFFFu, 0xFFFF00u})
        if (stands_out(signal))
            return signal;
    return shown(complement, dark_background);
}
