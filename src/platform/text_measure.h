#pragma once

#include <string_view>

// How wide a text is in a text style's font. Layout (alignment, fitting,
// extents) needs real advance widths, which only the platform's fonts know;
// the program installs a measure that asks them. Without one, a plain
// estimate from the number of characters serves.
//
// Widths are in cap heights: a text drawn with capital letters one unit high
// advances this far, before any width factor.
class Text_measure {
public:
    virtual ~Text_measure() = default;
    // font_name is the style's font (a TrueType file or family name, or a
    // shape font name); utf8 is the text as shown.
    virtual double advance(std::string_view font_name, std::string_view utf8) = 0;
};

// Installs the measure text_advance asks (nullptr: the estimate). Not owned.
void install_text_measure(Text_measure* measure);

double text_advance(std::string_view font_name, std::string_view utf8);

// The estimate used without an installed measure.
double estimated_text_advance(std::string_view font_name, std::string_view utf8);

// True for names of TrueType or OpenType fonts (by their file extension or a
// family name with a space); every other name is taken for a shape font.
// A name may end in "|b1" and "|i1" (bold, italic), as MTEXT gives them.
bool is_truetype_font_name(std::string_view font_name);
