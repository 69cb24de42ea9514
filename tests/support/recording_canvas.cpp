/*
 * Turns each drawing call into one line of text appended to calls, so that a test can compare a
 * whole painting as a list of strings. Setters whose value can be read back also store it, which
 * lets drawing code save and restore a pen or font as on a real canvas. Points and colours are
 * formatted by shared helpers, so they look alike in every record.
 */
#include "support/recording_canvas.h"

#include <cstdio>

namespace {

std::string point_text(Screen_point p)
{
    return std::to_string(p.X) + "," + std::to_string(p.Y);
}

std::string points_text(const char* name, const Screen_point* points, int count)
{
    std::string text = name;
    for (int i = 0; i < count; ++i) {
        text += " " + point_text(points[i]);
    }
    return text;
}

} // namespace

std::string colour_text(Screen_colour colour)
{
    // Six digits are the minimum, padded with zeros: 255 gives "0x0000FF".
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%06X", static_cast<unsigned>(colour));
    return buffer;
}

void Recording_canvas::set_pen_colour(Screen_colour colour)
{
    pen_colour_ = colour;
    calls.push_back("pen " + colour_text(colour));
}

void Recording_canvas::set_pen_width(int width)
{
    pen_width_ = width;
    calls.push_back("pen width " + std::to_string(width));
}

void Recording_canvas::set_brush(Brush_style style, Screen_colour colour)
{
    // The colour is recorded for a hollow brush as well, so an expected line must name it.
    calls.push_back(std::string("brush ") + (style == Brush_style::solid ? "solid " : "hollow ") +
                    colour_text(colour));
}

void Recording_canvas::set_font_height(int height)
{
    font_height_ = height;
    calls.push_back("font height " + std::to_string(height));
}

void Recording_canvas::set_font_colour(Screen_colour colour)
{
    font_colour_ = colour;
    calls.push_back("font colour " + colour_text(colour));
}

void Recording_canvas::set_font_face(Font_face face)
{
    calls.push_back(std::string("font face ") + (face == Font_face::serif ? "serif" : "fixed"));
}

void Recording_canvas::move_to(Screen_point p)
{
    calls.push_back("move " + point_text(p));
}

void Recording_canvas::line_to(Screen_point p)
{
    calls.push_back("line " + point_text(p));
}

void Recording_canvas::ellipse(Screen_point a, Screen_point b)
{
    calls.push_back("ellipse " + point_text(a) + " " + point_text(b));
}

void Recording_canvas::arc(Screen_point a, Screen_point b, Screen_point start, Screen_point end)
{
    calls.push_back("arc " + point_text(a) + " " + point_text(b) + " " + point_text(start) + " " +
                    point_text(end));
}

void Recording_canvas::polygon(const Screen_point* points, int count)
{
    // Kept for comparing addresses only: the coordinates are recorded right away, and the caller's
    // array may be gone later.
    last_points = points;
    calls.push_back(points_text("polygon", points, count));
}

void Recording_canvas::polyline(const Screen_point* points, int count)
{
    last_points = points;
    calls.push_back(points_text("polyline", points, count));
}

void Recording_canvas::text_out(Screen_point top_left, std::string_view text)
{
    calls.push_back("text " + point_text(top_left) + " " + std::string(text));
}

void Recording_canvas::set_pixel(Screen_point p, Screen_colour colour)
{
    calls.push_back("pixel " + point_text(p) + " " + colour_text(colour));
}

void Recording_canvas::set_dash_pattern(const double* pixels, int count)
{
    // Copied, so the caller's array need not last; a count of 0 leaves the pattern empty.
    dashes_.assign(pixels, pixels + count);
    std::string call = "dashes";
    // The record drops fractions, so a length of 2.5 reads as 2, while dash_pattern() keeps the
    // exact value.
    for (const double length : dashes_)
        call += " " + std::to_string(static_cast<int>(length));
    calls.push_back(call);
}

int Recording_canvas::dash_changes() const
{
    int changes = 0;
    // Searching from position 0 matches only a line's beginning, so a drawn text containing
    // "dashes" is not counted. Clearing calls also restarts this count.
    for (const std::string& call : calls)
        if (call.rfind("dashes", 0) == 0)
            ++changes;
    return changes;
}
