/*
 * Turns the value texts of DXF pairs into 32-bit integers and doubles. A real is first split into
 * sign, integer mantissa and decimal exponent; the mantissa is then scaled by a power of ten, or
 * the text goes to std::from_chars when the nearest double is wanted and simple scaling cannot
 * promise it. The lenient functions strip the text and pass it to the strict ones. Results are
 * stored only once the whole text has been accepted, so a caller's earlier value survives a
 * failure.
 */
#include "dxf_read/pairs/dxf_numbers.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t int32_max = std::numeric_limits<std::int32_t>::max();

} // namespace

int parse_dxf_hex_integer(std::string_view text, std::size_t i, std::int32_t& value)
{
    const std::size_t n = text.size();
    // A lone "$" has no digit: for it i and n are both 1, and the answer is position 2, one past
    // the end.
    if (i == n)
        return static_cast<int>(i) + 1;
    std::int64_t result = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return static_cast<int>(i) + 1;
        result = result * 16 + digit;
        // Tested after each digit, so result stays far below the 64-bit limit however long the
        // text is. "$7FFFFFFF" passes, while "$80000000" fails at its last digit, position 9;
        // hexadecimal texts therefore never give negative values.
        if (result > int32_max)
            return static_cast<int>(i) + 1;
    }
    value = static_cast<std::int32_t>(result);
    return 0;
}

namespace {

// Powers of ten that a double holds exactly.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int max_exact_power = 22;
constexpr std::uint64_t max_exact_mantissa = std::uint64_t{1} << 53;

// Keeps the mantissa within 64 bits: 19 decimal digits always fit.
constexpr int max_mantissa_digits = 19;
// Exponents beyond this give zero or infinity for any mantissa of at most 255
// digits, so larger ones need not be counted exactly.
constexpr int exponent_limit = 100000;

// The mantissa must not be zero: with a huge exponent the power becomes infinite, and zero times
// infinity is not a number. Both parsers deal with zero before calling.
double scale_by_power_of_ten(std::uint64_t mantissa, int exponent)
{
    if (mantissa <= max_exact_mantissa && exponent >= -max_exact_power && exponent <= max_exact_power) {
        // Both operands are exact, so one rounding gives the nearest double.
        const double m = static_cast<double>(mantissa);
        // Negative exponents divide because 0.1, 0.01 and so on have no exact double. "12.5"
        // arrives as 125 and -1 and becomes 125 / 10.
        return exponent < 0 ? m / exact_powers_of_ten[-exponent] : m * exact_powers_of_ten[exponent];
    }
    // Outside the exact range the power, the scaling and the final conversion may each round, so
    // the last bit can differ from the nearest double.
    long double result = static_cast<long double>(mantissa);
    const long double power = std::pow(10.0L, static_cast<long double>(exponent < 0 ? -exponent : exponent));
    result = exponent < 0 ? result / power : result * power;
    // C++ leaves the conversion of a long double outside the range of double undefined, so
    // infinity is returned explicitly.
    if (result > static_cast<long double>(DBL_MAX))
        return std::numeric_limits<double>::infinity();
    return static_cast<double>(result);
}

} // namespace

namespace {

// A text that follows the real rule, taken apart: its significant digits
// (at most 19) as an integer, the decimal exponent of the last kept digit,
// and whether a non-zero digit was left out.
struct Decimal_text {
    bool negative = false;
    std::uint64_t mantissa = 0;
    int exponent = 0;
    bool digits_dropped = false;
    std::size_t number_start = 0; // past blanks and sign
};

// "-12.50e3" gives negative, mantissa 1250 and exponent -2 + 3 = 1, that is -12500. On failure
// split may be partly filled, so callers must drop it.
bool split_real_text(std::string_view text, Decimal_text& split)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    if (i == n)
        return false;
    if (text[i] == '-' || text[i] == '+') {
        split.negative = text[i] == '-';
        if (++i == n)
            return false;
    }
    split.number_start = i;

