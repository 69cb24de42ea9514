#include "view/coordinate_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <algorithm>

namespace {

constexpr int significant_digits = 9;

// The digits of |value| rounded to the significant digits kept, and the
// decimal exponent of the first one: value = d0.d1d2... x 10^exponent.
struct Decimal_digits {
    std::string digits;
    int exponent = 0;
};

Decimal_digits rounded_digits(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, significant_digits - 1)
                         .ptr;
    const std::string text(buffer, end); // d.dddddddde+XX
    const auto e = text.find('e');
    Decimal_digits result;
    result.digits = text.substr(0, 1) + text.substr(2, e - 2);
    result.exponent = std::atoi(text.c_str() + e + 1);
    return result;
}

std::string scientific_text(bool negative, const Decimal_digits& d, std::string_view decimal_separator)
{
    std::string exponent = std::to_string(d.exponent);
    if (exponent.size() < 2)
        exponent = std::string(1, '0') + exponent;
    std::string text = negative ? "-" : "";
    text += d.digits.substr(0, 1);
    text += decimal_separator;
    text += d.digits.substr(1);
    return text + "E+" + exponent;
}

// Rounds the decimal digits (not the binary value) to hundredths, halves away
// from zero, so 12.345 reads 12.35.
std::string two_decimals_text(bool negative, const Decimal_digits& d, std::string_view decimal_separator)
{
    const int digits_to_hundredths = d.exponent + 3;
    std::uint64_t hundredths = 0;
    if (digits_to_hundredths > 0) {
        const int kept = std::min(digits_to_hundredths, significant_digits);
        hundredths = std::stoull(d.digits.substr(0, kept));
        for (int i = kept; i < digits_to_hundredths; ++i)
            hundredths *= 10;
        if (kept < significant_digits && d.digits[kept] >= '5')
            ++hundredths;
    } else if (digits_to_hundredths == 0 && d.digits[0] >= '5') {
        hundredths = 1;
    }
    std::string fraction = std::to_string(hundredths % 100);
    if (fraction.size() < 2)
        fraction = std::string(1, '0') + fraction;
    // A value that rounds to zero is written without a sign.
    std::string text = negative && hundredths != 0 ? "-" : "";
    text += std::to_string(hundredths / 100);
    text += decimal_separator;
    return text + fraction;
}

} // namespace

std::string coordinate_text(double value, std::string_view decimal_separator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    const Decimal_digits d = rounded_digits(value);
    const bool negative = std::signbit(value);
    if (d.exponent >= significant_digits)
        return scientific_text(negative, d, decimal_separator);
    return two_decimals_text(negative, d, decimal_separator);
}

std::string coordinate_pair_text(double x, double y, std::string_view decimal_separator)
{
    // Texts here are built by appending: g++ 12 at -O3 warns falsely about
    // a text inserted in front of another.
    std::string text = "(";
    text += coordinate_text(x, decimal_separator);
    text += ", ";
    text += coordinate_text(y, decimal_separator);
    text += ")";
    return text;
}
