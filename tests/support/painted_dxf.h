#pragma once

#include "view/painting/paint_drawing.h"

#include <QImage>

#include <string>

// A drawing of pairs (see dxf_text.h) read by the extended reading, given a
// layer "A", and painted on a white square of `size` pixels as the main
// window paints: world (0, 0) at pixel (20, size - 20), `scale` pixels to
// a unit, y upwards. `blocks` is the BLOCKS section's body, when there is one.
std::string drawing_on_layer_a(const std::string& entities, const std::string& blocks = "");
QImage painted_dxf(const std::string& entities, int size = 240, double scale = 10,
                   const std::string& blocks = "", const Paint_options& options = {});
