/*
 * Turns the inline codes of an MTEXT string into paragraphs of formatted pieces, and those into
 * plain lines. A parser goes over the text once: parse() splits it at spaces, tabs, breaks and
 * braces, code() handles what follows a backslash, and format_code() the codes that carry a value.
 * They share the read position i_ and the format in force, format_, which is copied into a piece
 * when the piece is made, so a later code does not change earlier pieces. mtext_lines drops the
 * formats, joins each paragraph's pieces and decodes the Unicode escapes the parser has left in
 * the text.
 */
#include "dxf_read/extended/mtext/mtext_codes.h"
#include "geometry/display_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// "\U+XXXX" at text[i] as its code point, or -1.
long unicode_escape(std::string_view text, std::size_t i)
{
    // The escape is seven bytes long, so i + 7 may equal the size but not pass it. "\U+00B0" gives
    // 176.
    if (text.compare(i, 3, "\\U+") != 0 || i + 7 > text.size())
        return -1;
    long code = 0;
    for (std::size_t k = i + 3; k < i + 7; ++k) {
        if (!std::isxdigit(static_cast<unsigned char>(text[k])))
            return -1;
        code = code * 16 + (is_digit(text[k]) ? text[k] - '0' : (std::tolower(text[k]) - 'a' + 10));
    }
    return code;
}

// Reads the text's codes one after the other, keeping the format stack.
class Mtext_parser {
public:
    // The first paragraph is made here, so content_.paragraphs is never empty and back() can be
    // called anywhere below. An empty text therefore still gives one paragraph, and mtext_lines
    // one line, which read_mtext relies on when it takes lines.size() - 1.
    Mtext_parser(std::string_view text, const Mtext_format& initial) : text_(text), format_(initial)
    {
        content_.paragraphs.emplace_back();
        content_.paragraphs.back().empty_height = initial.height;
        reserve_pieces();
    }

    Mtext_content parse()
    {
        while (i_ < text_.size()) {
            const char c = text_[i_];
            // A backslash as the last byte has no letter after it; it goes to the last branch and
            // is shown.
            if (c == '\\' && i_ + 1 < text_.size()) {
                code();
            } else if (c == '{') {
                ++i_;
                stack_.push_back(format_);
            } else if (c == '}') {
                ++i_;
                // A '}' without its '{' is swallowed and changes nothing. Only format_ goes back:
                // what \p has set is kept in the paragraph and outlasts the group.
                if (!stack_.empty()) {
                    format_ = stack_.back();
                    stack_.pop_back();
                }
            } else if (c == ' ') {
                ++i_;
                piece(Mtext_piece::Kind::space);
            } else if (c == '\t') {
                ++i_;
                piece(Mtext_piece::Kind::tab);
            } else if (c == '\n') {
                ++i_;
                new_paragraph(false);
            } else if (c == '^' && i_ + 1 < text_.size() && (text_[i_ + 1] == 'J' || text_[i_ + 1] == 'I')) {
                // Caret codes: a line feed and a tab.
                i_ += 2;
                if (text_[i_ - 1] == 'J')
                    new_paragraph(false);
                else
                    piece(Mtext_piece::Kind::tab);
            } else {
                // Letters up to the next one that may start a code or end
                // the word join it at once.
                const std::size_t end = std::min(text_.find_first_of(" \t\n\\{}^", i_ + 1), text_.size());
                // The search began one past i_, so at least one byte is taken and the loop moves
                // on even at a lone '^'.
                word_text().append(text_.substr(i_, end - i_));
                i_ = end;
            }
        }
        // Leaves content_ moved from, so parse() can run only once on a parser.
        return std::move(content_);
    }

private:
    void code()
    {
        const std::size_t start = i_;
        const char letter = text_[i_ + 1];
        i_ += 2;
        switch (letter) {
        case '\\':
        case '{':
        case '}':
            word_text() += letter;
            return;
        case 'P':
        case 'X':
            new_paragraph(false);
            return;
        case 'N':
            new_paragraph(true);
            return;
        case '~':
            piece(Mtext_piece::Kind::space).hard_space = true;
            return;
        case 'L':
        case 'l':
            format_.underline = letter == 'L';
            return;
        case 'O':
        case 'o':
            format_.overline = letter == 'O';
            return;
        case 'K':
        case 'k':
            format_.strike = letter == 'K';
            return;
        case 'S':
            stack();
            return;
        case 'U':
            // A line end given as an escape ends the paragraph as \P does;
            // other control characters would break the saved text.
            if (const long escaped = unicode_escape(text_, start); escaped >= 0 && escaped < 0x20) {
                // Passes all seven bytes, and does so before new_paragraph(), which scans ahead
                // from i_.
                i_ = start + 7;
                if (escaped == '\n')
                    new_paragraph(false);
                return;
            }
            // Reached for codes from 0x20 up and for a \U without four hex digits. Just the two
            // bytes "\U" are copied below; the "+00B0" after them is read by parse() as ordinary
            // letters and joins the same word.
            [[fallthrough]];
        case 'M':
            // \U+XXXX and \M+nXXXX stay for the display rule to decode.
            word_text() += text_.substr(start, 2);
            return;
        default:
            break;
        }
        // A failed code may have moved i_ already, as "\C-1;" does by reading its number, so i_ is
        // set back to show the value too.
        if (!format_code(letter)) {
            // Unknown, or without its value: shown as written.
            i_ = start + 2;
            word_text() += text_.substr(start, 2);
        }
    }

