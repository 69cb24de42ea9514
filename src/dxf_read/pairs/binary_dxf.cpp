/*
 * Turns the pairs of a binary file into the code and value lines of a text file. Binary_pairs
 * walks the bytes with one cursor: next reads a code, the code's range picks the form of the
 * value, and the value is decoded and appended as a line. The same walk without a text only moves
 * the cursor, which is how a line number is turned back into a byte offset. Damage puts the cursor
 * at the end, so both uses stop there.
 */
#include "dxf_read/pairs/binary_dxf.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <optional>

namespace {

using namespace std::string_view_literals;

// The sv literal keeps the closing zero byte, giving 22 bytes; a plain C string would end at 21.
constexpr std::string_view sentinel = "AutoCAD Binary DXF\r\n\x1a\0"sv;
// In R12 files a code byte of 255 says that two bytes with the code follow.
constexpr unsigned char long_code_mark = 255;

enum class Value_form { text, boolean, int16, int32, int64, real, chunk };

bool within(std::int32_t code, std::int32_t first, std::int32_t last)
{
    return code >= first && code <= last;
}

// Codes outside the listed ranges are text. For example 62 is int16, 40 real, 1004 a chunk and 8
// text. A wrong form would take the wrong number of bytes and put every later pair out of step.
Value_form form_of(std::int32_t code)
{
    if (within(code, 310, 319) || code == 1004)
        return Value_form::chunk;
    if (within(code, 290, 299))
        return Value_form::boolean;
    if (within(code, 60, 79) || within(code, 170, 179) || within(code, 270, 289) || within(code, 370, 389) ||
        within(code, 400, 409) || within(code, 1060, 1070))
        return Value_form::int16;
    if (within(code, 90, 99) || within(code, 420, 429) || within(code, 440, 459) || code == 1071)
        return Value_form::int32;
    if (within(code, 160, 169))
        return Value_form::int64;
    if (within(code, 10, 59) || within(code, 110, 149) || within(code, 210, 239) || within(code, 460, 469) ||
        within(code, 1010, 1059))
        return Value_form::real;
    return Value_form::text;
}

// Walks the pairs of a binary file one by one.
class Binary_pairs {
public:
    // The sentinel is skipped here, not compared. Input shorter than it is at its end at once, and
    // next must not be called then, because take subtracts the cursor from the size.
    explicit Binary_pairs(std::span<const char> bytes)
        : bytes_(bytes), at_(sentinel.size()), one_byte_codes_(has_one_byte_codes(bytes))
    {
    }

    bool at_end() const { return at_ >= bytes_.size(); }
    std::size_t offset() const { return at_; }
    const std::string& damage() const { return damage_; }

    // Reads the next pair; appends its text lines when text is given. False
    // (with the damage told) when the file ends inside it.
    bool next(std::string* text)
    {
        // Kept for the damage message, which names the start of the pair and not the byte where
        // reading stopped.
        const std::size_t start = at_;
        const std::size_t text_before = text != nullptr ? text->size() : 0;
        const std::optional<std::int32_t> code = read_code();
        if (!code)
            return ends_inside_pair(start);
        if (text != nullptr)
            append_number(*text, *code);
        if (!read_value(form_of(*code), text)) {
            // Only whole pairs are kept.
            if (text != nullptr)
                text->resize(text_before);
            return ends_inside_pair(start);
        }
        return true;
    }

private:
    // Every file starts with a 0 pair: in R12 its code is one zero byte and
    // the text follows; later files give the code as two zero bytes.
    static bool has_one_byte_codes(std::span<const char> bytes)
    {
        const std::size_t first = sentinel.size();
        if (bytes.size() < first + 2)
            return true;
        const auto byte0 = static_cast<unsigned char>(bytes[first]);
        const auto byte1 = static_cast<unsigned char>(bytes[first + 1]);
        // The bytes 00 53 are a one-byte code 0 and the S of SECTION; 00 00 is a two-byte code 0.
        if (byte0 == 0)
            return byte1 != 0;
        // For a file that opens with another code: E7 03 is read as the two-byte code 999, while
        // FF E7 03 is its long form among one-byte codes.
        return byte0 == long_code_mark;
    }

    bool ends_inside_pair(std::size_t start)
    {
        damage_ = "Binary DXF ends inside the pair at byte " + std::to_string(start);
        // Makes at_end true, so no walk tries to go on from the middle of a pair.
        at_ = bytes_.size();
        return false;
    }

