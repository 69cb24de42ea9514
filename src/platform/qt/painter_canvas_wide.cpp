#include "platform/canvas_shapes.h"
#include "platform/qt/painter_canvas.h"

#include <QPainter>

#include <cstdlib>

// A 3-pixel pen drawn as three thin lines side by side, offset across each
// segment's main axis, with the 3 x 3 pixels a round end covers at every
// point: the pixels a round-capped, round-joined stroke gives, give or
// take a corner pixel, without building and filling an outline per shape.

namespace {

constexpr int quick_width = 3;

// The offsets of a thin line's copies across a segment's main axis.
constexpr int across[] = {-1, 0, 1};

} // namespace

bool PainterCanvas::draws_quick_wide() const
{
    return quick_wide_lines_ && effective_pen_width(pen_width_) == quick_width && dashes_.isEmpty();
}

void PainterCanvas::forget_painter_pen()
{
    // No colour has bits above the blue byte, and no pen is 0 pixels wide.
    painter_pen_colour_ = 0xFF000000;
    painter_pen_width_ = 0;
}

void PainterCanvas::quick_wide_path(const Screen_point* points, int count, bool closed)
{
    use_pen(pen_colour_, 1);
    segments_.clear();
    ends_.clear();
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const Screen_point a = points[i];
        const Screen_point b = points[(i + 1) % count];
        if (a == b)
            continue;
        const bool along_x =
            std::llabs(static_cast<long long>(b.X) - a.X) >= std::llabs(static_cast<long long>(b.Y) - a.Y);
        for (const int offset : across) {
            const double dx = along_x ? 0 : offset;
            const double dy = along_x ? offset : 0;
            segments_.emplace_back(a.X + 0.5 + dx, a.Y + 0.5 + dy, b.X + 0.5 + dx, b.Y + 0.5 + dy);
        }
    }
    for (int i = 0; i < count; ++i)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                ends_.emplace_back(points[i].X + dx, points[i].Y + dy);
    painter_.drawLines(segments_.data(), static_cast<int>(segments_.size()));
    painter_.drawPoints(ends_.data(), static_cast<int>(ends_.size()));
}

void PainterCanvas::quick_wide_ellipse(const QRectF& rect, const int* arc16)
{
    use_pen(pen_colour_, 1);
    // The plus of five pixels moved along the thin curve.
    for (const QPointF shift :
         {QPointF(0, 0), QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
        if (arc16 != nullptr)
            painter_.drawArc(rect.translated(shift), arc16[0], arc16[1]);
        else
            painter_.drawEllipse(rect.translated(shift));
    }
}
