/*
 * Decodes and encodes UTF-8, and turns bytes of uncertain encoding into valid UTF-8. Validation,
 * decoding and display_text all rest on one strict check of the sequence at the front of a text,
 * so they agree on what is well formed. Text that fails it anywhere is reread byte by byte as
 * Windows-1252.
 */
#include "geometry/display_text.h"

#include <cstdint>

namespace {

// Windows-1252 bytes 0x80 to 0x9F. The five bytes the code page leaves
// undefined map to the C1 control of the same number, as Windows does.
constexpr char16_t windows_1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at the start of text, or 0.
// Rejects overlong forms, surrogates and code points above U+10FFFF.
std::size_t sequence_length(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Read without a size check, so the text must not be empty.
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte leads begin at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte's range narrows: after 0xE0 it starts at 0xA0 to shut out overlong
        // forms, and after 0xED it stops at 0x9F because 0xED 0xA0 would begin the surrogate
        // U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first, so neither this line nor the loop below reads past the end.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!is_continuation(byte(i))) {
            return 0;
        }
    }
    return length;
}

char32_t windows_1252_code(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0) {
        return windows_1252_high[byte - 0x80];
    }
    return byte;
}

} // namespace

void append_utf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+20AC becomes 0xE2 0x82 0xAC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

char32_t next_code_point(std::string_view utf8, std::size_t& i)
{
    // i must be below utf8.size(): at the end the view is empty and has no lead byte.
    const std::size_t length = sequence_length(utf8.substr(i));
    if (length == 0) {
        ++i;
        return U'\uFFFD';
    }
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[i + k]); };
    constexpr unsigned char lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = byte(0) & lead_bits[length];
    for (std::size_t k = 1; k < length; ++k) {
        code = (code << 6) | (byte(k) & 0x3F);
    }
    i += length;
    return code;
}

bool is_valid_utf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t length = sequence_length(bytes);
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

std::string display_text(std::string_view bytes)
{
    if (is_valid_utf8(bytes)) {
        return std::string(bytes);
    }
    // One malformed byte switches the whole text: 0xC3 0xA9 elsewhere in it then shows as two
    // characters instead of one.
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        append_utf8(text, windows_1252_code(static_cast<unsigned char>(c)));
    }
    return text;
}
