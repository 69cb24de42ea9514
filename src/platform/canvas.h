#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

class Raster_picture;

// A point on the drawing surface, in pixels, origin at the top left corner.
struct Screen_point {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const Screen_point&, const Screen_point&) = default;
};

// A rectangle of pixels, right and bottom edge included.
struct Pixel_area {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
};

// Maps a world x and y to a screen point. A non-owning reference to any
// callable, so passing it to every Draw costs no allocation; the callable must
// outlive the call it is passed to.
class coord_convert {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, coord_convert> &&
             std::is_invocable_r_v<Screen_point, const F&, double, double>)
        coord_convert(const F& fn) // NOLINT(google-explicit-constructor): used like a function reference
        : object_(&fn), call_(&invoke<F>)
    {
    }

    Screen_point operator()(double x, double y) const { return call_(object_, x, y); }

private:
    template <class F> static Screen_point invoke(const void* object, double x, double y)
    {
        return (*static_cast<const F*>(object))(x, y);
    }

    const void* object_;
    Screen_point (*call_)(const void*, double, double);
};

// Screen colours are 0x00BBGGRR: red in the low byte.
using Screen_colour = std::uint32_t;

enum class Brush_style { hollow, solid };

// Where a text placed by its baseline goes on the screen: the start of its
// baseline, and the pixels one cap height covers along the baseline (u) and
// up the letters (v). Any rotation, width, slant or mirror image of a text is
// such a pair of vectors.
struct Text_frame {
    double x = 0;
    double y = 0;
    double ux = 1;
    double uy = 0;
    double vx = 0;
    double vy = -1;
    // Each letter's advance times this (MTEXT tracking); 1 as the font sets it.
    double tracking = 1;
};

// How POINT entities are marked. The classic mark is the 5-pixel cross; the
// extended reading follows the header's $PDMODE and $PDSIZE.
struct Point_style {
    bool classic = true;
    // 0 a dot, 1 nothing, 2 +, 3 x, 4 a tick upwards; +32 a circle, +64 a
    // square around it.
    std::int32_t mode = 0;
    // World units when positive; a percentage of the view's height when
    // negative; 5 per cent of it when zero.
    double size = 0;
    // The height of the view in pixels, for the relative sizes.
    int view_height = 0;
};
enum class Font_face { serif, fixed };

