#include "platform/xml_text.h"

namespace {

bool is_non_xml_control(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// The length of a character XML cannot carry at `i`, or 0: a control byte, or
// the three bytes of U+FFFE or U+FFFF.
std::size_t non_xml_length(std::string_view utf8, std::size_t i)
{
    if (is_non_xml_control(static_cast<unsigned char>(utf8[i])))
        return 1;
    if (utf8.substr(i, 2) == "\xEF\xBF" && i + 2 < utf8.size() &&
        (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF'))
        return 3;
    return 0;
}

} // namespace

void append_xml_text(std::string& out, std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (const std::size_t skipped = non_xml_length(utf8, i)) {
            i += skipped - 1;
            continue;
        }
        switch (utf8[i]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += utf8[i];
        }
    }
}
