#pragma once

#include <cstdint>
#include <string_view>

// Conversions of DXF value texts. Both are locale-independent: the decimal
// separator is always the full stop.

// Integer rule: leading blanks (space only), then an optional sign and one or
// more decimal digits, or a '$' and one or more hexadecimal digits; nothing may
// follow and the value must fit a signed 32-bit integer. Returns 0 and sets
// value on success, otherwise the 1-based position of the first bad character
// (one past the end when the text stops too early); value is then untouched.
inline int parse_dxf_integer(std::string_view text, std::int32_t& value);

// Real rule: leading blanks (space only), an optional sign, zero or more
// digits, an optional point and zero or more digits, an optional exponent (E or
// e, an optional sign, one or more digits); nothing may follow. The text must
// not end right after the blanks, the sign or the point. Out-of-range values
// become infinities or zeros. Returns false, leaving value untouched, when the
// text breaks the rule.
bool parse_dxf_real(std::string_view text, double& value);

// The same rule, but the value is the double nearest to the text (ties to
// even), as other readers give it; the written rule above can be one unit
// off for long or far-out texts.
bool parse_nearest_real(std::string_view text, double& value);

// Hexadecimal digits after the '$' at text[start - 1].
int parse_dxf_hex_integer(std::string_view text, std::size_t start, std::int32_t& value);

// Inline: every group code goes through it.
inline int parse_dxf_integer(std::string_view text, std::int32_t& value)
{
    constexpr std::int64_t int32_max = 2147483647;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    if (i < n && text[i] == '$')
        return parse_dxf_hex_integer(text, i + 1, value);
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == n)
        return static_cast<int>(i) + 1;
    const std::int64_t limit = negative ? int32_max + 1 : int32_max;
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (digit > 9)
            return static_cast<int>(i) + 1;
        magnitude = magnitude * 10 + digit;
        if (magnitude > limit)
            return static_cast<int>(i) + 1;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return 0;
}

// The extended reading takes values as other readers do: blanks and tabs
// around the number are ignored, and an integer may be written as a real
// ("1.0"), whose fraction is dropped. Out-of-range integers still fail. Reals
// are the nearest doubles. Both return false, leaving value untouched, when the text is not a number.
bool parse_lenient_real(std::string_view text, double& value);
bool parse_lenient_integer(std::string_view text, std::int32_t& value);
// A group code with blanks or tabs around it; no real.
bool parse_lenient_group_code(std::string_view text, std::int32_t& value);
