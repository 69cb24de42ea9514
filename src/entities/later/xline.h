#pragma once

#include "entities/entity.h"

#include <string>
#include <string_view>

// A construction line without ends (XLINE) or with one (RAY): drawn across
// whatever the canvas shows, never part of the drawing's extents.
class Xline_ : public DXF_Entity {
public:
    Xline_(const Point3D& base, const Point3D& direction, bool ray, std::int32_t col);

    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    void DrawVertices(Canvas& canvas, coord_convert map_fn) const override;
    std::string proper_name() const override { return ray ? "RAY" : "XLINE"; }
    // The oldest format has no endless lines: nothing is written.
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    std::string details() const override;
    // Adds nothing: an endless line has no extents.
    void max_min_extents(Point3D& emax, Point3D& emin) const override;
    double closest_vertex_square_distance_2D(const Point3D& p) const override;
    void closest_vertex(const Point3D& p, Point3D& out) const override;
    const char* class_name() const override { return "Xline_"; }
    bool keeps_only_numbers() const override;

    Point3D base;
    Point3D direction;
    bool ray = false;
};
