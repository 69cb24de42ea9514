/*
 * Draws, measures and describes an endless line or a ray, held as a base point and a direction.
 * Drawing works out the line's direction in screen pixels, cuts it to the visible area and gives
 * the canvas one ordinary segment. The searches for a near vertex treat the base point as the only
 * one.
 */
#include "entities/later/xline.h"

#include "geometry/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Without a known visible area, lines reach this far on the screen.
constexpr double default_reach = 1e6;

} // namespace

Xline_::Xline_(const Point3D& base_point, const Point3D& direction_vector, bool is_ray, std::int32_t col)
    : base(base_point), direction(direction_vector), ray(is_ray)
{
    setcolour(col);
}

void Xline_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    const double length = std::hypot(direction.x, direction.y);
    // The negated test also refuses NaN. Only x and y count, so a direction straight along z draws
    // nothing.
    if (!(length > 0) || !std::isfinite(length))
        return;
    prepare_pen(canvas);
    // The screen direction from a step long enough for the rounding of the
    // mapping not to tilt it.
    const Screen_point start = map_fn(base.x, base.y);
    double step = 1 / length;
    double dx = 0;
    double dy = 0;
    // Starts at one world unit and doubles: at 10 pixels a unit the tenth pass reaches 5120 pixels
    // and stops. The bound on passes ends the loop when the mapping never moves the point.
    for (int i = 0; i < 2100 && std::hypot(dx, dy) < 4096; ++i, step *= 2) {
        const Screen_point to = map_fn(base.x + direction.x * step, base.y + direction.y * step);
        dx = double(to.X) - start.X;
        dy = double(to.Y) - start.Y;
    }
    if (dx == 0 && dy == 0)
        return;
    // Cut the line to the visible area (a pixel beyond it).
    double left = start.X - default_reach, top = start.Y - default_reach;
    double right = start.X + default_reach, bottom = start.Y + default_reach;
    if (const std::optional<Pixel_area> area = canvas.visible_area()) {
        left = double(area->left) - 1, top = double(area->top) - 1;
        right = double(area->right) + 1, bottom = double(area->bottom) + 1;
    }
    // Positions along the line count in steps of (dx, dy) from the base point, so a ray begins at
    // 0.
    double low = ray ? 0 : -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    const double starts[2] = {double(start.X), double(start.Y)};
    const double steps[2] = {dx, dy};
    const double lows[2] = {left, top};
    const double highs[2] = {right, bottom};
    for (int axis = 0; axis < 2; ++axis) {
        // A line parallel to this pair of edges never crosses them, and dividing by its zero step
        // would be meaningless: it lies between them or is not seen.
        if (steps[axis] == 0) {
            if (starts[axis] < lows[axis] || starts[axis] > highs[axis])
                return;
            continue;
        }
        // With a start of 100, a step of 50 and edges at -1 and 201, the line is inside from -2.02
        // to 2.02; a ray keeps 0 to 2.02.
        double a = (lows[axis] - starts[axis]) / steps[axis];
        double b = (highs[axis] - starts[axis]) / steps[axis];
        if (a > b)
            std::swap(a, b);
        low = std::max(low, a);
        high = std::min(high, b);
    }
    if (!(high > low))
        return;
    const auto at = [&](double t) {
        return Screen_point{static_cast<std::int32_t>(std::lround(starts[0] + steps[0] * t)),
                            static_cast<std::int32_t>(std::lround(starts[1] + steps[1] * t))};
    };
    canvas.move_to(at(low));
    canvas.line_to(at(high));
}

void Xline_::DrawVertices(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    draw_cross(canvas, map_fn(base.x, base.y));
}

void Xline_::write_to_DXF(Text_output& /*file*/, std::string_view /*layer_name*/) const {}

std::string Xline_::details() const
{
    return std::string(class_name()) + (ray ? "\r\nRay from " : "\r\nThrough ") + point_to_str(base) +
           "\r\nDirection " + point_to_str(direction);
}

void Xline_::max_min_extents(Point3D& /*emax*/, Point3D& /*emin*/) const {}

double Xline_::closest_vertex_square_distance_2D(const Point3D& p) const
{
    // The cap equals the limit in closest_vertex, which leaves out unchanged for a base 100000
    // units away or more.
    return geometry::fmin(square_distance_2D(base, p), 1e10);
}

void Xline_::closest_vertex(const Point3D& p, Point3D& out) const
{
    if (square_distance_2D(base, p) < 1e10)
        out = base;
}
