#pragma once

#include <cmath>
#include <cstdint>

#include "platform/canvas.h"

// World to screen the way the view maps: `scale` pixels per unit, screen y
// growing downwards from world y = top.
struct Test_view {
    double scale = 1;
    double top = 100;

    Screen_point operator()(double x, double y) const
    {
        return Screen_point{static_cast<std::int32_t>(std::lround(x * scale)),
                            static_cast<std::int32_t>(std::lround((top - y) * scale))};
    }
};
