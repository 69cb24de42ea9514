#pragma once

#include "geometry/point3d.h"

#include <string>
#include <string_view>
#include <vector>

// What the measure tool reports for the points clicked so far.
struct Measure_result {
    int points = 0;
    // The last segment: from the last point but one to the last point.
    double distance = 0;
    double dx = 0;
    double dy = 0;
    double angle_degrees = 0; // counter-clockwise from the x axis, 0 to below 360
    // Every segment together (the closing one too).
    double length = 0;
    bool closed = false;
    double area = 0; // enclosed, when closed
};

// The points of one measurement in the x-y plane. A click on the first point
// (given exactly, as the snap to the path's own points gives it) once there
// are three or more closes the path; the next click starts a new one.
class Measure_path {
public:
    void add(const Point3D& p);
    // Takes the last click back: a closed path opens again, otherwise its
    // last point goes.
    void undo();
    void clear();

    const std::vector<Point3D>& points() const { return points_; }
    bool closed() const { return closed_; }
    bool empty() const { return points_.empty(); }

    Measure_result result() const;
    // The result as it would be with one more point: the read-out follows the
    // pointer before the click. A closed path ignores it.
    Measure_result result_with(const Point3D& pending) const;

private:
    std::vector<Point3D> points_;
    bool closed_ = false;
};

Measure_result measure(const std::vector<Point3D>& points, bool closed);

// The read-out, one "name: value" line each: distance, dx, dy and angle of
// the last segment, then from three points on the length, and the area when
// closed. Lengths carry the unit's name (none when empty), areas "square"
// before it; numbers as the coordinate read-out writes them.
std::vector<std::string> measure_lines(const Measure_result& result, std::string_view unit,
                                       std::string_view decimal_separator);
