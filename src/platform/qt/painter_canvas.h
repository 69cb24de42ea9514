#pragma once

#include "platform/canvas.h"
#include "platform/qt/text/cell_fonts.h"
#include "platform/qt/text/glyph_runs.h"
#include "platform/qt/text/text_faces.h"

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QRectF>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/qt/line_pixels.h"
#include "platform/ring_clip.h"

class QPainter;

// The canvas over a QPainter on a widget, a QImage or a QSvgGenerator.
//
// Lines of width 1 use a flat cap, which leaves out the end point exactly as
// line_to must; wider pens get round caps and joins. Antialiasing is off so
// raster targets are pixel-exact. Shapes that lie wholly outside the device are
// dropped before they reach QPainter, and very large ellipses go through a
// path, because the raster engine's own ellipse loses them past a few hundred
// thousand pixels.
//
// The painter must stay open, and keep its transform, while the canvas is used.
class PainterCanvas : public Canvas {
public:
    explicit PainterCanvas(QPainter& painter);
    PainterCanvas(const PainterCanvas&) = delete;
    PainterCanvas& operator=(const PainterCanvas&) = delete;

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
    std::optional<Pixel_area> visible_area() const override;

    // Fills (painter_canvas_fills.cpp).
    void fill_rings(const Screen_point* points, const int* ring_sizes, int ring_count,
                    Screen_colour colour) override;
    void fill_rings_with_gradient(const Screen_point* points, const int* ring_sizes, int ring_count,
                                  const Gradient& gradient) override;

    // Dashed lines through the pen's own dash pattern.
    void set_dash_pattern(const double* pixels, int count) override;
    // Thin solid segments go to QPainter in one call.
    void segments(const Screen_point* ends, int count) override;

    // Raster pictures, decoded by Qt_raster_source (painter_canvas_fills.cpp).
    bool draw_picture(const Raster_picture& picture, const Picture_placement& placement,
                      const Screen_point* clip, int clip_count) override;

    // Texts placed by their baseline (text_faces.h).
    void text_framed(const Text_frame& frame, std::string_view font_name, std::string_view utf8) override;
    // Texts too small to read as the tint of their letters (painter_canvas_detail.cpp).
    void text_tint(const Text_frame& frame, std::string_view font_name, std::string_view utf8) override;

    // Wide pens as thin lines side by side (painter_canvas_wide.cpp).
    void set_quick_wide_lines(bool on) override { quick_wide_lines_ = on; }

private:
    // The rings, cut to the device, as an odd-even path; false when nothing
    // of them is visible.
    bool rings_path(const Screen_point* points, const int* ring_sizes, int ring_count);

    struct Box {
        long long left, top, right, bottom; // right and bottom excluded
    };

    void use_line_pen();
    void use_text_pen();
    void use_pen(Screen_colour colour, int width);
    const QPen& cached_pen(Screen_colour colour, int width);
    const Cell_font& current_font();

    const QPoint* to_qpoints(const Screen_point* points, int count);

    // The segment to give a flat-capped 1-pixel pen so that it paints `from`
    // and leaves out `to`.
    static QLineF one_pixel_segment(Screen_point from, Screen_point to);

    // True when the pen is drawn the quick way; then these draw with it.
    bool draws_quick_wide() const;
    void quick_wide_path(const Screen_point* points, int count, bool closed);
    // Lines written straight into the image (line_pixels.h), where they can be.
    bool writes_line_pixels() const;
    void prepare_line_pixels();
    // The pen's colour as an opaque pixel of the image.
    std::uint32_t pen_argb() const;
    // Draws the thin lines in segments_ (which it may leave emptied).
    void draw_thin_lines();
    void quick_wide_ellipse(const QRectF& rect, const int* arc16);
    // After the painter's pen changed behind use_pen's back.
    void forget_painter_pen();

    QPainter& painter_;
    QRect visible_;   // the device in painter coordinates
    Pixel_area area_; // the same, for the tests of what shapes can reach

    Screen_colour pen_colour_ = 0;
    int pen_width_ = 1;
    Screen_point position_;

    Brush_style brush_style_ = Brush_style::hollow;

    int font_height_ = 16;
    Screen_colour font_colour_ = 0;
    Font_face font_face_ = Font_face::serif;
    const Cell_font* font_ = nullptr; // the font set on the painter, or none yet

    // What the painter holds now: text and lines share the painter's one pen.
    Screen_colour painter_pen_colour_ = 0;
    int painter_pen_width_ = 1;
    // The dash pattern in pixels (empty: solid), and which one the painter's
    // pen has: each new pattern gets the next serial number.
    QList<qreal> dashes_;
    int dash_serial_ = 0;
    int painter_dash_serial_ = 0;

    struct Cached_pen {
        Screen_colour colour;
        int width;
        QPen pen;
    };
    std::vector<Cached_pen> pens_;
    std::size_t next_pen_slot_ = 0;
    Cell_fonts fonts_;
    Text_faces text_faces_;
    Glyph_runs glyph_runs_;

    std::vector<QPoint> points_;   // reused for polygons and thick polylines
    std::vector<QLineF> segments_; // reused for thin polylines and segments
    std::vector<QPoint> ends_;     // reused for the round ends of quick wide lines
    bool quick_wide_lines_ = false;
    // Set when the painter paints on an image that lines can be written
    // into directly.
    std::optional<Line_pixels> line_pixels_;
    QPainterPath path_;      // reused for large ellipses and arcs
    QPainterPath fill_path_; // reused for fills
    Clipped_rings clipped_;  // reused for fills
};
