#pragma once

#include "entities/polyline.h"

#include <string>
#include <string_view>

// An IMAGE: a raster file drawn in its parallelogram, cut to its boundary.
// The boundary (in world coordinates) is the closed polyline this entity
// is, so it is listed, tracked and written as one; it is also the frame
// shown, with the file's name, when the file cannot be read.
class Image_ : public Polyline_ {
public:
    // boundary: n world points, closed.
    Image_(int n, const Point3D* boundary, std::int32_t col);

    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    std::string proper_name() const override { return "IMAGE"; }
    std::string details() const override;
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    const char* class_name() const override { return "Image_"; }
    bool hides_what_is_below() const override { return true; }

    // The lower-left corner of the picture, the world vectors of one pixel
    // column (u) and one pixel row upwards (v), and the size in pixels.
    Point3D insertion;
    Point3D u{1, 0, 0};
    Point3D v{0, 1, 0};
    double pixels_wide = 1;
    double pixels_high = 1;
    // The file as the drawing names it, and where it was found (empty: not
    // found, or the definition is missing).
    std::string file_name;
    std::string file_path;
    // The IMAGEDEF's handle, until the definitions are read.
    std::string definition_handle;

private:
    void draw_frame(Canvas& canvas, coord_convert map_fn) const;
};
