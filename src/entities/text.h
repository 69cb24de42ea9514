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

protected:
    // Puts the text on the canvas once pen and font are set.
    virtual void put_text(Canvas& canvas, Screen_point top_left) const;
};

// A text whose control codes %%c, %%d and %%p show as the diameter, degree
// and plus-minus signs (and %%% as a percent sign). textstr keeps the bytes
// as read, so the codes are written back unchanged.
class Coded_text_ : public Text_ {
public:
    using Text_::Text_;

protected:
    void put_text(Canvas& canvas, Screen_point top_left) const override;
};

// The text as shown: valid UTF-8 with the %% codes above replaced.
std::string text_with_codes_shown(std::string_view bytes);

// The tagged text value of a block insert; owned by its Insert_.
class Attrib_ : public Text_ {
public:
    Attrib_(const Point3D& p, std::string s, std::string tag, double height, std::int32_t col);

    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    std::string details() const override;
    const char* class_name() const override { return "Attrib_"; }

    std::string tagstr;
};