    // Significant digits go into a 64-bit mantissa; the decimal exponent of
    // its last digit is kept apart, so no digit is rounded before scaling.
    std::uint64_t mantissa = 0;
    int kept_digits = 0;
    int exponent = 0;
    for (; i < n; ++i) {
        // Characters below '0' wrap round to large unsigned values, so the single test against 9
        // rejects every non-digit.
        const unsigned digit = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (digit > 9)
            break;
        if (kept_digits < max_mantissa_digits) {
            mantissa = mantissa * 10 + digit;
            // Leading zeros leave the mantissa at zero and are not counted, so they use up none of
            // the 19 places.
            if (mantissa != 0)
                ++kept_digits;
        } else {
            // A digit past the 19th before the point still has its place value:
            // "12345678901234567891" keeps 1234567890123456789 with exponent 1.
            split.digits_dropped = split.digits_dropped || digit != 0;
            if (exponent < exponent_limit)
                ++exponent;
        }
    }
    if (i < n && text[i] == '.') {
        if (++i == n)
            return false;
        for (; i < n; ++i) {
            const unsigned digit = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
            if (digit > 9)
                break;
            if (kept_digits < max_mantissa_digits) {
                mantissa = mantissa * 10 + digit;
                if (mantissa != 0)
                    ++kept_digits;
                // Zeros right after the point count here too: "0.05" gives mantissa 5 and exponent
                // -2. Dropped digits of the fraction leave the exponent alone.
                if (exponent > -exponent_limit)
                    --exponent;
            } else {
                split.digits_dropped = split.digits_dropped || digit != 0;
            }
        }
    }
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        if (++i == n)
            return false;
        bool negative_exponent = false;
        if (text[i] == '-' || text[i] == '+') {
            negative_exponent = text[i] == '-';
            if (++i == n)
                return false;
        }
        int written_exponent = 0;
        for (; i < n; ++i) {
            const unsigned digit = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
            if (digit > 9)
                return false;
            // Growth stops at six digits, at most 999999, so neither this value nor its sum with
            // exponent can overflow an int.
            if (written_exponent < exponent_limit)
                written_exponent = written_exponent * 10 + static_cast<int>(digit);
        }
        exponent += negative_exponent ? -written_exponent : written_exponent;
    }
    if (i != n)
        return false;
    split.mantissa = mantissa;
    split.exponent = exponent;
    return true;
}

// These bounds must match the exact branch of scale_by_power_of_ten; otherwise parse_nearest_real
// would accept a result rounded more than once.
bool is_exactly_scalable(const Decimal_text& split)
{
    return !split.digits_dropped && split.mantissa <= max_exact_mantissa &&
           split.exponent >= -max_exact_power && split.exponent <= max_exact_power;
}

} // namespace

bool parse_dxf_real(std::string_view text, double& value)
{
    Decimal_text split;
    if (!split_real_text(text, split))
        return false;
    const double magnitude = split.mantissa == 0 ? 0.0 : scale_by_power_of_ten(split.mantissa, split.exponent);
    value = split.negative ? -magnitude : magnitude;
    return true;
}

bool parse_nearest_real(std::string_view text, double& value)
{
    Decimal_text split;
    if (!split_real_text(text, split))
        return false;
    double magnitude = 0;
    // Zero is settled here because the rule also admits texts without a digit before the exponent,
    // such as "E5", which from_chars would reject.
    if (split.mantissa == 0) {
        magnitude = 0;
    } else if (is_exactly_scalable(split)) {
        // Every digit kept and both operands exact: one rounding, the nearest.
        magnitude = scale_by_power_of_ten(split.mantissa, split.exponent);
    } else {
        // from_chars takes neither leading blanks nor a plus sign, so it starts at the number
        // itself and the sign is applied at the end.
        const char* first = text.data() + split.number_start;
        const auto [end, error] = std::from_chars(first, text.data() + text.size(), magnitude);
        // from_chars leaves magnitude unchanged here and does not say whether the number was too
        // large or too small. "1e400" becomes infinity and "1e-400" zero.
        if (error == std::errc::result_out_of_range) {
            // Beyond the doubles: the written rule tells which way.
            const double estimate = scale_by_power_of_ten(split.mantissa, split.exponent);
            magnitude = estimate > 1 ? std::numeric_limits<double>::infinity() : 0.0;
        } else if (error != std::errc{} || end != text.data() + text.size()) {
            return false;
        }
    }
    value = split.negative ? -magnitude : magnitude;
    return true;
}

namespace {

// A text of blanks alone becomes an empty view, which the parsers then refuse.
std::string_view without_blanks_around(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool parse_lenient_real(std::string_view text, double& value)
{
    return parse_nearest_real(without_blanks_around(text), value);
}

bool parse_lenient_integer(std::string_view text, std::int32_t& value)
{
    const std::string_view number = without_blanks_around(text);
    if (parse_dxf_integer(number, value) == 0)
        return true;
    double real = 0;
    // The open bounds -2147483649 and 2147483648 admit every real whose whole part fits:
    // "2147483647.9" gives 2147483647. Infinities fail as well, so the cast below is always
    // defined.
    if (!parse_nearest_real(number, real) || !(real > -int32_max - 2.0 && real < int32_max + 1.0))
        return false;
    value = static_cast<std::int32_t>(real);
    return true;
}

bool parse_lenient_group_code(std::string_view text, std::int32_t& value)
{
    return parse_dxf_integer(without_blanks_around(text), value) == 0;
}
