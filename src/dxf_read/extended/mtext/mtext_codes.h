#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The character format an MTEXT's inline codes set. `{` saves it and `}`
// brings it back, so a group's codes end with the group.
struct Mtext_format {
    double height = 1;             // \H: cap height in drawing units (x: relative)
    double width_factor = 1;       // \W
    double oblique_degrees = 0;    // \Q
    double tracking = 1;           // \T: letter spacing factor
    std::int32_t colour = -1;      // \C: colour number; -1 the text's own
    std::int32_t true_colour = -1; // \c: 0x00RRGGBB; -1 none
    int font = -1;                 // \f, \F: index into Mtext_content::fonts; -1 the style's
    bool underline = false;        // \L ... \l
    bool overline = false;         // \O ... \o
    bool strike = false;           // \K ... \k
    int vertical = 0;              // \A: 0 bottom (baseline), 1 middle, 2 top
    friend bool operator==(const Mtext_format&, const Mtext_format&) = default;
};

// One piece of a paragraph: a word, the spaces between words, a tab, or a
// stacked fraction (\S above^below; with '^', '/' or '#'). Texts keep the
// file's bytes with \U+, \M+, %% and caret codes in them, for the display
// rule of single-line texts to show.
struct Mtext_piece {
    enum class Kind { word, space, tab, stack };
    Kind kind = Kind::word;
    std::string text;        // the word; a stack's upper part
    std::string below;       // a stack's lower part
    char stacking = 0;       // '^' no line, '/' a line, '#' a slanted line
    bool hard_space = false; // \~: a space no line breaks at
    Mtext_format format;
};

// Paragraph format (\p): indents in cap heights of the text's height, the
// alignment ('l', 'r', 'c', 'j', 'd'; 0 the attachment's), tab stops.
struct Mtext_paragraph_format {
    double first_indent = 0;  // \pi: of the first line, from the left indent
    double left = 0;          // \pl
    double right = 0;         // \pr
    char align = 0;           // \pq
    std::vector<double> tabs; // \pt
};

struct Mtext_paragraph {
    std::vector<Mtext_piece> pieces;
    Mtext_paragraph_format format;
    bool new_column = false; // began with \N
    double empty_height = 1; // the height in force, for a paragraph without pieces
};

struct Mtext_content {
    std::vector<Mtext_paragraph> paragraphs;
    std::vector<std::string> fonts; // font names the pieces refer to
};

// Reads an MTEXT's text with its inline codes, starting from `initial`.
// \P (and a line feed) ends a paragraph, \N a column. An unknown code, or
// one without its value, shows as written; a value without its ';' ends at
// the first character that cannot belong to it.
//
// Font names: \f family|b1|i1 gives "family.ttf" with "|b1" / "|i1" kept for
// bold and italic; \F names a font file as a text style does.
Mtext_content parse_mtext(std::string_view text, const Mtext_format& initial);

// The paragraphs as plain lines: \N ends a line too, a stack shows as a/b.
std::vector<std::string> mtext_lines(std::string_view text);
