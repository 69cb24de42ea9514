/*
 * Turns a double into read-out text in two steps: the magnitude is rounded and split into digits
 * and an exponent, then laid out in fixed or scientific notation around the caller's separator.
 * Sign, zero, NaN and infinity are settled outside the helpers, which therefore see only positive
 * finite values.
 */
#include "app/tracking/readout_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int significant_digits = 7;
constexpr int smallest_fixed_exponent = -4; // 0.0001

struct Decimal {
    std::string digits; // significant digits, no trailing zeros, at least one
    int exponent = 0;   // of the first digit
};

// The magnitude rounded to 7 significant digits, as digits and a decimal
// exponent. Exact rounding of the binary value, locale-free.
Decimal round_to_significant(double magnitude)
{
    char buffer[64];
    // The precision counts digits after the point, hence one less than 7: 1234.5 becomes
    // 1.234500e+03.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, significant_digits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    Decimal decimal;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            decimal.digits.push_back(c);
        }
    }
    const std::string_view exponent = text.substr(e + 1);
    // from_chars does not accept a leading plus sign, so it is stepped over.
    std::from_chars(exponent.data() + (exponent.front() == '+' ? 1 : 0), exponent.data() + exponent.size(),
                    decimal.exponent);
    // 1234500 shrinks to 12345; the exponent belongs to the first digit and stays 3.
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0') {
        decimal.digits.pop_back();
    }
    return decimal;
}

std::string scientific(const Decimal& d, std::string_view separator)
{
    std::string text(1, d.digits.front());
    if (d.digits.size() > 1) {
        text += separator;
        text.append(d.digits, 1);
    }
    text += 'E';
    text += std::to_string(d.exponent);
    return text;
}

std::string fixed(const Decimal& d, std::string_view separator)
{
    // For 0.00123 the exponent is -3 and this is -2, so two zeros go between the separator and
    // 123.
    const int integer_digits = d.exponent + 1;
    if (integer_digits <= 0) {
        std::string text(1, '0');
        text += separator;
        text.append(static_cast<std::size_t>(-integer_digits), '0');
        text += d.digits;
        return text;
    }
    const auto whole = static_cast<std::size_t>(integer_digits);
    std::string text = d.digits.substr(0, whole);
    // 1200 has the digits 12 and four whole places, so two zeros are added and no separator.
    if (d.digits.size() <= whole) {
        text.append(whole - d.digits.size(), '0');
        return text;
    }
    text += separator;
    text.append(d.digits, whole);
    return text;
}

} // namespace

std::string readout_number_text(double value, std::string_view decimal_separator)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }
    const Decimal d = round_to_significant(std::fabs(value));
    // Tests the exponent after rounding: 9999999.9 rounds up to exponent 7 and is written 1E7.
    const bool use_scientific = d.exponent + 1 > significant_digits || d.exponent < smallest_fixed_exponent;
    std::string text = value < 0 ? "-" : "";
    text += use_scientific ? scientific(d, decimal_separator) : fixed(d, decimal_separator);
    return text;
}
