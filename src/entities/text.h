#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "entities/entity.h"

// A single-line text, drawn horizontally with the top-left corner of its
// first character at p1. textstr holds the file's bytes unchanged.
class Text_ : public Point_ {
public:
    Text_(const Point3D& p, std::string s, double height, std::int32_t col);

    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    std::string details() const override;
    const char* class_name() const override { return "Text_"; }

    double height;
    std::string textstr;
};

// The tagged text value of a block insert; owned by its Insert_.
class Attrib_ : public Text_ {
public:
    Attrib_(const Point3D& p, std::string s, std::string tag, double height, std::int32_t col);

    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    std::string details() const override;
    const char* class_name() const override { return "Attrib_"; }

    std::string tagstr;
};
