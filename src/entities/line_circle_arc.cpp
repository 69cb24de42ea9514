#include "entities/line_circle_arc.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "dxf_read/pairs/dxf_numbers.h"
#include "dxf_write/saved_number.h"
#include "geometry/number_text.h"

namespace {

constexpr double degrees_per_radian = 180.0 / std::numbers::pi;
constexpr double radians_per_degree = std::numbers::pi / 180.0;

// The box of a circle or arc on the screen: A is the lower-left corner of the
// world box (lower on the screen), B the upper-right one.
struct Screen_box {
    Screen_point a;
    Screen_point b;

    // Wide and high enough to draw as a curve; anything smaller (or turned
    // over, as with a negative radius) is drawn as one pixel.
    bool drawable() const { return std::int64_t{a.X} + 1 < b.X && std::int64_t{b.Y} + 1 < a.Y; }
};

Screen_box circle_box(const Point3D& centre, double radius, coord_convert map_fn)
{
    return Screen_box{map_fn(centre.x - radius, centre.y - radius),
                      map_fn(centre.x + radius, centre.y + radius)};
}

// The point of the circle at `radians`, with z 0.
Point3D point_on_circle(const Point3D& centre, double radius, double radians)
{
    return make_point3D(centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians), 0);
}

void add_to_box(Point3D& emax, Point3D& emin, const Point3D& p)
{
    max_bound(emax, p);
    min_bound(emin, p);
}

// An angle in degrees brought into 0 <= d < 360.
double normalised_degrees(double radians)
{
    double degrees = std::fmod(radians * degrees_per_radian, 360.0);
    if (degrees < 0) {
        degrees += 360.0;
    }
    if (degrees >= 360.0) {
        degrees = 0; // a tiny negative remainder rounds up to 360
    }
    return degrees;
}

bool gives_radians(double degrees, double radians)
{
    return degrees * radians_per_degree == radians;
}

std::size_t saved_length(double value)
{
    char buffer[saved_number_capacity];
    return static_cast<std::size_t>(write_saved_number(buffer, value) - buffer);
}

// The degrees an angle is saved as: a value the reader turns into the very
// same radians. The three-decimal value comes first, so files keep their
// bytes; otherwise the converted value or one of its nearest neighbours, the
// one with the shortest text.
double saved_degrees(double radians)
{
    const double degrees = radians * degrees_per_radian;
    if (!std::isfinite(degrees))
        return degrees;
    double three_decimals = 0;
    if (parse_dxf_real(number_text(degrees, 3).view(), three_decimals) &&
        gives_radians(three_decimals, radians))
        return three_decimals;
    constexpr int neighbours = 4;
    double best = degrees;
    std::size_t best_length = SIZE_MAX;
    double below = degrees;
    double above = degrees;
    for (int step = 0; step <= neighbours; ++step) {
        for (const double candidate : {below, above}) {
            if (gives_radians(candidate, radians) && saved_length(candidate) < best_length) {
                best = candidate;
                best_length = saved_length(candidate);
            }
        }
        below = std::nextafter(below, -HUGE_VAL);
        above = std::nextafter(above, HUGE_VAL);
    }
    return best;
}

int next_axis_angle(int degrees)
{
    return degrees + 90 == 360 ? 0 : degrees + 90;
}

// The point of the circle at 0, 90, 180 or 270 degrees, exact (no cosine
// residue such as 6e-17 where the axis point has 0).
Point3D axis_point(const Point3D& centre, double radius, int degrees)
{
    switch (degrees) {
    case 90:
        return make_point3D(centre.x, centre.y + radius, 0);
    case 180:
        return make_point3D(centre.x - radius, centre.y, 0);
    case 270:
        return make_point3D(centre.x, centre.y - radius, 0);
    default:
        return make_point3D(centre.x + radius, centre.y, 0);
    }
}

} // namespace

// Line_

Line_::Line_(const Point3D& p1, const Point3D& p2, std::int32_t col) : Point_(p1, col), p2(p2) {}

void Line_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    canvas.move_to(map_fn(p1.x, p1.y));
    canvas.line_to(map_fn(p2.x, p2.y));
}

void Line_::DrawVertices(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    draw_cross(canvas, map_fn(p1.x, p1.y));
    draw_cross(canvas, map_fn(p2.x, p2.y));
}

int Line_::count_points() const
{
    return 2;
}

int Line_::count_lines() const
{
    return 1;
}

void Line_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    Point_::write_to_DXF(file, layer_name);
    write_pair(file, 11, p2.x);
    write_pair(file, 21, p2.y);
    write_pair(file, 31, p2.z);
}

std::string Line_::details() const
{
    std::string text = Point_::details();
    text += "\r\n";
    text += point_to_str(p2);
    return text;
}

void Line_::max_min_extents(Point3D& emax, Point3D& emin) const
{
    add_to_box(emax, emin, p1);
    add_to_box(emax, emin, p2);
}

