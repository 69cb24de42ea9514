/*
 * Formats a double with at most 15 significant digits and no trailing zeros. The number is first
 * reduced to its digits and a decimal exponent, which then decide between plain and exponent
 * notation. NaN, infinities and zero are answered beforehand, since they have no such digits to
 * lay out.
 */
#include "dxf_write/general_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// The significant digits (no trailing zeros) and the exponent e for which the
// value is 0.d1d2d3... x 10^e.
struct Decimal_digits {
    std::string digits;
    int e = 0;
};

Decimal_digits fifteen_significant_digits(double magnitude)
{
    char buffer[64];
    // "d.dddddddddddddde+XX": correctly rounded to 15 significant digits.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e_pos = text.find('e');

    Decimal_digits out;
    out.digits.push_back(text[0]);
    // Starts at 2 to step over the point.
    for (std::size_t i = 2; i < e_pos; ++i)
        out.digits.push_back(text[i]);
    while (out.digits.size() > 1 && out.digits.back() == '0')
        out.digits.pop_back();
    // The point moves in front of the first digit, hence the 1: 1234.5 prints as 1.2345 with
    // exponent 3 and is kept as 12345 with e = 4.
    out.e = std::atoi(std::string(text.substr(e_pos + 1)).c_str()) + 1;
    return out;
}

} // namespace

std::string general_number_text(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Negative zero compares equal too and loses its sign.
    if (value == 0)
        return "0";

    const Decimal_digits d = fifteen_significant_digits(std::fabs(value));
    const int count = static_cast<int>(d.digits.size());
    std::string out = value < 0 ? "-" : "";

    // Plain notation runs from 0.0001 (e = -3) up to 15 digits before the point.
    if (d.e >= -3 && d.e <= 15) {
        if (d.e <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-d.e), '0');
            out += d.digits;
        } else if (count <= d.e) {
            out += d.digits;
            out.append(static_cast<std::size_t>(d.e - count), '0');
        } else {
            out += d.digits.substr(0, static_cast<std::size_t>(d.e));
            out += '.';
            out += d.digits.substr(static_cast<std::size_t>(d.e));
        }
        return out;
    }

    out += d.digits[0];
    if (count > 1) {
        out += '.';
        out += d.digits.substr(1);
    }
    out += 'E';
    // Neither a plus sign nor padding is written: 1e20 gives "1E20" and 1.5e-7 gives "1.5E-7".
    out += std::to_string(d.e - 1);
    return out;
}
