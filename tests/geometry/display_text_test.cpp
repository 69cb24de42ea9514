#include "geometry/display_text.h"

#include <gtest/gtest.h>

TEST(DisplayText, KeepsValidUtf8AndDecodesEverythingElseAsWindows1252)
{
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"", ""},
        {"Stra\xC3\x9F"
         "e",
         "Stra\xC3\x9F"
         "e"},                                // UTF-8 kept
        {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"}, // UTF-8 euro kept
        {"Stra\xDF"
         "e",
         "Stra\xC3\x9F"
         "e"},                                                // Latin letter
        {"\x80 5", "\xE2\x82\xAC 5"},                         // 1252 euro
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"}, // curly quotes
        {"\x81", "\xC2\x81"},                                 // undefined byte: C1 control
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                     // overlong form is not UTF-8
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},     // surrogate is not UTF-8
        {"\xC3", "\xC3\x83"},                                 // cut sequence
    };
    for (const auto& c : cases) {
        EXPECT_EQ(display_text(c.bytes), c.shown) << c.bytes;
        EXPECT_TRUE(is_valid_utf8(display_text(c.bytes)));
    }
}

TEST(DisplayText, NextCodePointDecodesUtf8AndReplacesEachMalformedByte)
{
    struct Case {
        std::string bytes;
        std::u32string codes;
    };
    const Case cases[] = {
        {"A", U"A"},
        {"\xC3\x9F\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00DF\u20AC\U0001F600"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"x\xC3", U"x\uFFFD"},                   // cut sequence
        {"\xE2\x82"
         "A",
         U"\uFFFD\uFFFD"
         "A"},               // cut before a plain letter
        {"\xFF", U"\uFFFD"}, // never a lead byte
    };
    for (const auto& c : cases) {
        std::u32string codes;
        for (std::size_t i = 0; i < c.bytes.size();)
            codes += next_code_point(c.bytes, i);
        EXPECT_EQ(codes, c.codes) << c.bytes;
    }
}
