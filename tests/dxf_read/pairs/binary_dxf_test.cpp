/*
 * Checks how binary DXF bytes become the text form, with one line for a pair's code and one for
 * its value. Small helpers encode codes and values, and the tests join the results behind the
 * sentinel in memory, so offsets follow from adding lengths. Decoding yields both text and a
 * damage message; both are compared, since a cut file must keep its whole pairs and name the
 * broken one.
 */
#include "dxf_read/pairs/binary_dxf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace std::string_literals;

// The s suffix keeps the closing NUL, which a plain C string would lose: 18 characters, CR, LF,
// 0x1A and NUL make 22 bytes, the offset of the first pair.
const std::string sentinel = "AutoCAD Binary DXF\r\n\x1a\0"s;

// Little-endian bytes of a value, as binary files hold them.
template <class T> std::string bytes_of(T value)
{
    std::string bytes(sizeof(T), '\0');
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

std::string code16(std::uint16_t code)
{
    return bytes_of(code);
}

// R12 codes: one byte, or 255 and two bytes.
std::string code8(std::uint16_t code)
{
    // 255 itself needs the long form, because a byte 255 announces two more: 254 is one byte,
    // while 1071 (0x042F) becomes FF 2F 04.
    return code < 255 ? std::string(1, static_cast<char>(code)) : "\xff"s + bytes_of(code);
}

std::string text_value(const std::string& text)
{
    return text + '\0';
}

TEST(BinaryDxf, EachValueFormReadsAsItsText)
{
    const struct {
        std::uint16_t code;
        std::string value;
        std::string text;
    } cases[] = {
        {0, text_value("SECTION"), "SECTION"},
        {1, text_value("a\nb\rc"), "a b c"},
        {1, text_value(""), ""},
        {10, bytes_of(1.5), "1.5"},
        {20, bytes_of(-0.1), "-0.1"},
        {40, bytes_of(1e300), "1e+300"},
        {62, bytes_of(std::int16_t{-7}), "-7"},
        {70, bytes_of(std::int16_t{32767}), "32767"},
        {90, bytes_of(std::int32_t{-2000000000}), "-2000000000"},
        {160, bytes_of(std::int64_t{-5000000000}), "-5000000000"},
        {290, "\x01"s, "1"},
        {310, "\x03\x00\xab\x7f"s, "00AB7F"},
        {310, "\x00"s, ""},
        {1071, bytes_of(std::int32_t{42}), "42"},
        {1010, bytes_of(2.0), "2"},
        {999, text_value("comment"), "comment"},
    };
    for (const auto& c : cases) {
        const std::string expected = std::to_string(c.code) + "\n" + c.text + "\n";
        // The later code form, and the R12 one (with 255 for the large codes).
        for (const std::string& code : {code16(c.code), code8(c.code)}) {
            // The first pair tells the code form: a 0 pair in either.
            const std::string first = code == code16(c.code) ? code16(0) : code8(0);
            // The opening pair uses the code form under test: the sentinel is followed by 00 00 in
            // the two-byte form, but by 00 and the S of SECTION in the one-byte form.
            const std::string file = sentinel + first + text_value("SECTION") + code + c.value;
            const Binary_dxf_text decoded = binary_dxf_as_text(std::span(file.data(), file.size()));
            EXPECT_EQ(decoded.text, "0\nSECTION\n" + expected) << c.code;
            EXPECT_EQ(decoded.damage, "") << c.code;
        }
    }
}

TEST(BinaryDxf, AFileCutInsideAPairKeepsThePairsBeforeIt)
{
    const std::string whole = sentinel + code16(0) + text_value("LINE") + code16(10) + bytes_of(1.25) +
                              code16(62) + bytes_of(std::int16_t{3}) + code16(310) + "\x02\x01\x02"s;
    // The LINE pair takes 2 + 5 bytes after the 22 of the sentinel and the real 2 + 8, so the
    // third pair starts at 39, the fourth at 43, and the whole is 48 bytes.
    const std::size_t third_pair = sentinel.size() + 2 + 5 + 2 + 8;
    const std::size_t fourth_pair = third_pair + 4;
    const struct {
        std::size_t length;
        std::string text;
        std::size_t damaged_pair; // 0: none
    } cases[] = {
        {whole.size(), "0\nLINE\n10\n1.25\n62\n3\n310\n0102\n", 0},
        {whole.size() - 1, "0\nLINE\n10\n1.25\n62\n3\n", fourth_pair},
        {fourth_pair + 2, "0\nLINE\n10\n1.25\n62\n3\n", fourth_pair},
        {fourth_pair + 1, "0\nLINE\n10\n1.25\n62\n3\n", fourth_pair},
        {third_pair + 3, "0\nLINE\n10\n1.25\n", third_pair},
        {sentinel.size() + 2 + 5 + 2 + 7, "0\nLINE\n", sentinel.size() + 2 + 5},
        {sentinel.size() + 4, "", sentinel.size()},
        {sentinel.size(), "", 0},
    };
    for (const auto& c : cases) {
        const Binary_dxf_text decoded = binary_dxf_as_text(std::span(whole.data(), c.length));
        EXPECT_EQ(decoded.text, c.text) << c.length;
        EXPECT_EQ(decoded.damage, c.damaged_pair == 0 ? ""
                                                      : "Binary DXF ends inside the pair at byte " +
                                                            std::to_string(c.damaged_pair))
            << c.length;
    }
    // Each text line leads back to its pair's offset.
    const std::span bytes(whole.data(), whole.size());
    EXPECT_EQ(binary_dxf_offset_of_line(bytes, 1), 22);
    EXPECT_EQ(binary_dxf_offset_of_line(bytes, 2), 22);
    EXPECT_EQ(binary_dxf_offset_of_line(bytes, 5), static_cast<std::int64_t>(third_pair));
    EXPECT_EQ(binary_dxf_offset_of_line(bytes, 99), static_cast<std::int64_t>(whole.size()));
}

TEST(BinaryDxf, OnlyTheWholeSentinelMarksABinaryFile)
{
    EXPECT_TRUE(is_binary_dxf(sentinel + "x"));
    // 21 bytes lack just the closing NUL.
    EXPECT_FALSE(is_binary_dxf(sentinel.substr(0, 21)));
    EXPECT_FALSE(is_binary_dxf("AutoCAD Binary DXF\n"));
}

} // namespace
