#pragma once

#include "entities/polyline.h"

#include <vector>

// A polyline with widths: each segment a filled band from its start width to
// its end width (world units), the joints between wide segments round. It
// stays a polyline in every list and count.
class Wide_polyline_ : public Polyline_ {
public:
    // widths: two per vertex, the start and end width of the segment that
    // starts there.
    Wide_polyline_(int n, const Point3D* points, const double* bulges, std::vector<double> widths,
                   std::int32_t col, bool closed_flag);

    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    // The vertices' box grown by half the widest width, so that a paint
    // passing over what cannot be seen keeps the band's edges.
    void max_min_extents(Point3D& emax, Point3D& emin) const override;
    // A 2D polyline with each vertex's widths (40, 41).
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;

    double start_width(int i) const { return widths_[2 * static_cast<std::size_t>(i)]; }
    double end_width(int i) const { return widths_[2 * static_cast<std::size_t>(i) + 1]; }

private:
    void draw_band(Canvas& canvas, coord_convert map_fn, int segment) const;
    void draw_joint(Canvas& canvas, coord_convert map_fn, int at, double width) const;

    std::vector<double> widths_;
};

// Whether any of the widths (two per vertex) is worth a band.
bool has_width(const std::vector<double>& widths);
