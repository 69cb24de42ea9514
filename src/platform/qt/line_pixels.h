#pragma once

#include "platform/canvas.h"

#include <QImage>
#include <QLineF>
#include <QRect>

#include <cstdint>

// Writes the pixels of lines straight into a 32-bit image, for pictures of
// many short lines: QPainter's set-up per line and per point costs several
// times the few pixels each covers. Only for opaque colours painted over;
// the canvas keeps QPainter for everything else.
class Line_pixels {
public:
    // `image` must be RGB32 or (premultiplied) ARGB32; `clip` is the part
    // that may change, in the image's pixels.
    Line_pixels(QImage& image, const QRect& clip);

    // True for the images this can write to.
    static bool writes_to(const QImage& image);

    // --- Thin lines, pixel for pixel as QPainter's 1-pixel cosmetic pen
    // draws them without anti-aliasing.
    // True when the line lies wholly inside the clip, away from its edges:
    // QPainter cuts a line reaching out of it, which moves its pixels.
    bool holds(const QLineF& line) const;
    // A line that holds() accepts.
    void thin_line(const QLineF& line, std::uint32_t argb);

    // --- Quick wide lines.
    // A band of thin lines side by side across the segment's main axis
    // (three, or four where it runs more than about 30 degrees off that
    // axis), from `from` up to but not including `to`.
    void wide_segment(Screen_point from, Screen_point to, std::uint32_t argb);
    // The 3 x 3 pixels around p.
    void round_end(Screen_point p, std::uint32_t argb);

private:
    void put(long long x, long long y, std::uint32_t argb)
    {
        if (x >= left_ && x <= right_ && y >= top_ && y <= bottom_)
            reinterpret_cast<std::uint32_t*>(bits_ + y * stride_)[x] = argb;
    }

    uchar* bits_;
    long long stride_;
    long long left_, top_, right_, bottom_;
};