    // Codes with a value; false when the value is missing.
    bool format_code(char letter)
    {
        switch (letter) {
        case 'H':
            return scaled_value(format_.height);
        case 'W':
            return scaled_value(format_.width_factor);
        case 'T':
            return scaled_value(format_.tracking);
        case 'Q': {
            const std::optional<double> value = number();
            if (!value)
                return false;
            // Unlike height, width and tracking, the angle keeps its sign and takes no 'x'.
            format_.oblique_degrees = *value;
            break;
        }
        case 'C':
        case 'c': {
            const std::optional<double> value = number();
            if (!value || *value < 0)
                return false;
            if (letter == 'C') {
                // The limit is applied before the cast, as a double too large for the integer
                // could not be converted; \C300; gives 256. The -1 below drops the value of an
                // earlier \c.
                format_.colour = static_cast<std::int32_t>(std::min(*value, 256.0));
                format_.true_colour = -1;
            } else {
                // Given as blue, green, red from the low byte up.
                const auto bgr = static_cast<std::uint32_t>(std::fmod(*value, 16777216.0));
                // Swaps the lowest and the third byte: \c255; is 0x0000FF and becomes 0xFF0000.
                // fmod has kept the value below 2^24, so the result fits.
                format_.true_colour =
                    static_cast<std::int32_t>(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
            }
            break;
        }
        case 'A':
            if (i_ >= text_.size() || text_[i_] < '0' || text_[i_] > '2')
                return false;
            // Exactly one digit is taken: in "\A12" the 2 is text again.
            format_.vertical = text_[i_++] - '0';
            break;
        case 'f':
        case 'F':
            return font(letter == 'f');
        case 'p':
            return paragraph();
        default:
            return false;
        }
        skip_terminator();
        return true;
    }

    // A number, or a factor with 'x' (relative to the value in force).
    bool scaled_value(double& value)
    {
        // With a height of 2.5 in force, \H0.7x; gives 1.75 and \H3; gives 3. Factors build on
        // each other, so \H2x; given twice makes the height four times as large.
        const std::optional<double> given = number();
        if (!given)
            return false;
        if (i_ < text_.size() && text_[i_] == 'x') {
            ++i_;
            value *= std::fabs(*given);
        } else {
            value = std::fabs(*given);
        }
        skip_terminator();
        return true;
    }

    // Finds where the number ends, then converts just that stretch; i_ moves only on success. An
    // 'e' counts only with digits after it, so "2em" reads 2 and leaves "em".
    std::optional<double> number()
    {
        std::size_t end = i_;
        if (end < text_.size() && (text_[end] == '+' || text_[end] == '-'))
            ++end;
        const std::size_t digits_from = end;
        while (end < text_.size() && (is_digit(text_[end]) || text_[end] == '.'))
            ++end;
        if (end == digits_from)
            return std::nullopt;
        if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
            std::size_t exponent = end + 1;
            if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-'))
                ++exponent;
            if (exponent < text_.size() && is_digit(text_[exponent])) {
                end = exponent;
                while (end < text_.size() && is_digit(text_[end]))
                    ++end;
            }
        }
        // std::from_chars accepts a leading '-' but no '+', so a '+' is stepped over.
        const char* first = text_.data() + (text_[i_] == '+' ? i_ + 1 : i_);
        double value = 0;
        const auto [ptr, error] = std::from_chars(first, text_.data() + end, value);
        // In "1.2.3" the conversion stops after "1.2", short of the end, and the number counts as
        // missing.
        if (error != std::errc() || ptr != text_.data() + end || !std::isfinite(value))
            return std::nullopt;
        i_ = end;
        return value;
    }

