/*
 * Makes text printable on one line: display_text converts it, then line breaks become spaces and
 * control characters become visible escapes.
 */
#include "cli/terminal/terminal_text.h"

#include "geometry/display_text.h"

#include <cstdio>

namespace {

void append_escape(std::string& out, const char* format, unsigned value)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

} // namespace

std::string terminal_line(std::string_view bytes)
{
    const std::string shown = display_text(bytes);
    std::string line;
    line.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto byte = static_cast<unsigned char>(shown[i]);
        const auto next = i + 1 < shown.size() ? static_cast<unsigned char>(shown[i + 1]) : 0u;
        if (byte == '\r' || byte == '\n') {
            line += ' ';
        } else if (byte < 0x20 || byte == 0x7F) {
            append_escape(line, "\\x%02x", byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080 to U+009F, as valid UTF-8: the C1 controls.
            append_escape(line, "\\u%04x", next);
            ++i;
        } else {
            line += shown[i];
        }
    }
    return line;
}
