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
int parse_dxf_integer(std::string_view text, std::int32_t& value);

// Real rule: leading blanks (space only), an optional sign, zero or more
// digits, an optional point and zero or more digits, an optional exponent (E or
// e, an optional sign, one or more digits); nothing may follow. The text must
// not end right after the blanks, the sign or the point. Out-of-range values
// become infinities or zeros. Returns false, leaving value untouched, when the
// text breaks the rule.
bool parse_dxf_real(std::string_view text, double& value);