    // The ';' is optional, so "\H2Text" sets the height and shows "Text".
    void skip_terminator()
    {
        if (i_ < text_.size() && text_[i_] == ';')
            ++i_;
    }

    // The value up to ';', or nothing when no ';' ends it.
    std::optional<std::string_view> up_to_terminator()
    {
        const std::size_t end = text_.find(';', i_);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view value = text_.substr(i_, end - i_);
        i_ = end + 1;
        return value;
    }

    // With \f the name gets ".ttf" and keeps only the flags b1 and i1: "\fSample|b1|i0;" becomes
    // "Sample.ttf|b1". With \F the name is used as written, up to the first '|'.
    bool font(bool family)
    {
        const std::optional<std::string_view> value = up_to_terminator();
        if (!value)
            return false;
        const std::string_view name = value->substr(0, value->find('|'));
        if (name.empty())
            return true; // keeps the font in force
        std::string font(name);
        if (family) {
            font += ".ttf";
            for (std::size_t bar = value->find('|'); bar != std::string_view::npos;
                 bar = value->find('|', bar + 1)) {
                const std::string_view flag = value->substr(bar + 1, 2);
                if (flag == "b1" || flag == "i1") {
                    font += '|';
                    font += flag;
                }
            }
        }
        // Each font is listed once and new ones go at the end, so the indexes already copied into
        // pieces stay right.
        for (std::size_t k = 0; k < content_.fonts.size(); ++k) {
            if (content_.fonts[k] == font) {
                format_.font = static_cast<int>(k);
                return true;
            }
        }
        content_.fonts.push_back(std::move(font));
        format_.font = static_cast<int>(content_.fonts.size() - 1);
        return true;
    }

    // Sets the format of the whole current paragraph, pieces already in it included.
    // \pi-2,l3,t4,c8; gives first_indent -2, left 3 and tabs 4 and 8. Unknown letters are passed
    // over, so \pxqc; just sets align to 'c'.
    bool paragraph()
    {
        const std::optional<std::string_view> value = up_to_terminator();
        if (!value)
            return false;
        Mtext_paragraph_format& format = content_.paragraphs.back().format;
        // A second parser over the value alone lends its number() and position; its own content is
        // thrown away.
        Mtext_parser inner(*value, format_);
        while (inner.i_ < value->size()) {
            const char key = value->at(inner.i_++);
            const auto read = [&](double& into) {
                if (const std::optional<double> number = inner.number())
                    into = *number;
            };
            if (key == 'i') {
                read(format.first_indent);
            } else if (key == 'l') {
                read(format.left);
            } else if (key == 'r') {
                read(format.right);
            } else if (key == 'q' && inner.i_ < value->size()) {
                format.align = value->at(inner.i_++);
            } else if (key == 't') {
                // Replaces the tabs carried over from the paragraph before. The stops run to the
                // end of the value, so no other key is recognised after 't'.
                format.tabs.clear();
                while (inner.i_ < value->size()) {
                    const char kind = value->at(inner.i_);
                    if (kind == 'r' || kind == 'c')
                        ++inner.i_;
                    // Anything that is not a number is stepped over by one byte, or the loop would
                    // not end.
                    if (const std::optional<double> stop = inner.number())
                        format.tabs.push_back(*stop);
                    else
                        ++inner.i_;
                    while (inner.i_ < value->size() && value->at(inner.i_) == ',')
                        ++inner.i_;
                }
            }
            while (inner.i_ < value->size() && value->at(inner.i_) == ',')
                ++inner.i_;
        }
        return true;
    }

