#include "entities/text.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "geometry/display_text.h"
#include "geometry/number_text.h"

namespace {

// The height's length on the screen plus 2, kept within int range however
// far apart the two points map.
int screen_text_height(Screen_point base, Screen_point top)
{
    const std::int64_t pixels = std::int64_t{base.Y} - top.Y + 2;
    return static_cast<int>(
        std::clamp<std::int64_t>(pixels, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

Text_::Text_(const Point3D& p, std::string s, double height, std::int32_t col)
    : Point_(p, col), height(height), textstr(std::move(s))
{
}

void Text_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    const int text_px = screen_text_height(map_fn(0, 0), map_fn(0, height));
    if (text_px == 2) {
        return; // the height shrinks to nothing on the screen
    }
    if (canvas.font_height() != text_px) {
        canvas.set_font_height(text_px);
    }
    if (canvas.font_colour() != canvas.shown_colour(colour)) {
        canvas.set_font_colour(canvas.shown_colour(colour));
    }
    put_text(canvas, map_fn(p1.x, p1.y));
}

void Text_::put_text(Canvas& canvas, Screen_point top_left) const
{
    canvas.text_out(top_left, textstr);
}

void Coded_text_::put_text(Canvas& canvas, Screen_point top_left) const
{
    canvas.text_out(top_left, text_with_codes_shown(textstr));
}

std::string text_with_codes_shown(std::string_view bytes)
{
    const std::string text = display_text(bytes);
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "%%") != 0 || i + 2 >= text.size()) {
            shown += text[i];
            continue;
        }
        switch (text[i + 2]) {
        case 'c':
        case 'C':
            shown += "\u2300";
            break;
        case 'd':
        case 'D':
            shown += "\u00b0";
            break;
        case 'p':
        case 'P':
            shown += "\u00b1";
            break;
        case '%':
            shown += '%';
            break;
        default:
            shown += "%%";
            shown += text[i + 2];
            break;
        }
        i += 2;
    }
    return shown;
}

void Text_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    Point_::write_to_DXF(file, layer_name);
    write_pair(file, 40, height);
    write_pair(file, 1, std::string_view(textstr));
}

std::string Text_::details() const
{
    std::string text = Point_::details();
    text += "\r\n";
    text += display_text(textstr);
    text += "\r\nHeight = ";
    text += float_to_str(height);
    return text;
}

Attrib_::Attrib_(const Point3D& p, std::string s, std::string tag, double height, std::int32_t col)
    : Text_(p, std::move(s), height, col), tagstr(std::move(tag))
{
}

void Attrib_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    Text_::write_to_DXF(file, layer_name);
    write_pair(file, 2, std::string_view(tagstr));
}

std::string Attrib_::details() const
{
    std::string text = Text_::details();
    text += "\r\n";
    text += display_text(tagstr);
    return text;
}