    bool take(std::size_t count, const char*& where)
    {
        // Compares with what is left instead of adding to the cursor, so the sum cannot overflow.
        // A failed take moves nothing.
        if (bytes_.size() - at_ < count)
            return false;
        where = bytes_.data() + at_;
        at_ += count;
        return true;
    }

    template <class T> bool take_little_endian(T& value)
    {
        const char* where = nullptr;
        if (!take(sizeof(T), where))
            return false;
        std::array<unsigned char, sizeof(T)> raw{};
        // Values follow strings of any length, so they may lie unaligned and cannot be read
        // through a T pointer.
        std::memcpy(raw.data(), where, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) {
            for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
                std::swap(raw[i], raw[sizeof(T) - 1 - i]);
        }
        std::memcpy(&value, raw.data(), sizeof(T));
        return true;
    }

    std::optional<std::int32_t> read_code()
    {
        if (one_byte_codes_) {
            std::uint8_t code = 0;
            if (!take_little_endian(code))
                return std::nullopt;
            // Below the mark the byte is the code itself. FF E9 03 goes on to the two-byte read
            // and gives 1001.
            if (code != long_code_mark)
                return code;
        }
        std::uint16_t code = 0;
        if (!take_little_endian(code))
            return std::nullopt;
        return code;
    }

    template <class T> static void append_number(std::string& text, T value)
    {
        // Room for the longest result, a double of 24 characters, so the error code needs no
        // check. A uint8_t is written as a number too, not as a character.
        std::array<char, 32> digits{};
        const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        text.append(digits.data(), result.ptr);
        text += '\n';
    }

    template <class T> bool read_number(std::string* text)
    {
        T value{};
        if (!take_little_endian(value))
            return false;
        if (text != nullptr)
            append_number(*text, value);
        return true;
    }

    bool read_text(std::string* text)
    {
        const char* start = bytes_.data() + at_;
        const auto* end = static_cast<const char*>(std::memchr(start, '\0', bytes_.size() - at_));
        if (end == nullptr)
            return false;
        at_ += static_cast<std::size_t>(end - start) + 1;
        if (text != nullptr) {
            const std::size_t first = text->size();
            text->append(start, end);
            // A line end left in the string would split the value into two lines and swap codes
            // and values from there on.
            for (std::size_t i = first; i < text->size(); ++i)
                if ((*text)[i] == '\n' || (*text)[i] == '\r')
                    (*text)[i] = ' ';
            *text += '\n';
        }
        return true;
    }

    bool read_chunk(std::string* text)
    {
        std::uint8_t length = 0;
        const char* where = nullptr;
        if (!take_little_endian(length) || !take(length, where))
            return false;
        if (text != nullptr) {
            constexpr std::string_view hex = "0123456789ABCDEF";
            for (std::size_t i = 0; i < length; ++i) {
                const auto byte = static_cast<unsigned char>(where[i]);
                *text += hex[byte >> 4];
                *text += hex[byte & 15];
            }
            *text += '\n';
        }
        return true;
    }

    bool read_value(Value_form form, std::string* text)
    {
        switch (form) {
        case Value_form::boolean:
            return read_number<std::uint8_t>(text);
        case Value_form::int16:
            return read_number<std::int16_t>(text);
        case Value_form::int32:
            return read_number<std::int32_t>(text);
        case Value_form::int64:
            return read_number<std::int64_t>(text);
        case Value_form::real:
            return read_number<double>(text);
        case Value_form::chunk:
            return read_chunk(text);
        case Value_form::text:
            return read_text(text);
        }
        // Not reached with a form from form_of; it only gives every path a result.
        return false;
    }

    std::span<const char> bytes_;
    std::size_t at_;
    bool one_byte_codes_;
    std::string damage_;
};

} // namespace

bool is_binary_dxf(std::string_view leading_bytes)
{
    return leading_bytes.starts_with(sentinel);
}

Binary_dxf_text binary_dxf_as_text(std::span<const char> bytes)
{
    Binary_dxf_text result;
    // Text lines take about as many bytes as the binary values: a first guess
    // that saves most regrowing.
    result.text.reserve(bytes.size() + bytes.size() / 2);
    Binary_pairs pairs(bytes);
    while (!pairs.at_end() && pairs.next(&result.text)) {
    }
    result.damage = pairs.damage();
    return result;
}

std::int64_t binary_dxf_offset_of_line(std::span<const char> bytes, std::int64_t line)
{
    Binary_pairs pairs(bytes);
    for (std::int64_t pair = (line - 1) / 2; pair > 0 && !pairs.at_end(); --pair)
        pairs.next(nullptr);
    return static_cast<std::int64_t>(pairs.offset());
}