// The drawing operations the entities and the main window use. One real
// implementation paints through QPainter; tests may record calls instead.
//
// Pixel rules every implementation keeps:
// - line_to paints from the current position up to, but not including, its end
//   point, and makes the end point the current position;
// - ellipse and arc fit inside the box with corners a and b, right and bottom
//   edge excluded;
// - arc runs counter-clockwise on the screen from the ray (box centre -> start)
//   to the ray (box centre -> end); equal rays give the full ellipse;
// - text_out puts the top-left corner of the text cell at the point; a
//   positive font height is the cell height in pixels;
// - polygon is closed and filled with the current brush, polyline is open.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual Screen_colour pen_colour() const = 0;
    virtual void set_pen_colour(Screen_colour colour) = 0;
    virtual int pen_width() const = 0;
    virtual void set_pen_width(int width) = 0;

    virtual void set_brush(Brush_style style, Screen_colour colour) = 0;

    virtual int font_height() const = 0;
    virtual void set_font_height(int height) = 0;
    virtual Screen_colour font_colour() const = 0;
    virtual void set_font_colour(Screen_colour colour) = 0;
    virtual void set_font_face(Font_face face) = 0;

    virtual void move_to(Screen_point p) = 0;
    virtual void line_to(Screen_point p) = 0;
    virtual void ellipse(Screen_point a, Screen_point b) = 0;
    virtual void arc(Screen_point a, Screen_point b, Screen_point start, Screen_point end) = 0;
    virtual void polygon(const Screen_point* points, int count) = 0;
    virtual void polyline(const Screen_point* points, int count) = 0;
    // text is the file's bytes: UTF-8 when valid, otherwise Windows-1252.
    virtual void text_out(Screen_point top_left, std::string_view text) = 0;
    virtual void set_pixel(Screen_point p, Screen_colour colour) = 0;

    // --- Texts placed by their baseline (the extended reading) ---
    // Draws utf8 in the font a text style names (a TrueType or shape font
    // name), its capital letters one unit of the frame high, starting at the
    // frame's origin. The default puts the text upright at the same place
    // with text_out, for canvases that cannot transform text.
    virtual void text_framed(const Text_frame& frame, std::string_view font_name, std::string_view utf8);

    // The pixels that can change, when the canvas knows them; a paint may
    // then pass over what cannot reach them.
    virtual std::optional<Pixel_area> visible_area() const { return std::nullopt; }

    // --- Fills (extended reading) -------------------------------------------
    // Filled areas of solids, traces, wide polylines and hatches. The rings
    // follow one another in points (ring_sizes[i] points each, each closed
    // without repeating its first point) and are filled together by the
    // odd-even rule, so a ring inside another is a hole. No outline is drawn.
    // A canvas that cannot fill draws the rings' outlines in the pen colour.
    virtual void fill_rings(const Screen_point* points, const int* ring_sizes, int ring_count,
                            Screen_colour /*colour*/)
    {
        for (int ring = 0; ring < ring_count; points += ring_sizes[ring++])
            if (ring_sizes[ring] > 0)
                polyline(points, ring_sizes[ring]);
    }
    // The same rings filled with a gradient running from colour `from` at
    // point `start` to colour `to` at point `end` (linear), or from the
    // centre `start` out to the distance of `end` (radial). A canvas without
    // gradients fills them with `from`.
    struct Gradient {
        Screen_point start;
        Screen_point end;
        Screen_colour from = 0;
        Screen_colour to = 0;
        bool radial = false;
    };
    virtual void fill_rings_with_gradient(const Screen_point* points, const int* ring_sizes, int ring_count,
                                          const Gradient& gradient)
    {
        fill_rings(points, ring_sizes, ring_count, gradient.from);
    }

    // --- Line styles (extended reading) --------------------------------------
    // The dash pattern of the lines, polylines, polygons, ellipses and arcs
    // drawn from now on, in pixels: a dash, a gap, a dash, ... (an even count,
    // each at least one pixel); a count of 0 is a solid line. The pattern
    // starts anew with each drawing call and runs on along the segments of one
    // polyline or polygon. A canvas that cannot dash draws solid lines.
    virtual void set_dash_pattern(const double* /*pixels*/, int /*count*/) {}

    // --- Many separate segments at once (hatch patterns) ----------------------
    // Draws `count` segments, the i-th from ends[2i] to ends[2i + 1], each as
    // move_to and line_to draw it (its end point left out); the current
    // position is the last end after. The default draws them so one by one;
    // a canvas may draw them in one call.
    virtual void segments(const Screen_point* ends, int count)
    {
        for (int i = 0; i < count; ++i) {
            move_to(ends[2 * i]);
            line_to(ends[2 * i + 1]);
        }
    }

    // --- Raster pictures (extended reading) ---------------------------------
    // Where a picture goes on the screen: the top-left corner of its first
    // pixel, and the screen step of one pixel column (u) and one pixel row
    // (v), any rotation or slant included.
    struct Picture_placement {
        double x = 0;
        double y = 0;
        double ux = 1;
        double uy = 0;
        double vx = 0;
        double vy = 1;
    };
    // Draws the picture so placed, cut to the closed ring (clip_count
    // points). False when the canvas cannot draw pictures (the caller then
    // shows the image's frame); the default draws nothing.
    virtual bool draw_picture(const Raster_picture& /*picture*/, const Picture_placement& /*placement*/,
                              const Screen_point* /*clip*/, int /*clip_count*/)
    {
        return false;
    }

    // --- Wide pens drawn the quick way ---------------------------------------
    // On, a 3-pixel pen may be drawn as thin lines side by side with round
    // ends of a pixel's radius: about the pixels a stroked outline gives, at a
    // fraction of its cost. Off (the default), wide pens are stroked.
    virtual void set_quick_wide_lines(bool) {}

    // --- Level of detail -------------------------------------------------------
    // A text placed as text_framed places it but too small to read: each
    // pixel may get the font colour in the share of it the letters would
    // cover, instead of the letters' own anti-aliased shapes. The default
    // draws the letters.
    virtual void text_tint(const Text_frame& frame, std::string_view font_name, std::string_view utf8)
    {
        text_framed(frame, font_name, utf8);
    }

    // --- Painting off the screen's thread --------------------------------------
    // True once the picture being painted is no longer wanted (the view moved
    // on); long drawing loops look now and then and stop early.
    virtual bool paint_abandoned() const { return false; }

    // --- State the entities read while drawing, kept here so that no canvas
    // needs to change for it: how points are marked, and the background.
    void set_point_style(const Point_style& style) { point_style_ = style; }
    const Point_style& point_style() const { return point_style_; }
    void set_dark_background(bool dark) { dark_background_ = dark; }
    bool dark_background() const { return dark_background_; }
    // Level of detail: details below what a pixel shows may be drawn the
    // cheap way that looks the same (a tiny text as a stroke).
    void set_level_of_detail(bool on) { level_of_detail_ = on; }
    bool level_of_detail() const { return level_of_detail_; }
    // The colour an entity of that colour shows in: on a dark background
    // black (the contrasting colour 7) and white trade places.
    Screen_colour shown_colour(Screen_colour colour) const
    {
        if (!dark_background_)
            return colour;
        if (colour == 0x000000)
            return 0xFFFFFF;
        return colour == 0xFFFFFF ? 0x000000 : colour;
    }

private:
    Point_style point_style_;
    bool dark_background_ = false;
    bool level_of_detail_ = false;
};
