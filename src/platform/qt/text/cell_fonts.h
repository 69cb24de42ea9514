#pragma once

#include "platform/canvas.h"

#include <QFont>

#include <array>
#include <unordered_map>

// A font made for a canvas font height, with the metrics that place its cell.
struct Cell_font {
    QFont font;
    int ascent = 0;      // from the cell's top to the baseline
    int cell_height = 0; // ascent plus descent
};

// The fonts the canvases draw text with, made once per face and height.
// A positive height is the cell height (ascent plus descent) in pixels; a
// negative one is the em size. The cell per em is measured from the face.
class Cell_fonts {
public:
    // The reference stays valid until the next call.
    const Cell_font& font(Font_face face, int height);

private:
    Cell_font make_font(Font_face face, int height);

    std::unordered_map<long long, Cell_font> fonts_;
    std::array<double, 2> cell_per_em_{}; // measured cell height per em pixel, by face
};
