/*
 * Collects the points of one measurement and turns them into distances, an angle, a length and an
 * area, then into lines of text. Measure_path holds the points and a closed flag; its result
 * methods hand both to measure, which computes everything anew at each call, and measure_lines
 * formats what comes back. Closing a path stores no second copy of the first point: the flag alone
 * stands for the last segment.
 */
#include "tools/measure.h"

#include "tools/shape_geometry.h"
#include "view/coordinate_text.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int fewest_to_close = 3;

std::string with_unit(std::string text, std::string_view unit)
{
    if (!unit.empty()) {
        text += ' ';
        text += unit;
    }
    return text;
}

} // namespace

void Measure_path::add(const Point3D& p)
{
    // After clearing, the path is open and empty, so this click passes the closing test below and
    // becomes the first point of the new path.
    if (closed_)
        clear();
    // The size is tested first, so front() is never called on an empty path.
    if (static_cast<int>(points_.size()) >= fewest_to_close && points_equal(p, points_.front())) {
        closed_ = true;
        return;
    }
    points_.push_back(p);
}

void Measure_path::undo()
{
    // The closing click added no point, so taking it back drops only the flag: a closed triangle
    // becomes an open path of three points.
    if (closed_)
        closed_ = false;
    else if (!points_.empty())
        points_.pop_back();
}

void Measure_path::clear()
{
    points_.clear();
    closed_ = false;
}

Measure_result Measure_path::result() const
{
    return measure(points_, closed_);
}

Measure_result Measure_path::result_with(const Point3D& pending) const
{
    // Before the first click the pending point is not counted either, so the read-out stays empty.
    if (closed_ || points_.empty())
        return result();
    std::vector<Point3D> points = points_;
    points.push_back(pending);
    return measure(points, false);
}

Measure_result measure(const std::vector<Point3D>& points, bool closed)
{
    Measure_result result;
    result.points = static_cast<int>(points.size());
    // Leaves all but the count at zero, and keeps size() - 2 below from wrapping round.
    if (points.size() < 2)
        return result;
    for (std::size_t i = 1; i < points.size(); ++i)
        result.length += distance_2D(points[i - 1], points[i]);
    // A closed path's last segment runs back to the first point.
    const Point3D& from = closed ? points.back() : points[points.size() - 2];
    const Point3D& to = closed ? points.front() : points.back();
    result.dx = to.x - from.x;
    result.dy = to.y - from.y;
    result.distance = std::hypot(result.dx, result.dy);
    double angle = std::atan2(result.dy, result.dx) * 180 / std::numbers::pi;
    if (angle < 0)
        angle += 360;
    // -0.0 and rounding just under 360 read as 0.
    result.angle_degrees = angle >= 360 || angle == 0 ? 0 : angle;
    // For (0, 0), (4, 0), (4, 3) the open length is 7; the closing segment has dx -4, dy -3 and
    // distance 5, which makes 12. fabs drops the sign that tells the direction of the ring, so
    // clicking either way round gives the same area.
    if (closed) {
        result.closed = true;
        result.length += result.distance;
        result.area = std::fabs(signed_ring_area(points));
    }
    return result;
}

std::vector<std::string> measure_lines(const Measure_result& result, std::string_view unit,
                                       std::string_view decimal_separator)
{
    std::vector<std::string> lines;
    if (result.points < 2)
        return lines;
    const auto number = [&](double value) { return coordinate_text(value, decimal_separator); };
    lines.push_back("Distance: " + with_unit(number(result.distance), unit));
    lines.push_back("dx: " + with_unit(number(result.dx), unit));
    lines.push_back("dy: " + with_unit(number(result.dy), unit));
    lines.push_back("Angle: " + number(result.angle_degrees) + " degrees");
    // With two points the length equals the distance, so the line would say nothing new.
    if (result.points >= fewest_to_close || result.closed)
        lines.push_back("Length: " + with_unit(number(result.length), unit));
    if (result.closed)
        lines.push_back("Area: " +
                        with_unit(number(result.area), unit.empty() ? "" : "square " + std::string(unit)));
    return lines;
}
