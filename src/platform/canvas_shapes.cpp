/*
 * Turns corner points into ordered boxes and arc angles, and rejects shapes that cannot touch a
 * given pixel area. Arc angles are computed in floating point, while the question of a full
 * ellipse is settled separately in whole numbers. The segment, point list and text tests each
 * build a bounding box and leave the decision to box_misses, so one margin rule serves them all.
 */
#include "platform/canvas_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <numeric>

namespace {

double ray_angle_degrees(double centre_x, double centre_y, double semi_x, double semi_y, Screen_point p)
{
    // Dividing by the semi-axes gives the ellipse's parameter, not the plain angle: with semi-axes
    // 20 and 10, a point 20 right and 10 up gives 45 degrees, not about 27. The y difference is
    // reversed because screen y grows downwards.
    const double dx = (p.X - centre_x) / semi_x;
    const double dy = (centre_y - p.Y) / semi_y;
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    return std::atan2(dy, dx) * 180.0 / std::numbers::pi;
}

// Whether start and end lie on one ray from the centre, decided exactly by
// comparing their directions in lowest terms; the centre is given doubled so
// that it stays whole. A point at the centre gives no ray and counts as any,
// so the arc becomes the whole ellipse.
bool same_ray(long long centre_x2, long long centre_y2, Screen_point start, Screen_point end)
{
    long long sx = 2LL * start.X - centre_x2, sy = 2LL * start.Y - centre_y2;
    long long ex = 2LL * end.X - centre_x2, ey = 2LL * end.Y - centre_y2;
    // gcd is never negative, so the signs survive the division: (4, -6) and (2, -3) both become
    // (2, -3), but the opposite ray (-2, 3) stays different.
    const long long start_divisor = std::gcd(sx, sy), end_divisor = std::gcd(ex, ey);
    if (start_divisor == 0 || end_divisor == 0)
        return true;
    sx /= start_divisor, sy /= start_divisor;
    ex /= end_divisor, ey /= end_divisor;
    return sx == ex && sy == ey;
}

} // namespace

int effective_pen_width(int width)
{
    return std::clamp(width, 1, 256);
}

Shape_box shape_box(Screen_point a, Screen_point b)
{
    return Shape_box{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

Arc_sweep arc_sweep(const Shape_box& box, Screen_point start, Screen_point end)
{
    const double centre_x = (static_cast<double>(box.left) + static_cast<double>(box.right)) / 2.0;
    const double centre_y = (static_cast<double>(box.top) + static_cast<double>(box.bottom)) / 2.0;
    const double semi_x = static_cast<double>(box.width()) / 2.0;
    const double semi_y = static_cast<double>(box.height()) / 2.0;
    const double start_degrees = ray_angle_degrees(centre_x, centre_y, semi_x, semi_y, start);
    const double end_degrees = ray_angle_degrees(centre_x, centre_y, semi_x, semi_y, end);
    // The difference lies between -360 and 360, so adding 720 keeps fmod's result from being
    // negative: from 90 to 0 degrees gives 630, hence 270.
    double sweep = std::fmod(end_degrees - start_degrees + 720.0, 360.0);
    // Equal rays would otherwise give a sweep of 0, or rounding noise near 0 or 360. The sums are
    // the doubled centre same_ray expects.
    if (same_ray(box.left + box.right, box.top + box.bottom, start, end))
        sweep = 360.0;
    return Arc_sweep{start_degrees, sweep};
}

bool box_misses(const Pixel_area& area, long long left, long long top, long long right, long long bottom,
                int pen_width)
{
    const long long margin = effective_pen_width(pen_width) + 2;
    return right < area.left - margin || left > area.right + margin || bottom < area.top - margin ||
           top > area.bottom + margin;
}

bool segment_misses(const Pixel_area& area, Screen_point from, Screen_point to, int pen_width)
{
    // Widened before adding 1, so a coordinate at the 32-bit limit cannot overflow.
    return box_misses(area, std::min(from.X, to.X), std::min(from.Y, to.Y),
                      std::max<long long>(from.X, to.X) + 1, std::max<long long>(from.Y, to.Y) + 1,
                      pen_width);
}

bool points_miss(const Pixel_area& area, const Screen_point* points, int count, int pen_width)
{
    // Needs at least one point, as the extremes are dereferenced.
    const auto [min_x, max_x] = std::minmax_element(
        points, points + count, [](const Screen_point& a, const Screen_point& b) { return a.X < b.X; });
    const auto [min_y, max_y] = std::minmax_element(
        points, points + count, [](const Screen_point& a, const Screen_point& b) { return a.Y < b.Y; });
    return box_misses(area, min_x->X, min_y->Y, static_cast<long long>(max_x->X) + 1,
                      static_cast<long long>(max_y->Y) + 1, pen_width);
}

long long highest_text_cell(int font_height)
{
    // Height 20 gives 36, as does -20; height 0 still gives 6.
    return (std::abs(static_cast<long long>(font_height)) + 4) * 3 / 2;
}

bool text_misses(const Pixel_area& area, Screen_point top_left, std::size_t bytes, long long cell_height,
                 int pen_width)
{
    // Bytes stand in for characters, which can only overestimate the width: 5 bytes in cells 36
    // high reach 360 pixels.
    return box_misses(area, top_left.X, top_left.Y,
                      top_left.X + static_cast<long long>(bytes) * cell_height * 2,
                      static_cast<long long>(top_left.Y) + cell_height, pen_width);
}
