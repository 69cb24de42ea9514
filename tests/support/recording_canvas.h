#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

// A canvas that keeps the state the entities read (pen colour, font height
// and colour) and records every call that changes or paints something, one
// readable line per call, e.g. "pen 0x0000FF", "move 8,8", "line 13,13",
// "ellipse 0,10 10,0", "polygon 0,0 5,0 5,5", "text 3,4 Hello".
// The getters are not recorded.
class Recording_canvas : public Canvas {
public:
    Screen_colour pen_colour() const override { return pen_colour_; }
    void set_pen_colour(Screen_colour colour) override;
    int pen_width() const override { return pen_width_; }
    void set_pen_width(int width) override;
    void set_brush(Brush_style style, Screen_colour colour) override;
    int font_height() const override { return font_height_; }
    void set_font_height(int height) override;
    Screen_colour font_colour() const override { return font_colour_; }
    void set_font_colour(Screen_colour colour) override;
    void set_font_face(Font_face face) override;

    void move_to(Screen_point p) override;
    void line_to(Screen_point p) override;
    void ellipse(Screen_point a, Screen_point b) override;
    void arc(Screen_point a, Screen_point b, Screen_point start, Screen_point end) override;
    void polygon(const Screen_point* points, int count) override;
    void polyline(const Screen_point* points, int count) override;
    void text_out(Screen_point top_left, std::string_view text) override;
    void set_pixel(Screen_point p, Screen_colour colour) override;
    // Recorded as "dashes 4 2" ("dashes" alone for solid).
    void set_dash_pattern(const double* pixels, int count) override;

    const std::vector<double>& dash_pattern() const { return dashes_; }
    // How many times the dash pattern was set.
    int dash_changes() const;

    std::vector<std::string> calls;
    // The address of the last point array handed to polygon or polyline.
    const Screen_point* last_points = nullptr;

private:
    Screen_colour pen_colour_ = 0;
    int pen_width_ = 1;
    int font_height_ = 0;
    Screen_colour font_colour_ = 0;
    std::vector<double> dashes_;
};

// "0x0000FF": how colours appear in the recorded calls.
std::string colour_text(Screen_colour colour);
