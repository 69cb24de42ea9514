#include "view/coordinate_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Coordinate_text, TwoDecimalsAfterRoundingToNineSignificantDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.00"},
        {2.0, "2.00"},
        {1234.5, "1234.50"},
        {12.345, "12.35"}, // the decimal digits round, halves away from zero
        {-12.345, "-12.35"},
        {0.005, "0.01"},
        {0.00499, "0.00"},
        {-0.001, "0.00"}, // no sign on a value shown as zero
        {-0.0, "0.00"},
        {1e-300, "0.00"},
        {123456789.987, "123456790.00"}, // nine significant digits first
        {999999999.6, "1.00000000E+09"}, // rounds up into ten integer digits
        {1234567890.0, "1.23456789E+09"},
        {-98765432109.0, "-9.87654321E+10"},
        {1e300, "1.00000000E+300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(coordinate_text(c.value, "."), c.text) << c.value;
}

TEST(Coordinate_text, UsesTheSeparatorGivenAndNamesNonFiniteValues)
{
    EXPECT_EQ(coordinate_text(-7.25, ","), "-7,25");
    EXPECT_EQ(coordinate_text(1234567890.0, ","), "1,23456789E+09");
    EXPECT_EQ(coordinate_text(std::numeric_limits<double>::infinity(), "."), "INF");
    EXPECT_EQ(coordinate_text(-std::numeric_limits<double>::infinity(), "."), "-INF");
    EXPECT_EQ(coordinate_text(std::nan(""), "."), "NAN");
    EXPECT_EQ(coordinate_pair_text(1.5, -2, "."), "(1.50, -2.00)");
}
