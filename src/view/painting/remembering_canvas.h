#pragma once

#include "platform/canvas.h"

// The pen, brush and font a canvas was last given. The drawing area keeps one
// across paints, so drawing outside the paint cycle (the tracking highlight)
// uses the pen width and brush that the last paint left.
struct Canvas_settings {
    Screen_colour pen_colour = 0;
    int pen_width = 1;
    Brush_style brush_style = Brush_style::hollow;
    Screen_colour brush_colour = 0;
    int font_height = 16;
    Screen_colour font_colour = 0;
    Font_face font_face = Font_face::serif;
};

// Forwards every operation to another canvas and records every setting in the
// given settings, which it applies to that canvas first. Both are borrowed and
// must outlive it.
class Remembering_canvas : public Canvas {
public:
    Remembering_canvas(Canvas& target, Canvas_settings& settings);

    Screen_colour pen_colour() const override { return target_.pen_colour(); }
    void set_pen_colour(Screen_colour colour) override;
    int pen_width() const override { return target_.pen_width(); }
    void set_pen_width(int width) override;

    void set_brush(Brush_style style, Screen_colour colour) override;

    int font_height() const override { return target_.font_height(); }
    void set_font_height(int height) override;
    Screen_colour font_colour() const override { return target_.font_colour(); }
    void set_font_colour(Screen_colour colour) override;
    void set_font_face(Font_face face) override;

    void move_to(Screen_point p) override { target_.move_to(p); }
    void line_to(Screen_point p) override { target_.line_to(p); }
    void ellipse(Screen_point a, Screen_point b) override { target_.ellipse(a, b); }
    void arc(Screen_point a, Screen_point b, Screen_point start, Screen_point end) override
    {
        target_.arc(a, b, start, end);
    }
    void polygon(const Screen_point* points, int count) override { target_.polygon(points, count); }
    void polyline(const Screen_point* points, int count) override { target_.polyline(points, count); }
    void text_out(Screen_point top_left, std::string_view text) override { target_.text_out(top_left, text); }
    void set_pixel(Screen_point p, Screen_colour colour) override { target_.set_pixel(p, colour); }
    bool draw_picture(const Raster_picture& picture, const Picture_placement& placement,
                      const Screen_point* clip, int clip_count) override
    {
        return target_.draw_picture(picture, placement, clip, clip_count);
    }
    std::optional<Pixel_area> visible_area() const override { return target_.visible_area(); }

    // The operations with a default body too: the defaults would draw a
    // lesser picture than the target can.
    void text_framed(const Text_frame& frame, std::string_view font_name, std::string_view utf8) override
    {
        target_.text_framed(frame, font_name, utf8);
    }
    void fill_rings(const Screen_point* points, const int* ring_sizes, int ring_count,
                    Screen_colour colour) override
    {
        target_.fill_rings(points, ring_sizes, ring_count, colour);
    }
    void fill_rings_with_gradient(const Screen_point* points, const int* ring_sizes, int ring_count,
                                  const Gradient& gradient) override
    {
        target_.fill_rings_with_gradient(points, ring_sizes, ring_count, gradient);
    }
    void set_dash_pattern(const double* pixels, int count) override
    {
        target_.set_dash_pattern(pixels, count);
    }
    void text_tint(const Text_frame& frame, std::string_view font_name, std::string_view utf8) override
    {
        target_.text_tint(frame, font_name, utf8);
    }
    void segments(const Screen_point* ends, int count) override { target_.segments(ends, count); }
    bool paint_abandoned() const override { return target_.paint_abandoned(); }
    void set_quick_wide_lines(bool on) override { target_.set_quick_wide_lines(on); }

private:
    Canvas& target_;
    Canvas_settings& settings_;
};
