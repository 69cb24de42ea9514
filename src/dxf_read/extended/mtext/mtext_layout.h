#pragma once

#include "dxf_read/extended/mtext/mtext_codes.h"

#include <string>
#include <vector>

// Columns of an MTEXT: count, width and gutter, and the height of each
// column (or one height for all); 0 where not given.
struct Mtext_columns {
    int count = 0;
    double width = 0;
    double gutter = 0;
    double height = 0;           // every column's, when heights is empty
    std::vector<double> heights; // column by column
};

struct Mtext_settings {
    double height = 1;          // the text's cap height
    double reference_width = 0; // 41: wrap width; 0 no wrap
    double spacing_factor = 1;  // 44
    int attachment = 1;         // 71: 1..9
    std::string style_font;     // the text style's font
    std::string code_page;      // of the text's bytes
    Mtext_columns columns;
};

// A piece of one line in one format: becomes one text. Coordinates are in
// drawing units along and up the MTEXT's direction from its insertion point.
struct Mtext_run {
    std::string text; // the bytes with %%u, %%o, %%k in front for the lines drawn
    Mtext_format format;
    std::string font;
    double x = 0; // baseline start
    double y = 0;
    double advance = 0; // in drawing units, the width factor included
    int column = 0;
};

// A line drawn with the text: the bar of a stacked fraction.
struct Mtext_bar {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int run = 0; // the run (the lower part) it belongs to
};

// A column's box, what its background covers.
struct Mtext_box {
    double left = 0, bottom = 0, right = 0, top = 0;
};

struct Mtext_layout {
    std::vector<Mtext_run> runs;
    std::vector<Mtext_bar> bars;
    std::vector<Mtext_box> columns;
};

// Breaks the paragraphs into lines at the reference (or column) width,
// fills the columns, and places every run by the attachment point.
Mtext_layout lay_out_mtext(const Mtext_content& content, const Mtext_settings& settings);
