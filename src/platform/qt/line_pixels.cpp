#include "platform/qt/line_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

Line_pixels::Line_pixels(QImage& image, const QRect& clip)
    : bits_(image.bits()), stride_(image.bytesPerLine())
{
    const QRect kept = clip & image.rect();
    left_ = kept.left();
    top_ = kept.top();
    right_ = kept.right();
    bottom_ = kept.bottom();
}

bool Line_pixels::writes_to(const QImage& image)
{
    const QImage::Format format = image.format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

bool Line_pixels::holds(const QLineF& line) const
{
    // A margin of two pixels keeps the line clear of QPainter's cut.
    const auto within = [](double v, long long low, long long high) {
        return v >= static_cast<double>(low + 2) && v <= static_cast<double>(high - 2);
    };
    return within(line.x1(), left_, right_) && within(line.x2(), left_, right_) &&
           within(line.y1(), top_, bottom_) && within(line.y2(), top_, bottom_);
}

void Line_pixels::thin_line(const QLineF& line, std::uint32_t argb)
{
    // QPainter's rule: the ends in 1/64 pixel; along the main axis, the
    // pixels from the rounded lower end up to before the rounded higher one;
    // across it, the line's place in 1/65536 pixel, half a pixel on where
    // the line rises, rounded down.
    long long x1 = static_cast<long long>(line.x1() * 64.0);
    long long y1 = static_cast<long long>(line.y1() * 64.0);
    long long x2 = static_cast<long long>(line.x2() * 64.0);
    long long y2 = static_cast<long long>(line.y2() * 64.0);
    const bool along_x = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    if (!along_x) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 == x2)
        return;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const long long step = (y2 - y1) * 65536 / (x2 - x1);
    const long long first = (x1 + 32) >> 6;
    const long long end = (x2 + 32) >> 6;
    const long long half = step > 0 ? 32 : 0;
    long long across = y1 * 1024 + ((first * 64 + half - x1) * step >> 6);
    for (long long along = first; along < end; ++along, across += step) {
        if (along_x)
            put(along, across >> 16, argb);
        else
            put(across >> 16, along, argb);
    }
}

void Line_pixels::wide_segment(Screen_point from, Screen_point to, std::uint32_t argb)
{
    const long long dx = static_cast<long long>(to.X) - from.X;
    const long long dy = static_cast<long long>(to.Y) - from.Y;
    if (dx == 0 && dy == 0)
        return;
    const bool along_x = std::llabs(dx) >= std::llabs(dy);
    const long long main_from = along_x ? from.X : from.Y;
    const long long main_step = along_x ? dx : dy;
    const double minor_from = along_x ? from.Y : from.X;
    const double slope = static_cast<double>(along_x ? dy : dx) / static_cast<double>(main_step);
    // Only the part of the run over the clip: a segment may reach far off it.
    const long long low = along_x ? left_ : top_;
    const long long high = along_x ? right_ : bottom_;
    const int step = main_step > 0 ? 1 : -1;
    const long long last = main_from + main_step - step;
    const long long first_kept = step > 0 ? std::max(main_from, low) : std::min(main_from, high);
    const long long last_kept = step > 0 ? std::min(last, high) : std::max(last, low);
    if ((last_kept - first_kept) * step < 0)
        return;
    // Three pixels across the main axis are a pen 3 pixels wide only along
    // it; from about 30 degrees off it, four come closer.
    const bool four_across = slope * slope >= 0.36;
    for (long long m = first_kept;; m += step) {
        // The line's place across, at the middle of the pixel along it.
        const double centre = minor_from + (static_cast<double>(m - main_from) + 0.5) * slope;
        const auto minor = static_cast<long long>(std::floor(centre));
        long long low_across = minor - 1;
        long long high_across = minor + 1;
        // The fourth on the side the line lies nearer.
        if (four_across && centre - static_cast<double>(minor) >= 0.5)
            ++high_across;
        else if (four_across)
            --low_across;
        for (long long across = low_across; across <= high_across; ++across) {
            if (along_x)
                put(m, across, argb);
            else
                put(across, m, argb);
        }
        if (m == last_kept)
            break;
    }
}

void Line_pixels::round_end(Screen_point p, std::uint32_t argb)
{
    for (long long y = p.Y - 1LL; y <= p.Y + 1LL; ++y)
        for (long long x = p.X - 1LL; x <= p.X + 1LL; ++x)
            put(x, y, argb);
}
