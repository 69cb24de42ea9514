#include "geometry/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int significant_digits_kept = 7;
constexpr int expansion_digits = 18;
constexpr int scientific_from_exponent = 7; // 10 000 000 and more

// A positive decimal value d0.d1d2... x 10^exponent.
struct Decimal {
    char digits[expansion_digits + 2] = {};
    int count = 0;
    int exponent = 0;
};

// Reads the mantissa digits and exponent of to_chars' scientific form.
Decimal parse_scientific(const char* first, const char* last)
{
    Decimal d;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.') {
            d.digits[d.count++] = *p;
        }
    }
    if (p != last) {
        ++p; // 'e'
        std::from_chars(*p == '+' ? p + 1 : p, last, d.exponent);
    }
    return d;
}

Decimal shortest_expansion(double magnitude)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    return parse_scientific(buffer, result.ptr);
}

Decimal full_expansion(double magnitude)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, expansion_digits - 1);
    return parse_scientific(buffer, result.ptr);
}

// How many leading significant digits survive: at most 7, and none beyond
// `decimals` places after the point. May be zero or negative.
int digits_to_keep(int exponent, int decimals)
{
    return std::min(significant_digits_kept, exponent + 1 + decimals);
}

enum class Verdict { keep, round_up, round_down, undecided };

// Whether the digits past position `keep` reach a half. The shortest form is
// enough unless it stops exactly on a 5: then the double may lie just under
// the half and only the 18-digit expansion can tell.
Verdict shortest_verdict(const Decimal& d, int keep)
{
    if (keep < 0) {
        return Verdict::round_down; // below half a unit of the last place
    }
    if (keep >= d.count) {
        return Verdict::keep;
    }
    const char first_dropped = d.digits[keep];
    if (first_dropped != '5') {
        return first_dropped > '5' ? Verdict::round_up : Verdict::round_down;
    }
    return keep + 1 < d.count ? Verdict::round_up : Verdict::undecided;
}

bool expansion_rounds_up(const Decimal& d, int keep)
{
    return keep >= 0 && keep < d.count && d.digits[keep] >= '5';
}

// Cuts d to `keep` digits, carrying a round-up into the digits. Leaves
// count 0 when the value rounds to zero.
void round_to(Decimal& d, int keep, bool up)
{
    if (keep < 0 || (keep == 0 && !up)) {
        d.count = 0;
        return;
    }
    d.count = std::min(d.count, keep);
    if (!up) {
        return;
    }
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') {
        d.digits[i] = '0';
        --i;
    }
    if (i >= 0) {
        ++d.digits[i];
        return;
    }
    // All nines (or nothing kept): the value becomes the next power of ten.
    d.digits[0] = '1';
    d.count = 1;
    d.exponent += 1;
}

Decimal rounded_magnitude(double magnitude, int decimals)
{
    Decimal d = shortest_expansion(magnitude);
    const int keep = digits_to_keep(d.exponent, decimals);
    switch (shortest_verdict(d, keep)) {
    case Verdict::keep:
        return d;
    case Verdict::round_up:
        round_to(d, keep, true);
        return d;
    case Verdict::round_down:
        round_to(d, keep, false);
        return d;
    case Verdict::undecided:
        break;
    }
    Decimal full = full_expansion(magnitude);
    const int full_keep = digits_to_keep(full.exponent, decimals);
    round_to(full, full_keep, expansion_rounds_up(full, full_keep));
    return full;
}

Decimal rounded_magnitude_reference(double magnitude, int decimals)
{
    Decimal full = full_expansion(magnitude);
    const int keep = digits_to_keep(full.exponent, decimals);
    round_to(full, keep, expansion_rounds_up(full, keep));
    return full;
}

char digit_at(const Decimal& d, int index)
{
    return index >= 0 && index < d.count ? d.digits[index] : '0';
}

