#include "platform/canvas.h"

#include <cmath>
#include <limits>

namespace {

// A cell is taken to be this many cap heights high, the baseline this far
// below its top: near enough for a canvas that cannot place text exactly.
constexpr double cell_per_cap = 1.6;
constexpr double ascent_per_cap = 1.25;

std::int32_t to_pixel(double value)
{
    constexpr double limit = std::numeric_limits<std::int32_t>::max();
    if (!(value > -limit))
        return -std::numeric_limits<std::int32_t>::max();
    if (!(value < limit))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::lround(value));
}

} // namespace

void Canvas::text_framed(const Text_frame& frame, std::string_view /*font_name*/, std::string_view utf8)
{
    const double cap = std::hypot(frame.vx, frame.vy);
    const int cell = to_pixel(cap * cell_per_cap);
    if (cell < 1)
        return;
    if (font_height() != cell)
        set_font_height(cell);
    const Screen_point top_left{to_pixel(frame.x + frame.vx * ascent_per_cap),
                                to_pixel(frame.y + frame.vy * ascent_per_cap)};
    text_out(top_left, utf8);
}
