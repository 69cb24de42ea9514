/*
 * Checks how numbers and points become text, for saving and for display. Tables of values pin the
 * rounding, the exponent form, the names of non-finite values and the independence from the
 * locale. The last test then compares number_text with number_text_reference over many generated
 * values, so a change to the fast path has to keep both in step.
 */
#include "geometry/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

struct Number_case {
    double value;
    const char* text;
};

const double infinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(NumberText, FloatToStrWritesThreeDecimalsAndSevenSignificantDigits)
{
    // Seven significant digits are kept first and zeros fill up the three decimals: 12345.678
    // becomes 12345.68 and is written 12345.680. The exponent form starts where the rounded value
    // reaches 1E7, so 9999999.6 takes it and 9999999.4 does not. Small values never take it:
    // 1e-300 is written 0.000.
    const Number_case cases[] = {
        {12345678, "1.234568E7"},
        {9999999.6, "1E7"},
        {10000000, "1E7"},
        {-12345678, "-1.234568E7"},
        {1e300, "1E300"},
        {1.5e20, "1.5E20"},
        {9999999.4, "9999999.000"},
        {1234567.891, "1234568.000"},
        {12345.678, "12345.680"},
        {123456.789, "123456.800"},
        {0.5, "0.500"},
        {0, "0.000"},
        {0.0004, "0.000"},
        {0.0005, "0.001"},
        {-2.5, "-2.500"},
        {1, "1.000"},
        {-0.25, "-0.250"},
        {999.9996, "1000.000"},
        {0.9995, "1.000"}, // 0.99950000000000005507...: over the half
        {1.0005, "1.000"}, // 1.00049999999999994493...: under the half
        {0.1245, "0.125"}, // 0.12449999999999999983...: a half in 18 digits
        {1e-300, "0.000"},
        {-0.0004, "0.000"}, // rounds to zero: no sign
        {-0.0, "0.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(float_to_str(c.value), c.text) << "value " << c.value;
    }
}

TEST(NumberText, NonFiniteValuesHaveNames)
{
    EXPECT_EQ(float_to_str(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(float_to_str(infinity), "INF");
    EXPECT_EQ(float_to_str(-infinity), "-INF");
    EXPECT_EQ(point_to_str(make_point3D(infinity, -infinity, std::nan(""))), "(INF,\t-INF,\tNaN)");
}

TEST(NumberText, HalvesAreJudgedOnTheEighteenDigitExpansion)
{
    // The stored double decides, not the decimal in the source: 0.125 is held exactly and rounds
    // up, while 2.675 is held slightly low and rounds down.
    const Number_case two_decimals[] = {
        {0.125, "0.13"},                    // exactly a half: away from zero
        {-0.125, "-0.13"}, {2.675, "2.67"}, // 2.67499999999999982...: just under the half
        {1.005, "1.00"},                    // 1.00499999999999989...
        {1.015, "1.01"},                    // 1.01499999999999990...
        {1.025, "1.02"},                    // 1.02499999999999991...
        {0.285, "0.28"},                    // 0.284999999999999975...
        {1.115, "1.11"},                    // 1.11499999999999999...
    };
    for (const auto& c : two_decimals) {
        EXPECT_EQ(number_text(c.value, 2).view(), c.text) << "value " << c.value;
    }
}

TEST(NumberText, PointToStrJoinsTwoDecimalNumbersWithCommaAndTab)
{
    EXPECT_EQ(point_to_str(make_point3D(1, 2.5, -3)), "(1.00,\t2.50,\t-3.00)");
    // The exponent form applies to two decimals as well, and each component chooses its form by
    // itself.
    EXPECT_EQ(point_to_str(make_point3D(12345678, 0.005, 0.004)), "(1.234568E7,\t0.01,\t0.00)");
}

TEST(NumberText, IgnoresTheLocale)
{
    const char* const comma_locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    bool switched = false;
    for (const char* name : comma_locales) {
        // A null result means the locale is not installed and leaves the current one in force, so
        // the next name can be tried.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            switched = true;
            break;
        }
    }
    const std::string text = float_to_str(1234.5);
    // Restored before any check, since GTEST_SKIP returns from the test and would leave the comma
    // locale to the tests that follow.
    std::setlocale(LC_ALL, previous.c_str());
    if (!switched) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    EXPECT_EQ(text, "1234.500");
}

// The fast path decides most roundings on the shortest decimal form; it must
// agree with rounding the 18-digit expansion itself everywhere, above all next
// to the halves and the powers of ten.
TEST(NumberText, FastPathAgreesWithTheFullExpansion)
{
    // The fixed seed gives the same engine sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> exponent(-12, 22);
    std::uniform_int_distribution<long long> integer(0, 99999999);
    // ASSERT_EQ returns from this lambda only: a mismatch ends the checks of that value, and the
    // loops go on with the next.
    const auto check = [](double value) {
        for (const int decimals : {2, 3}) {
            ASSERT_EQ(number_text(value, decimals).view(), number_text_reference(value, decimals).view())
                << "value " << value << " decimals " << decimals;
            ASSERT_EQ(number_text(-value, decimals).view(), number_text_reference(-value, decimals).view());
        }
    };
    for (int i = 0; i < 100000; ++i) {
        const double magnitude = std::pow(10.0, exponent(random));
        check(magnitude);
        // Coordinates as drawings hold them: a few decimals.
        check(std::round(magnitude * 1000) / 1000);
        // Halves at the places where rounding happens, and their neighbours.
        const int places = static_cast<int>(i % 12);
        // For example, integer 12 with 2 places gives 12.5 / 100 = 0.125, a half at two decimals;
        // with 3 places it gives 0.0125, a half at three.
        const double half = (static_cast<double>(integer(random)) + 0.5) / std::pow(10.0, places);
        check(half);
        check(std::nextafter(half, 0.0));
        check(std::nextafter(half, infinity));
    }
    for (int power = -20; power <= 25; ++power) {
        const double value = std::pow(10.0, power);
        check(value);
        check(std::nextafter(value, 0.0));
        check(std::nextafter(value, infinity));
        // Puts the half just behind the seventh digit, where rounding up carries into the next
        // power of ten: for power 6 the value is about 9999999.5, on the border between
        // 9999999.000 and 1E7.
        check(value * 9.9999995);
    }
}