double Line_::closest_vertex_square_distance_2D(const Point3D& p) const
{
    return geometry::fmin(square_distance_2D(p1, p), square_distance_2D(p2, p));
}

void Line_::closest_vertex(const Point3D& p, Point3D& out) const
{
    const double d1 = square_distance_2D(p1, p);
    const double d2 = square_distance_2D(p2, p);
    out = d2 <= d1 ? p2 : p1;
}

// Circle_

Circle_::Circle_(const Point3D& centre, double radius, std::int32_t col) : Point_(centre, col), radius(radius)
{
}

void Circle_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    const Screen_box box = circle_box(p1, radius, map_fn);
    if (box.drawable()) {
        canvas.ellipse(box.a, box.b);
    } else {
        canvas.set_pixel(box.a, canvas.shown_colour(colour));
    }
}

void Circle_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    Point_::write_to_DXF(file, layer_name);
    write_pair(file, 40, radius);
}

std::string Circle_::details() const
{
    std::string text = Point_::details();
    text += "\r\nRadius = ";
    text += float_to_str(radius);
    return text;
}

void Circle_::max_min_extents(Point3D& emax, Point3D& emin) const
{
    const Point3D reach = make_point3D(radius, radius, 0);
    max_bound(emax, add_points(p1, reach));
    min_bound(emin, subtract_points(p1, reach));
}

void Circle_::drawn_extents(Point3D& emax, Point3D& emin) const
{
    if (radius > 0)
        max_min_extents(emax, emin);
}

bool Circle_::is_point_inside_object2D(const Point3D& p) const
{
    return distance_2D(p, p1) <= radius;
}

// Arc_

Arc_::Arc_(const Point3D& centre, double radius, double angle1_degrees, double angle2_degrees,
           std::int32_t col)
    : Circle_(centre, radius, col), angle1(angle1_degrees * radians_per_degree),
      angle2(angle2_degrees * radians_per_degree)
{
}

void Arc_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    const Screen_box box = circle_box(p1, radius, map_fn);
    if (!box.drawable()) {
        canvas.set_pixel(box.a, canvas.shown_colour(colour));
        return;
    }
    const Point3D start = point_on_circle(p1, radius, angle1);
    const Point3D end = point_on_circle(p1, radius, angle2);
    canvas.arc(box.a, box.b, map_fn(start.x, start.y), map_fn(end.x, end.y));
}

void Arc_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    Circle_::write_to_DXF(file, layer_name);
    write_pair(file, 50, saved_degrees(angle1));
    write_pair(file, 51, saved_degrees(angle2));
}

std::string Arc_::details() const
{
    std::string text = Circle_::details();
    text += "\r\nAngle 1 = ";
    text += float_to_str(angle1);
    text += "\r\nAngle 2 = ";
    text += float_to_str(angle2);
    return text;
}

void Arc_::max_min_extents(Point3D& emax, Point3D& emin) const
{
    add_to_box(emax, emin, point_on_circle(p1, radius, angle1));
    add_to_box(emax, emin, point_on_circle(p1, radius, angle2));
    if (!std::isfinite(angle1) || !std::isfinite(angle2)) {
        return; // no sweep to walk
    }
    const double start = normalised_degrees(angle1);
    const double end = normalised_degrees(angle2);
    const int stop = (static_cast<int>(end) + 89) / 90 * 90 % 360;
    const int first = (static_cast<int>(start) + 90) / 90 * 90 % 360;
    if (first == stop) {
        // The sweep passes no axis point, unless it runs almost all the way
        // round: end before start within one quadrant, or a full circle.
        if (end <= start) {
            for (int axis = 0; axis < 360; axis += 90) {
                add_to_box(emax, emin, axis_point(p1, radius, axis));
            }
        }
        return;
    }
    for (int axis = first; axis != stop; axis = next_axis_angle(axis)) {
        add_to_box(emax, emin, axis_point(p1, radius, axis));
    }
}

void Arc_::drawn_extents(Point3D& emax, Point3D& emin) const
{
    if (!(radius > 0))
        return;
    add_to_box(emax, emin, point_on_circle(p1, radius, angle1));
    add_to_box(emax, emin, point_on_circle(p1, radius, angle2));
    if (!std::isfinite(angle1) || !std::isfinite(angle2))
        return;
    const double start = normalised_degrees(angle1);
    double sweep = normalised_degrees(angle2) - start;
    if (sweep <= 0)
        sweep += 360; // through 0 degrees; equal angles are a whole circle
    for (int axis = 0; axis < 360; axis += 90) {
        double past_start = axis - start;
        if (past_start < 0)
            past_start += 360;
        if (past_start < sweep)
            add_to_box(emax, emin, axis_point(p1, radius, axis));
    }
}

bool Arc_::is_point_inside_object2D(const Point3D& /*p*/) const
{
    return false;
}
