#pragma once

#include "platform/qt/text/cell_fonts.h"
#include "platform/qt/text/text_faces.h"
#include "platform/svg_canvas.h"

#include <unordered_map>

// The SVG canvas's fonts, named and measured as the painter canvas makes them,
// so that texts in an SVG picture sit where they do in a raster one. Needs a
// running QGuiApplication.
class Qt_svg_fonts : public Svg_fonts {
public:
    const Svg_font& font(Font_face face, int height) override;
    int text_width(Font_face face, int height, std::string_view utf8) override;
    Svg_text_face text_face(std::string_view font_name) override;

private:
    Cell_fonts cell_fonts_;
    Text_faces text_faces_;
    std::unordered_map<long long, Svg_font> fonts_;
};
