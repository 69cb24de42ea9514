#pragma once

#include <QImage>

#include <string>

// A drawing of pairs (see dxf_text.h) read by the extended reading, given a
// layer "A", and painted on a white square of `size` pixels as the main
// window paints: world (0, 0) at pixel (20, size - 20), `scale` pixels to
// a unit, y upwards.
std::string drawing_on_layer_a(const std::string& entities);
QImage painted_dxf(const std::string& entities, int size = 240, double scale = 10);
