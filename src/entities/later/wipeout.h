#pragma once

#include "entities/polyline.h"

#include <string>
#include <string_view>

// A WIPEOUT: a closed polygon filled with the background colour, so that it
// covers what was drawn before it, with its frame drawn in its colour when
// the drawing shows wipeout frames. Otherwise a closed polyline: listed,
// tracked and written as one.
class Wipeout_ : public Polyline_ {
public:
    Wipeout_(int n, const Point3D* points, std::int32_t col);

    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    std::string proper_name() const override { return "WIPEOUT"; }
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    const char* class_name() const override { return "Wipeout_"; }
    bool hides_what_is_below() const override { return true; }

    bool framed = true;
};
