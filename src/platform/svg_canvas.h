#pragma once

#include "platform/canvas.h"
#include "platform/text_output.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a text needs to sit in an SVG picture where the raster canvas puts it.
struct Svg_font {
    std::string family;  // as the font-family attribute names it
    int em_pixels = 0;   // the font-size attribute
    int ascent = 0;      // from the cell's top to the baseline
    int cell_height = 0; // ascent plus descent
};

// The face of a text placed by its baseline: the family, how high its
// capital letters are per em, and any widening along the baseline.
struct Svg_text_face {
    std::string family = "DejaVu Sans";
    double cap_per_em = 0.73;
    double stretch = 1;
    // From MTEXT's \f codes and the font names of bold or italic faces.
    bool bold = false;
    bool italic = false;
};

// Fonts and their measures come from the platform; the SVG only names them.
// Heights are the canvas's font heights.
class Svg_fonts {
public:
    virtual ~Svg_fonts() = default;
    // The reference stays valid until the next call of font().
    virtual const Svg_font& font(Font_face face, int height) = 0;
    // How far UTF-8 text advances in that font, for the cell's background.
    virtual int text_width(Font_face face, int height, std::string_view utf8) = 0;

    // --- Faces of texts placed by their baseline ---
    // The face a text style's font name draws with. The default names a
    // plain sans face of typical measures.
    virtual Svg_text_face text_face(std::string_view font_name);
};

// The canvas as an SVG picture of width x height pixels, written to `out`
// element by element as it is drawn, so that no part of the picture stays in
// memory. Shown at 96 dots per inch, one picture pixel is one screen pixel.
//
// Pixel (x, y) is the unit square from (x, y), so strokes run through pixel
// centres. A 1-pixel line_to has flat ends and is drawn half a pixel back
// along its main axis: it covers its start pixel and stops where its end
// pixel begins. Wider pens have round ends and joins. Ellipses and arcs are
// stroked through the centres of their box's outer pixels, and the solid
// brush fills ellipses, polygons and the cells of texts.
//
// Io_error from `out` passes through; after one, only destruction is safe.
class Svg_canvas : public Canvas {
public:
    // Writes the start of the document; with a background, a rectangle of
    // that colour under everything drawn (without, the picture is clear).
    Svg_canvas(Text_output& out, int width, int height, std::string_view title, Svg_fonts& fonts,
               std::optional<Screen_colour> background = std::nullopt);
    Svg_canvas(const Svg_canvas&) = delete;
    Svg_canvas& operator=(const Svg_canvas&) = delete;

    // Writes the end of the document; nothing is drawn after it.
    void finish();

    Screen_colour pen_colour() const override { return pen_colour_; }
    void set_pen_colour(Screen_colour colour) override { pen_colour_ = colour; }
    int pen_width() const override { return pen_width_; }
    void set_pen_width(int width) override { pen_width_ = width; }

    void set_brush(Brush_style style, Screen_colour colour) override;

    int font_height() const override { return font_height_; }
    void set_font_height(int height) override { font_height_ = height; }
    Screen_colour font_colour() const override { return font_colour_; }
    void set_font_colour(Screen_colour colour) override { font_colour_ = colour; }
    void set_font_face(Font_face face) override { font_face_ = face; }

    void move_to(Screen_point p) override { position_ = p; }
    void line_to(Screen_point p) override;
    void ellipse(Screen_point a, Screen_point b) override;
    void arc(Screen_point a, Screen_point b, Screen_point start, Screen_point end) override;
    void polygon(const Screen_point* points, int count) override;
    void polyline(const Screen_point* points, int count) override;
    void text_out(Screen_point top_left, std::string_view text) override;
    void set_pixel(Screen_point p, Screen_colour colour) override;
    std::optional<Pixel_area> visible_area() const override;

    // Fills: one path per fill with fill-rule="evenodd" (svg_canvas_fills.cpp).
    void fill_rings(const Screen_point* points, const int* ring_sizes, int ring_count,
                    Screen_colour colour) override;
    void fill_rings_with_gradient(const Screen_point* points, const int* ring_sizes, int ring_count,
                                  const Gradient& gradient) override;

    // Dashed strokes carry their pattern as stroke-dasharray, element by
    // element.
    void set_dash_pattern(const double* pixels, int count) override;

    // Texts placed by their baseline.
    void text_framed(const Text_frame& frame, std::string_view font_name, std::string_view utf8) override;

private:
    // The path element's start, with the rings cut to the picture; false
    // when nothing of them is visible.
    bool start_rings_path(const Screen_point* points, const int* ring_sizes, int ring_count);

    void use_stroke();
    // The dash pattern's attributes, when lines are dashed.
    void append_dashes();
    void append_fill();
    void write_element();

    Text_output& out_;
    Svg_fonts& fonts_;
    Pixel_area area_;     // the picture's pixels
    std::string element_; // reused for each element written

    Screen_colour pen_colour_ = 0;
    int pen_width_ = 1;
    Screen_point position_;
    Brush_style brush_style_ = Brush_style::hollow;
    Screen_colour brush_colour_ = 0;
    int font_height_ = 16;
    Screen_colour font_colour_ = 0;
    Font_face font_face_ = Font_face::serif;

    // The stroke of the open group, which the strokes drawn inside it share.
    bool group_open_ = false;
    Screen_colour group_colour_ = 0;
    int group_width_ = 1;
    // The dash pattern in pixels; empty for solid lines.
    std::vector<double> dashes_;
    // Gradients written so far, for their ids.
    int gradient_count_ = 0;
};
