#include "entities/text.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include "geometry/code_page_text.h"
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
    if (placement) {
        draw_placed(canvas, map_fn);
        return;
    }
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

namespace {

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code point of "\U+XXXX" at text[i], or -1.
int unicode_escape(std::string_view text, std::size_t i)
{
    if (text.compare(i, 3, "\\U+") != 0 && text.compare(i, 3, "\\u+") != 0)
        return -1;
    if (i + 7 > text.size())
        return -1;
    int code = 0;
    for (std::size_t k = i + 3; k < i + 7; ++k) {
        const int digit = hex_value(text[k]);
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    // Surrogate halves are no characters of their own.
    return code >= 0xD800 && code <= 0xDFFF ? -1 : code;
}

// "\M+nXXXX" at text[i]: the two bytes XXXX of a double-byte code page
// (n: 1 Japanese, 2 traditional Chinese, 3 Korean, 4 Korean Johab, 5
// simplified Chinese), as UTF-8; empty when it is no such escape or the
// bytes are no character there.
std::string multibyte_escape(std::string_view text, std::size_t i)
{
    static const char* const code_pages[] = {"CP932", "BIG5", "CP949", "JOHAB", "GBK"};
    if (text.compare(i, 3, "\\M+") != 0 && text.compare(i, 3, "\\m+") != 0)
        return {};
    if (i + 8 > text.size() || text[i + 3] < '1' || text[i + 3] > '5')
        return {};
    char bytes[2];
    for (int b = 0; b < 2; ++b) {
        const int high = hex_value(text[i + 4 + 2 * b]);
        const int low = hex_value(text[i + 5 + 2 * b]);
        if (high < 0 || low < 0)
            return {};
        bytes[b] = static_cast<char>(high * 16 + low);
    }
    const std::string iconv_name = code_pages[text[i + 3] - '1'];
    std::string shown = text_in_code_page(std::string_view(bytes, 2), iconv_name);
    // A pair the page does not know falls back to the default rule, which
    // shows two single characters: then the escape shows as written.
    if (shown.empty() || shown == display_text(std::string_view(bytes, 2)))
        return {};
    return shown;
}

// The %% code at text[i] (text[i + 2] is its letter or first digit) as
// shown; false when it is no code, so it shows as written.
bool append_percent_code(std::string_view text, std::size_t& i, std::string& shown)
{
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
    case 'u':
    case 'U':
    case 'o':
    case 'O':
    case 'k':
    case 'K':
        // Under-, over- and strike-through lines switch; the letters show plain.
        break;
    default: {
        // %%nnn: the character of that number.
        if (i + 5 > text.size())
            return false;
        int code = 0;
        for (std::size_t k = i + 2; k < i + 5; ++k) {
            if (text[k] < '0' || text[k] > '9')
                return false;
            code = code * 10 + (text[k] - '0');
        }
        if (code < 32)
            return false;
        append_utf8(shown, static_cast<char32_t>(code));
        i += 4;
        return true;
    }
    }
    i += 2;
    return true;
}

} // namespace

std::string name_with_escapes_shown(std::string_view bytes, const std::string& code_page)
{
    const std::string name = text_in_code_page(bytes, code_page);
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (const int code = unicode_escape(name, i); code >= 0) {
            append_utf8(shown, static_cast<char32_t>(code));
            i += 6;
        } else if (const std::string character = multibyte_escape(name, i); !character.empty()) {
            shown += character;
            i += 7;
        } else {
            shown += name[i];
        }
    }
    return shown;
}

namespace {

// True when every byte is a printable ASCII character that no code page
// reads otherwise and that starts no code: most texts of a drawing, which
// then show as written.
bool shows_as_written(std::string_view bytes)
{
    for (const char c : bytes) {
        if (c < ' ' || c > '}' || c == '%' || c == '\\' || c == '^')
            return false;
    }
    return true;
}

} // namespace

std::string text_with_codes_shown(std::string_view bytes, const std::string& code_page)
{
    if (shows_as_written(bytes))
        return std::string(bytes);
    const std::string text = text_in_code_page(bytes, code_page);
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "%%") == 0 && i + 2 < text.size() && append_percent_code(text, i, shown))
            continue;
        if (const int code = unicode_escape(text, i); code >= 0) {
            append_utf8(shown, static_cast<char32_t>(code));
            i += 6;
            continue;
        }
        if (text[i] == '\\') {
            if (const std::string character = multibyte_escape(text, i); !character.empty()) {
                shown += character;
                i += 7;
                continue;
            }
        }
        // Caret codes: ^I a tab, ^J a line feed (both shown as a space), "^ " a caret.
        if (text[i] == '^' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'I' || next == 'J' || next == ' ') {
                shown += next == ' ' ? '^' : ' ';
                ++i;
                continue;
            }
        }
        shown += text[i];
    }
    return shown;
}

namespace {

// The switch letter of "%%u", "%%o" or "%%k" at text[i], or 0. "%%%" is a
// percent sign, so the scan passes over it whole.
char line_switch_at(std::string_view text, std::size_t i)
{
    if (text.compare(i, 2, "%%") != 0 || i + 2 >= text.size())
        return 0;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 2])));
    return letter == 'u' || letter == 'o' || letter == 'k' ? letter : 0;
}

} // namespace

bool has_line_switches(std::string_view bytes)
{
    for (std::size_t i = bytes.find("%%"); i != std::string_view::npos; i = bytes.find("%%", i)) {
        if (line_switch_at(bytes, i) != 0)
            return true;
        i += i + 2 < bytes.size() && bytes[i + 2] == '%' ? 3 : 2;
    }
    return false;
}

std::vector<Shown_part> text_parts_with_lines(std::string_view bytes, const std::string& code_page)
{
    std::vector<Shown_part> parts;
    Shown_part state;
    std::size_t from = 0;
    const auto close_part = [&](std::size_t to) {
        if (to > from) {
            Shown_part part = state;
            part.text = text_with_codes_shown(bytes.substr(from, to - from), code_page);
            parts.push_back(std::move(part));
        }
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const char letter = line_switch_at(bytes, i);
        if (letter == 0) {
            i += bytes.compare(i, 3, "%%%") == 0 ? 3 : 1;
            continue;
        }
        close_part(i);
        bool& line = letter == 'u' ? state.underline : letter == 'o' ? state.overline : state.strike;
        line = !line;
        i += 3;
        from = i;
    }
    close_part(bytes.size());
    return parts;
}

void Text_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    Point_::write_to_DXF(file, layer_name);
    write_pair(file, 40, height);
    write_pair(file, 1, std::string_view(textstr));
    if (placement)
        write_placement(file);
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
