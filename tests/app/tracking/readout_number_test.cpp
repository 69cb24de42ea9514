/*
 * Checks the text made from a double for a read-out: at most seven significant digits, trailing
 * zeros dropped, and plain or E notation chosen by the rounded size. Whole strings are compared,
 * so sign, separator, rounding and exponent form are pinned together.
 */
#include "app/tracking/readout_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
    double value;
    const char* text;
};

} // namespace

TEST(ReadoutNumber, SevenSignificantDigitsFixedOrScientific)
{
    // Plain notation starts at 0.0001 and lasts while the rounded value has seven integer digits:
    // 1234567.5 gives 1234568, but 9999999.6 rounds to 10000000 and turns into 1E7.
    const Case cases[] = {
        {12345678, "1.234568E7"},
        {0.00005, "5E-5"},
        {1234.5, "1234.5"},
        {2, "2"},
        {0, "0"},
        {-0.0, "0"},
        {-3.25, "-3.25"},
        {0.5, "0.5"},
        {0.0001, "0.0001"},
        {0.000123456789, "0.0001234568"},
        {1234567.4, "1234567"},
        {1234567.5, "1234568"},
        {9999999.6, "1E7"}, // rounds up to eight integer digits
        {-12345678, "-1.234568E7"},
        {1e-10, "1E-10"},
        {1.5e100, "1.5E100"},
        {100, "100"},
        {0.1 + 0.2, "0.3"},
        {-0.00001234, "-1.234E-5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readout_number_text(c.value, "."), c.text) << c.value;
}

TEST(ReadoutNumber, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(readout_number_text(12345678, ","), "1,234568E7");
    EXPECT_EQ(readout_number_text(-0.25, ","), "-0,25");
    EXPECT_EQ(readout_number_text(40, ","), "40");
}

TEST(ReadoutNumber, NonFiniteValuesAreNamed)
{
    EXPECT_EQ(readout_number_text(std::numeric_limits<double>::quiet_NaN(), "."), "NaN");
    EXPECT_EQ(readout_number_text(std::numeric_limits<double>::infinity(), "."), "INF");
    EXPECT_EQ(readout_number_text(-std::numeric_limits<double>::infinity(), "."), "-INF");
}
