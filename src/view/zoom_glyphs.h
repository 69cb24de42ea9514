#pragma once

#include <QPixmap>

// The 20 x 20 pictures of the zoom buttons, drawn here rather than loaded.
QPixmap zoom_in_glyph();    // a magnifying glass with a plus sign
QPixmap zoom_out_glyph();   // the same glass with a minus sign
QPixmap zoom_reset_glyph(); // a framed, hatched rectangle

constexpr int zoom_glyph_size = 20;
