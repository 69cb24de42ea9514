/*
 * Checks the conversions of DXF number texts: a strict integer and real rule, lenient versions
 * that put up with more blanks, and a real conversion that must give the nearest double. The tests
 * run tables of texts and preset the output with a marker value, so they also prove that a refused
 * text leaves the caller's variable alone. One table of reals serves both the strict rule and the
 * nearest conversion, which must accept the same texts. Where the last bit matters, results are
 * compared as bit patterns.
 */
#include "dxf_read/pairs/dxf_numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// The position counts from 1, which leaves 0 free to mean success. A text that stops too early
// names the place after its end: "" gives 1 and "-" gives 2.
struct Integer_case {
    std::string text;
    int bad_position; // 0: converts
    std::int32_t value;
};

TEST(DxfIntegerRule, ConvertsOrNamesTheFirstBadCharacter)
{
    // On overflow the position is that of the digit that no longer fits. Nine nines still fit in
    // 32 bits, so twenty of them fail at 10, just as 2147483648 does. Hexadecimal after $ has the
    // same upper limit, so $80000000 fails at 9, and a sign before $ is refused.
    const Integer_case cases[] = {
        {"0", 0, 0},
        {"  0", 0, 0},
        {" 10", 0, 10},
        {"+10", 0, 10},
        {"-7", 0, -7},
        {"256", 0, 256},
        {"2147483647", 0, 2147483647},
        {"-2147483648", 0, std::numeric_limits<std::int32_t>::min()},
        {"$1F", 0, 31},
        {"  $ff", 0, 255},
        {"$7FFFFFFF", 0, 2147483647},
        {"10 ", 3, 0},
        {"1O", 2, 0},
        {"", 1, 0},
        {"   ", 4, 0},
        {"-", 2, 0},
        {"2.0", 2, 0},
        {"2147483648", 10, 0},
        {"-2147483649", 11, 0},
        {"$", 2, 0},
        {"$80000000", 9, 0},
        {"-$1", 2, 0},
        {"$1G", 3, 0},
        {"\t5", 1, 0},
        {"99999999999999999999", 10, 0},
    };
    for (const auto& c : cases) {
        // 12345 is the result of no case in the table, so finding it afterwards shows that nothing
        // was written.
        std::int32_t value = 12345;
        EXPECT_EQ(parse_dxf_integer(c.text, value), c.bad_position) << '"' << c.text << '"';
        EXPECT_EQ(value, c.bad_position == 0 ? c.value : 12345) << '"' << c.text << '"';
    }
}

struct Real_case {
    std::string text;
    bool converts;
    double value;
};

// The rule has its own edges: leading blanks pass but tabs and trailing blanks do not, "1." fails
// while "1.E2" is 100, and "E5" with no digits before the exponent gives 0. A new row here is also
// run by the nearest conversion's test.
const Real_case real_rule_cases[] = {
    {"1.0E+20", true, 1.0e20},
    {".5", true, 0.5},
    {"-.5", true, -0.5},
    {"-3", true, -3.0},
    {"1E5", true, 1e5},
    {"1.5e-3", true, 1.5e-3},
    {"E5", true, 0.0},
    {"  +12.25", true, 12.25},
    {"0.1", true, 0.1},
    {"123.456", true, 123.456},
    {"1.E2", true, 100.0},
    {"000000000000000000000000001.5", true, 1.5},
    {"0.000000000000000000000000001", true, 1e-27},
    {"12345678901234567890123", true, 12345678901234567890123.0},
    {"3.14159265358979323846264338", true, 3.14159265358979323846},
    {"1e308", true, 1e308},
    {"4.9406564584124654e-324", true, 4.9406564584124654e-324},
    {"1.", false, 0},
    {".", false, 0},
    {"", false, 0},
    {"  ", false, 0},
    {"-", false, 0},
    {"1,5", false, 0},
    {"12 ", false, 0},
    {"1E", false, 0},
    {"1E+", false, 0},
    {"1Ex", false, 0},
    {"1.5.2", false, 0},
    {"--1", false, 0},
    {"0x10", false, 0},
    {"nan", false, 0},
    {"inf", false, 0},
    {"\t1", false, 0},
};

TEST(DxfRealRule, AcceptsAndRejectsByTheRule)
{
    const auto& cases = real_rule_cases;
    for (const auto& c : cases) {
        double value = 42.0;
        EXPECT_EQ(parse_dxf_real(c.text, value), c.converts) << '"' << c.text << '"';
        if (c.converts)
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        else
            EXPECT_EQ(value, 42.0) << '"' << c.text << '"';
    }
}

