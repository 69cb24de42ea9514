#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "entities/entity.h"

// A straight line from p1 to p2.
class Line_ : public Point_ {
public:
    Line_(const Point3D& p1, const Point3D& p2, std::int32_t col);

    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    void DrawVertices(Canvas& canvas, coord_convert map_fn) const override;
    int count_points() const override;
    int count_lines() const override;
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    std::string details() const override;
    void max_min_extents(Point3D& emax, Point3D& emin) const override;
    double closest_vertex_square_distance_2D(const Point3D& p) const override;
    // The nearer end; on a tie the second one.
    void closest_vertex(const Point3D& p, Point3D& out) const override;
    const char* class_name() const override { return "Line_"; }
    bool keeps_only_numbers() const override;

    Point3D p2;
};

// A full circle about p1.
class Circle_ : public Point_ {
public:
    Circle_(const Point3D& centre, double radius, std::int32_t col);

    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    std::string details() const override;
    void max_min_extents(Point3D& emax, Point3D& emin) const override;
    // Nothing for a radius of 0 (or less), which shows no circle.
    void drawn_extents(Point3D& emax, Point3D& emin) const override;
    bool measures_drawn_extents() const override { return true; }
    // Points on the circle count as inside.
    bool is_point_inside_object2D(const Point3D& p) const override;
    const char* class_name() const override { return "Circle_"; }
    bool keeps_only_numbers() const override;

    double radius;
};

// The counter-clockwise part of a circle from angle1 to angle2. Angles are
// given in degrees and stored in radians.
class Arc_ : public Circle_ {
public:
    Arc_(const Point3D& centre, double radius, double angle1_degrees, double angle2_degrees,
         std::int32_t col);

    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    std::string details() const override;
    // The end points and every axis point (0, 90, 180, 270 degrees) the sweep
    // passes; end and axis points have z 0.
    void max_min_extents(Point3D& emax, Point3D& emin) const override;
    // The end points and every axis point the sweep passes, however the
    // angles fall (an end at 0 degrees closes a sweep from 270 as a quarter);
    // nothing for a radius of 0 (or less).
    void drawn_extents(Point3D& emax, Point3D& emin) const override;
    // An arc encloses nothing.
    bool is_point_inside_object2D(const Point3D& p) const override;
    const char* class_name() const override { return "Arc_"; }
    bool keeps_only_numbers() const override;

    double angle1;
    double angle2;
};