char* write_scientific(char* out, const Decimal& d)
{
    int count = d.count;
    while (count > 1 && d.digits[count - 1] == '0') {
        --count;
    }
    *out++ = d.digits[0];
    if (count > 1) {
        *out++ = '.';
        out = std::copy(d.digits + 1, d.digits + count, out);
    }
    *out++ = 'E';
    return std::to_chars(out, out + 8, d.exponent).ptr;
}

char* write_fixed(char* out, const Decimal& d, int decimals)
{
    if (d.exponent < 0) {
        *out++ = '0';
    } else {
        for (int i = 0; i <= d.exponent; ++i) {
            *out++ = digit_at(d, i);
        }
    }
    *out++ = '.';
    for (int place = 1; place <= decimals; ++place) {
        *out++ = digit_at(d, d.exponent + place);
    }
    return out;
}

char* write_zero(char* out, int decimals)
{
    *out++ = '0';
    *out++ = '.';
    return std::fill_n(out, decimals, '0');
}

char* write_non_finite(char* out, double value)
{
    const std::string_view text = std::isnan(value) ? "NaN" : (value < 0 ? "-INF" : "INF");
    return std::copy(text.begin(), text.end(), out);
}

constexpr double powers_of_ten[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};

// The common case without any decimal conversion: a magnitude below
// 10^(7 - decimals) keeps every digit down to `decimals` places, so it rounds
// at that place alone. Scaled to whole units of the last place, it is decided
// by plain arithmetic unless it lies within a millionth of a unit of a half,
// far wider than the error of the scaling; those few take the decimal path.
// Returns nullptr when it cannot decide.
char* write_small_fixed(char* out, double value, int decimals)
{
    if (decimals > significant_digits_kept) {
        return nullptr;
    }
    const double magnitude = std::fabs(value);
    if (!(magnitude < powers_of_ten[significant_digits_kept - decimals])) {
        return nullptr;
    }
    const double scaled = magnitude * powers_of_ten[decimals];
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-6) {
        return nullptr;
    }
    const auto units = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1u : 0u);
    if (units == 0) {
        return write_zero(out, decimals);
    }
    if (value < 0) {
        *out++ = '-';
    }
    const auto unit_count = static_cast<std::uint32_t>(powers_of_ten[decimals]);
    out = std::to_chars(out, out + 16, units / unit_count).ptr;
    *out++ = '.';
    std::uint32_t rest = units % unit_count;
    for (int place = decimals - 1; place >= 0; --place) {
        out[place] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    return out + decimals;
}

template <class Rounding> char* write_number(char* out, double value, int decimals, Rounding rounding)
{
    decimals = std::clamp(decimals, 0, 9);
    if (!std::isfinite(value)) {
        return write_non_finite(out, value);
    }
    if (value == 0) {
        return write_zero(out, decimals);
    }
    const Decimal d = rounding(std::fabs(value), decimals);
    if (d.count == 0) {
        return write_zero(out, decimals);
    }
    if (value < 0) {
        *out++ = '-';
    }
    if (d.exponent >= scientific_from_exponent) {
        return write_scientific(out, d);
    }
    return write_fixed(out, d, decimals);
}

} // namespace

Number_text number_text(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 9);
    Number_text text;
    const char* end = std::isfinite(value) ? write_small_fixed(text.chars_, value, decimals) : nullptr;
    if (end == nullptr) {
        end = write_number(text.chars_, value, decimals, rounded_magnitude);
    }
    text.length_ = static_cast<std::size_t>(end - text.chars_);
    return text;
}

Number_text number_text_reference(double value, int decimals)
{
    Number_text text;
    const char* end = write_number(text.chars_, value, decimals, rounded_magnitude_reference);
    text.length_ = static_cast<std::size_t>(end - text.chars_);
    return text;
}

std::string float_to_str(double x)
{
    return std::string(number_text(x, 3).view());
}

std::string point_to_str(const Point3D& p)
{
    std::string text;
    text.reserve(3 * 16);
    text += '(';
    text += number_text(p.x, 2).view();
    text += ",\t";
    text += number_text(p.y, 2).view();
    text += ",\t";
    text += number_text(p.z, 2).view();
    text += ')';
    return text;
}