TEST(DxfRealRule, HugeAndTinyValuesSaturateInsteadOfFailing)
{
    // Exponents of twenty digits would overflow an integer, so they check that the exponent's own
    // size is handled. 0E999999 must stay 0, since zero times an infinite power of ten would be
    // NaN.
    const std::pair<std::string, double> cases[] = {
        {"1E999", std::numeric_limits<double>::infinity()},
        {"-1E999", -std::numeric_limits<double>::infinity()},
        {"1E99999999999999999999", std::numeric_limits<double>::infinity()},
        {"1E-999", 0.0},
        {"1E-99999999999999999999", 0.0},
        {"0E999999", 0.0},
        {"2E308", std::numeric_limits<double>::infinity()},
    };
    for (const auto& [text, expected] : cases) {
        double value = 42.0;
        // ASSERT stops at the first refused text, because the value checked next would mean
        // nothing.
        ASSERT_TRUE(parse_dxf_real(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
        EXPECT_FALSE(std::isnan(value)) << text;
    }
}

TEST(DxfRealRule, ShortDecimalsRoundToTheNearestDouble)
{
    // Values as a DXF writer prints them: each must come back as the double
    // the same text gives in C++ source.
    const std::pair<std::string, double> cases[] = {
        {"0.3", 0.3},
        {"1234.567", 1234.567},
        {"-98765.4321", -98765.4321},
        {"0.001", 0.001},
        {"9999999.999", 9999999.999},
        {"1.7976931348623157E308", 1.7976931348623157e308},
        {"2.5E-5", 2.5e-5},
        {"100000000000000000000000", 1e23},
    };
    for (const auto& [text, expected] : cases) {
        double value = 0;
        ASSERT_TRUE(parse_dxf_real(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
}

} // namespace

namespace {

TEST(DxfLenientRules, TakeValuesAsOtherReadersDo)
{
    // Integers written as reals lose their fraction towards zero: -1.9 gives -1 and 2.5e+00 gives
    // 2. 3e9 is above 2147483647, so it fails as an integer while converting as a real. Blanks and
    // tabs may surround a number but not split it.
    const struct {
        std::string text;
        bool integer_converts;
        std::int32_t integer;
        bool real_converts;
        double real;
    } cases[] = {
        {" 7 ", true, 7, true, 7},       {"1.5\t", true, 1, true, 1.5},  {"\t-2\t", true, -2, true, -2},
        {"1.0", true, 1, true, 1},       {"-1.9", true, -1, true, -1.9}, {"1.5E+2", true, 150, true, 150},
        {"2.5e+00", true, 2, true, 2.5}, {"3e9", false, 0, true, 3e9},   {"1,5", false, 0, false, 0},
        {"", false, 0, false, 0},        {" \t ", false, 0, false, 0},   {"1 2", false, 0, false, 0},
        {"x", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        std::int32_t integer = 12345;
        // Both presets differ from every result in the table, so each conversion shows whether it
        // wrote.
        double real = 0.25;
        EXPECT_EQ(parse_lenient_integer(c.text, integer), c.integer_converts) << '"' << c.text << '"';
        EXPECT_EQ(integer, c.integer_converts ? c.integer : 12345) << '"' << c.text << '"';
        EXPECT_EQ(parse_lenient_real(c.text, real), c.real_converts) << '"' << c.text << '"';
        EXPECT_EQ(real, c.real_converts ? c.real : 0.25) << '"' << c.text << '"';
    }
    // A group code takes blanks around it but no real.
    std::int32_t code = 0;
    EXPECT_TRUE(parse_lenient_group_code(" 8 \t", code));
    EXPECT_EQ(code, 8);
    EXPECT_FALSE(parse_lenient_group_code("8.0", code));
}

} // namespace

namespace {

// Comparing bits tells -0.0 from 0.0, which == treats as equal; the texts "-0.0" and "-1e-999"
// depend on that.
std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

TEST(DxfNearestReal, TakesTheSameTextsAsTheWrittenRule)
{
    // Only acceptance and the untouched output are checked here; the values are left to the bit
    // comparison in the next test.
    for (const auto& c : real_rule_cases) {
        double value = 42.0;
        EXPECT_EQ(parse_nearest_real(c.text, value), c.converts) << '"' << c.text << '"';
        if (!c.converts) {
            EXPECT_EQ(value, 42.0) << '"' << c.text << '"';
        }
    }
}

// 9007199254740993 is 2^53 + 1, halfway between two doubles, and the tie goes to the even one,
// 9007199254740992. The long texts around 1.00000000000000011 differ only in far digits that
// decide such a tie, so dropping late digits would show.
TEST(DxfNearestReal, GivesTheNearestDoubleOnHardTexts)
{
    // Texts where gathering digits in extended precision can land one unit
    // off: halfway cases, 17 and more digits, exponents past 22, subnormals.
    const char* const texts[] = {
        "6.043304E197",
        "-7.21882908475424e-11",
        "9007199254740993",
        "9007199254740992.5",
        "1.00000000000000011102230246251565404236316680908203125",
        "1.000000000000000111022302462515654042363166809082031250001",
        "0.1000000000000000055511151231257827021181583404541015625",
        "123456789012345678901234567890",
        "8.98846567431158e307",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "2.2250738585072011e-308",
        "2.2250738585072014e-308",
        "4.9406564584124654e-324",
        "2.4703282292062328e-324",
        "2.4703282292062327e-324",
        "1e23",
        "8.589973e9",
        "5e-324",
        "3.0540412659031163e-300",
        "7.2057594037927933e16",
        "1e-22",
        "1e22",
        "1.2345e-50",
        "-0.0",
        "1e999",
        "-1e-999",
        // Around the exact shortcut: 2^53 and one past it, the edge powers,
        // and digits past the 19th that are or are not zero.
        "9007199254740992e22",
        "9007199254740993e-3",
        "4.35e-22",
        "12345678901234567890",
        "1.50000000000000000000000000001",
        "1.500000000000000000000000000000",
        "0.000123",
        "-1234.5678",
    };
    for (const char* text : texts) {
        double value = 0;
        ASSERT_TRUE(parse_nearest_real(text, value)) << text;
        // strtod serves as the reference, so these texts must keep a form it reads the same way:
        // no $ or other DXF spelling, and a point as the decimal sign, which the C locale expects.
        EXPECT_EQ(bits(value), bits(std::strtod(text, nullptr))) << text;
    }
}

TEST(DxfNearestReal, LenientValuesAreNearestToo)
{
    double value = 0;
    // Repeats a hard text from the table above with blanks around it, so the lenient route has to
    // reach the same last bit as the compiler's literal.
    ASSERT_TRUE(parse_lenient_real(" 6.043304E197\t", value));
    EXPECT_EQ(bits(value), bits(6.043304E197));
}

} // namespace
