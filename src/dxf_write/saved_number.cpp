#include "dxf_write/saved_number.h"

#include "dxf_read/pairs/dxf_numbers.h"
#include "geometry/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

constexpr int max_significant_digits = 17; // enough for any double
// Decimal exponents written in plain decimal; the rest take E notation.
constexpr int lowest_plain_exponent = -5;
constexpr int highest_plain_exponent = 15;

bool same_double(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool reads_back_as(std::string_view text, double value)
{
    double read = 0;
    return parse_dxf_real(text, read) && same_double(read, value);
}

// Significant digits d0 d1 d2 ... of a positive value d0.d1d2... x 10^exponent.
struct Digits {
    char digits[max_significant_digits + 1] = {};
    int count = 0;
    int exponent = 0;
};

void drop_trailing_zeros(Digits& d)
{
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
}

// precision 0 asks for the shortest digits that identify the double.
Digits decimal_digits(double magnitude, int precision)
{
    char buffer[64];
    const auto result = precision == 0 ? std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                                       std::chars_format::scientific)
                                       : std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                                       std::chars_format::scientific, precision - 1);
    Digits d;
    const char* p = buffer;
    for (; p != result.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits[d.count++] = *p;
    }
    std::from_chars(p[1] == '+' ? p + 2 : p + 1, result.ptr, d.exponent);
    drop_trailing_zeros(d);
    return d;
}

char digit_at(const Digits& d, int index)
{
    return index >= 0 && index < d.count ? d.digits[index] : '0';
}

char* write_plain(char* out, const Digits& d)
{
    if (d.exponent < 0) {
        *out++ = '0';
    } else {
        for (int i = 0; i <= d.exponent; ++i)
            *out++ = digit_at(d, i);
    }
    *out++ = '.';
    const int decimals = std::max(1, d.count - 1 - d.exponent);
    for (int place = 1; place <= decimals; ++place)
        *out++ = digit_at(d, d.exponent + place);
    return out;
}

char* write_e_notation(char* out, const Digits& d)
{
    *out++ = d.digits[0];
    if (d.count > 1) {
        *out++ = '.';
        out = std::copy(d.digits + 1, d.digits + d.count, out);
    }
    *out++ = 'E';
    return std::to_chars(out, out + 8, d.exponent).ptr;
}

char* write_digits(char* out, bool negative, const Digits& d)
{
    if (negative)
        *out++ = '-';
    if (d.exponent >= lowest_plain_exponent && d.exponent <= highest_plain_exponent)
        return write_plain(out, d);
    return write_e_notation(out, d);
}

// Moves the seventeenth digit by one unit up or down, carrying through the
// digits; a carry that would change the exponent leaves the digits as they are.
Digits nudged(Digits d, int step)
{
    std::fill(d.digits + d.count, d.digits + max_significant_digits, '0');
    d.count = max_significant_digits;
    int i = d.count - 1;
    if (step > 0) {
        while (i > 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (d.digits[i] == '9')
            return d;
        ++d.digits[i];
    } else {
        while (i > 0 && d.digits[i] == '0')
            d.digits[i--] = '9';
        if (d.digits[i] == '0' || (i == 0 && d.digits[0] == '1'))
            return d;
        --d.digits[i];
    }
    drop_trailing_zeros(d);
    return d;
}

// The shortest digits normally read back exactly; our reader rounds a few
// long texts one unit differently from the nearest double, and for those a
// neighbouring seventeen-digit text does.
char* write_exact(char* out, double value)
{
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    char* const start = out;
    if (magnitude == 0) {
        return std::copy_n("-0.0", 4, out);
    }
    const Digits candidates[] = {decimal_digits(magnitude, 0),
                                 decimal_digits(magnitude, max_significant_digits)};
    for (const Digits& d : candidates) {
        char* end = write_digits(start, negative, d);
        if (reads_back_as({start, static_cast<std::size_t>(end - start)}, value))
            return end;
    }
    const Digits longest = candidates[1];
    for (int step : {1, -1, 2, -2}) {
        const Digits d = nudged(longest, step);
        char* end = write_digits(start, negative, d);
        if (reads_back_as({start, static_cast<std::size_t>(end - start)}, value))
            return end;
    }
    return write_digits(start, negative, candidates[0]);
}

} // namespace

char* write_saved_number(char* out, double value, std::string_view usual_text)
{
    if (std::isnan(value))
        return std::copy_n("NaN", 3, out); // no text reads as NaN
    if (std::isinf(value)) {
        const std::string_view text = value < 0 ? "-1E999" : "1E999";
        return std::copy(text.begin(), text.end(), out);
    }
    if (usual_text.size() <= saved_number_capacity && reads_back_as(usual_text, value))
        return std::copy(usual_text.begin(), usual_text.end(), out);
    return write_exact(out, value);
}

char* write_saved_number(char* out, double value)
{
    return write_saved_number(out, value, number_text(value, 3).view());
}
