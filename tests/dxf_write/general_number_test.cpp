/*
 * Checks the text form of a double against a table: up to fifteen significant digits, no trailing
 * zeros, and an exponent once the value is too large or too small for fixed notation.
 */
#include "dxf_write/general_number.h"

#include <gtest/gtest.h>

#include <limits>

TEST(GeneralNumber, WritesFifteenSignificantDigitsInFixedOrScientificForm)
{
    // The switch falls between 999999999999999 and 1E15 at the top, and between 0.0001 and
    // 1.234E-5 at the bottom.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {12.5, "12.5"},
        {-0.25, "-0.25"},
        {0.0001, "0.0001"},
        {0.00001234, "1.234E-5"},
        {1.0e10, "10000000000"},
        {-1.0e10, "-10000000000"},
        {2.5e-7, "2.5E-7"},
        {1.0e15, "1E15"},
        {999999999999999.0, "999999999999999"},
        {1.0 / 3.0, "0.333333333333333"},
        {-2.0 / 3.0, "-0.666666666666667"},
        {1.5, "1.5"},
        {-2, "-2"},
        {123456789.123456789, "123456789.123457"},
        {1e300, "1E300"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(general_number_text(c.value), c.text) << c.value;
}