    // \S upper^lower; with '^', '/' or '#' between; "\;" and kin escaped.
    void stack()
    {
        // The reference stays valid because no other piece is added before this method returns.
        Mtext_piece& piece = this->piece(Mtext_piece::Kind::stack);
        std::string* part = &piece.text;
        // Without a ';' the stack takes the rest of the text.
        while (i_ < text_.size() && text_[i_] != ';') {
            char c = text_[i_++];
            if (c == '\\' && i_ < text_.size()) {
                c = text_[i_++];
            } else if (piece.stacking == 0 && (c == '^' || c == '/' || c == '#')) {
                // Only the first separator splits: \Sa/b/c; gives "a" above and "b/c" below.
                piece.stacking = c;
                part = &piece.below;
                continue;
            }
            *part += static_cast<unsigned char>(c) < ' ' ? ' ' : c;
        }
        skip_terminator();
        if (piece.stacking == 0)
            piece.kind = Mtext_piece::Kind::word; // nothing to stack
    }

    // Goes on with the last piece if it is a word in the format in force, else starts a new one:
    // "ab\Lcd" makes two pieces. The reference holds until the next piece is added.
    std::string& word_text()
    {
        std::vector<Mtext_piece>& pieces = content_.paragraphs.back().pieces;
        if (pieces.empty() || pieces.back().kind != Mtext_piece::Kind::word ||
            !(pieces.back().format == format_))
            piece(Mtext_piece::Kind::word);
        return pieces.back().text;
    }

    Mtext_piece& piece(Mtext_piece::Kind kind)
    {
        std::vector<Mtext_piece>& pieces = content_.paragraphs.back().pieces;
        pieces.emplace_back();
        pieces.back().kind = kind;
        pieces.back().format = format_;
        if (kind == Mtext_piece::Kind::space || kind == Mtext_piece::Kind::tab)
            pieces.back().text = " ";
        return pieces.back();
    }

    // i_ must already be past the break, since reserve_pieces() counts from there and would stop
    // at once on a line feed or \P.
    void new_paragraph(bool column)
    {
        // The paragraph format carries on until \p changes it.
        Mtext_paragraph next;
        next.format = content_.paragraphs.back().format;
        next.new_column = column;
        // The height in force as the paragraph starts; a \H inside it does not change this.
        next.empty_height = format_.height;
        content_.paragraphs.push_back(std::move(next));
        reserve_pieces();
    }

    // Room for the pieces of the paragraph that starts here, about two for
    // each space before its end, so that they are not moved again and again
    // as it grows.
    void reserve_pieces()
    {
        std::size_t spaces = 0;
        for (std::size_t k = i_; k < text_.size() && text_[k] != '\n'; ++k) {
            if (text_[k] == ' ')
                ++spaces;
            else if (text_[k] == '\\' && k + 1 < text_.size() && text_[k + 1] == 'P')
                break;
        }
        // "a b c" has two spaces and five pieces, 2 * 2 + 1. This is only an estimate; the vector
        // still grows if format changes add more.
        content_.paragraphs.back().pieces.reserve(2 * spaces + 1);
    }

    // Only a view: the caller's text must outlive the parser.
    std::string_view text_;
    std::size_t i_ = 0;
    Mtext_format format_;
    std::vector<Mtext_format> stack_;
    Mtext_content content_;
};

} // namespace

Mtext_content parse_mtext(std::string_view text, const Mtext_format& initial)
{
    return Mtext_parser(text, initial).parse();
}

// Column marks are ignored, so \N starts a new line just as \P does. An empty paragraph gives an
// empty string, which keeps the lines after it at their right distance in read_mtext.
std::vector<std::string> mtext_lines(std::string_view text)
{
    std::vector<std::string> lines;
    for (const Mtext_paragraph& paragraph : parse_mtext(text, Mtext_format{}).paragraphs) {
        std::string line;
        for (const Mtext_piece& piece : paragraph.pieces) {
            line += piece.text;
            // The parts are joined by '/' whichever separator was given: \S1^2; shows as "1/2".
            if (piece.kind == Mtext_piece::Kind::stack) {
                line += '/';
                line += piece.below;
            }
        }
        std::string shown;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (const long code = unicode_escape(line, i); code >= 0) {
                // A line end given as an escape ends the line as \P does;
                // other control characters would break the saved text.
                if (code == '\n') {
                    lines.push_back(std::move(shown));
                    // A moved-from string has unspecified contents, so it is cleared before it is
                    // filled again.
                    shown.clear();
                } else if (code >= 0x20) {
                    append_utf8(shown, static_cast<char32_t>(code));
                }
                // Together with the loop's ++i this passes the seven bytes of the escape.
                i += 6;
            } else {
                shown += line[i];
            }
        }
        lines.push_back(std::move(shown));
    }
    return lines;
}
