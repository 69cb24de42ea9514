/*
 * Draws a point's mark from the mode bits and size of the canvas's point style. draw_point_mark
 * maps the point to the screen, paints the figure chosen by the low bits, then adds a circle and a
 * square if their bits are set. These share one half size from point_mark_half_size, so they fit
 * around the figure. Offsets go through moved, which keeps results within 32 bits.
 */
#include "entities/styles/point_mark.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double default_size_percent = 5;
// Views of unknown height measure relative sizes against this many pixels.
constexpr int assumed_view_height = 400;
// No mark grows beyond this, however the file sizes it.
constexpr double largest_half_size = 4096;

// The low three bits choose one figure, while circle and square are separate bits that combine
// with it: mode 34 is 32 + 2, a plus inside a circle.
constexpr std::int32_t figure_mask = 7;
constexpr std::int32_t figure_dot = 0;
constexpr std::int32_t figure_plus = 2;
constexpr std::int32_t figure_cross = 3;
constexpr std::int32_t figure_tick = 4;
constexpr std::int32_t with_circle = 32;
constexpr std::int32_t with_square = 64;

Screen_point moved(Screen_point p, std::int64_t dx, std::int64_t dy)
{
    // The sum is made in 64 bits and then clamped, so a point near the edge of the 32-bit range
    // stays there instead of wrapping round.
    return {
        static_cast<std::int32_t>(std::clamp<std::int64_t>(p.X + dx, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max())),
        static_cast<std::int32_t>(std::clamp<std::int64_t>(p.Y + dy, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()))};
}

// A line with both end points painted, as a mark's strokes are.
void stroke(Canvas& canvas, Screen_point from, Screen_point to, std::int64_t dx, std::int64_t dy)
{
    // dx and dy carry the line one step beyond its end point, so that the end point itself gets
    // painted.
    canvas.move_to(from);
    canvas.line_to(moved(to, dx, dy));
}

} // namespace

int point_mark_half_size(const Point_style& style, const Point3D& p, coord_convert map_fn)
{
    double pixels = 0;
    if (style.size > 0) {
        const Screen_point a = map_fn(p.x, p.y);
        const Screen_point b = map_fn(p.x + style.size, p.y);
        // Subtracted as doubles because the difference of two 32-bit coordinates may not fit an
        // int; abs covers a map that mirrors x.
        pixels = std::abs(static_cast<double>(b.X) - a.X);
    } else {
        // A negative size is a percentage of the view height and 0 takes the default: 5 percent of
        // 400 pixels is 20, a half size of 10.
        const double percent = style.size < 0 ? -style.size : default_size_percent;
        const int height = style.view_height > 0 ? style.view_height : assumed_view_height;
        pixels = height * percent / 100;
    }
    // Limiting the value before lround keeps the conversion to int in range; an infinite or NaN
    // width falls back to 1.
    const double half = std::isfinite(pixels) ? std::min(pixels / 2, largest_half_size) : 1;
    return std::max(1, static_cast<int>(std::lround(half)));
}

void draw_point_mark(Canvas& canvas, const Point3D& p, coord_convert map_fn)
{
    const Point_style& style = canvas.point_style();
    const Screen_point c = map_fn(p.x, p.y);
    const std::int32_t figure = style.mode & figure_mask;
    if (figure == figure_dot) {
        canvas.set_pixel(c, canvas.pen_colour());
        // A dot with a circle or square goes on to the code below, where the switch adds nothing
        // to it.
        if ((style.mode & (with_circle | with_square)) == 0)
            return;
    }
    const int h = point_mark_half_size(style, p, map_fn);
    switch (figure) {
    case figure_plus:
        stroke(canvas, moved(c, -h, 0), moved(c, h, 0), 1, 0);
        stroke(canvas, moved(c, 0, -h), moved(c, 0, h), 0, 1);
        break;
    case figure_cross:
        stroke(canvas, moved(c, -h, -h), moved(c, h, h), 1, 1);
        stroke(canvas, moved(c, -h, h), moved(c, h, -h), 1, -1);
        break;
    case figure_tick:
        stroke(canvas, c, moved(c, 0, -h), 0, -1);
        break;
    // Figure values without a case draw no strokes, but their circle and square still follow.
    default:
        break;
    }
    if ((style.mode & with_circle) != 0) {
        // The same point as start and end asks for the full circle.
        const Screen_point start = moved(c, h, 0);
        canvas.arc(moved(c, -h, -h), moved(c, h + 1, h + 1), start, start);
    }
    if ((style.mode & with_square) != 0) {
        // The first corner is repeated as the fifth point to close the outline.
        const Screen_point corners[5] = {moved(c, -h, -h), moved(c, h, -h), moved(c, h, h), moved(c, -h, h),
                                         moved(c, -h, -h)};
        canvas.polyline(corners, 5);
    }
}
