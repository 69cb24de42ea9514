#include "dxf_read/extended/mtext_codes.h"
#include "geometry/display_text.h"

#include <cctype>
#include <cstdint>

namespace {

bool is_hex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Codes that take an argument ending at ';'.
bool takes_argument(char code)
{
    switch (code) {
    case 'f':
    case 'F':
    case 'H':
    case 'h':
    case 'C':
    case 'c':
    case 'T':
    case 'Q':
    case 'W':
    case 'A':
    case 'p':
        return true;
    default:
        return false;
    }
}

bool is_switch(char code)
{
    switch (code) {
    case 'L':
    case 'l':
    case 'O':
    case 'o':
    case 'K':
    case 'k':
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<std::string> mtext_lines(std::string_view text)
{
    std::vector<std::string> lines(1);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= text.size()) {
            lines.back() += c;
            ++i;
            continue;
        }
        const char code = text[i + 1];
        i += 2;
        if (code == 'P' || code == 'N') {
            lines.emplace_back();
        } else if (code == '~') {
            lines.back() += ' ';
        } else if (code == '\\' || code == '{' || code == '}') {
            lines.back() += code;
        } else if (takes_argument(code)) {
            const std::size_t end = text.find(';', i);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (is_switch(code)) {
            // nothing to show
        } else if (code == 'S') {
            // A stacked fraction: a^b, a/b or a#b up to ';' shows as a/b.
            const std::size_t end = text.find(';', i);
            const std::string_view stack =
                text.substr(i, end == std::string_view::npos ? text.npos : end - i);
            for (const char s : stack)
                lines.back() += (s == '^' || s == '#') ? '/' : s;
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (code == 'U' && i + 5 <= text.size() && text[i] == '+' && is_hex(text[i + 1]) &&
                   is_hex(text[i + 2]) && is_hex(text[i + 3]) && is_hex(text[i + 4])) {
            append_utf8(lines.back(),
                        static_cast<char32_t>(std::stoul(std::string(text.substr(i + 1, 4)), nullptr, 16)));
            i += 5;
        } else {
            // An unknown code shows as written.
            lines.back() += '\\';
            lines.back() += code;
        }
    }
    return lines;
}
