#include "platform/canvas_shapes.h"
#include "platform/qt/painter_canvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// A 3-pixel pen drawn as three thin lines side by side, offset across each
// segment's main axis, with the 3 x 3 pixels a round end covers at each end
// of the path and at each corner (a turn to another main axis, or back, or
// by more than 45 degrees): the pixels a round-capped, round-joined stroke
// gives, give or take a corner pixel, without building and filling an
// outline per shape. On a plain image the pixels are written directly
// (line_pixels.h).

namespace {

constexpr int quick_width = 3;

// The offsets of a thin line's copies across a segment's main axis.
constexpr int across[] = {-1, 0, 1};

// A segment's step and which way its thin lines run: along x or y,
// forwards or backwards.
struct Heading {
    double dx = 0;
    double dy = 0;
    bool along_x = true;
    bool forwards = true;
};

Heading heading(Screen_point a, Screen_point b)
{
    const double dx = static_cast<double>(b.X) - a.X;
    const double dy = static_cast<double>(b.Y) - a.Y;
    const bool along_x = std::abs(dx) >= std::abs(dy);
    return {dx, dy, along_x, (along_x ? dx : dy) >= 0};
}

// True where one segment goes on from another without a corner the lines
// side by side leave open: the same main axis and way, turning by less than
// 45 degrees.
bool runs_on(const Heading& from, const Heading& to)
{
    if (from.along_x != to.along_x || from.forwards != to.forwards)
        return false;
    const double dot = from.dx * to.dx + from.dy * to.dy;
    return dot > 0 &&
           2 * dot * dot > (from.dx * from.dx + from.dy * from.dy) * (to.dx * to.dx + to.dy * to.dy);
}

// p moved by a pixel or so, kept within the coordinates' range (a shape may
// reach far off the view).
Screen_point moved(Screen_point p, int dx, int dy)
{
    const auto within = [](long long v) {
        return static_cast<std::int32_t>(std::clamp<long long>(v, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
    };
    return {within(static_cast<long long>(p.X) + dx), within(static_cast<long long>(p.Y) + dy)};
}

// Walks a quick wide path: each segment drawn (repeated points left out),
// and each point that gets a round end.
template <class Segment, class Round_end>
void walk_wide_path(const Screen_point* points, int count, bool closed, Segment segment, Round_end round_end)
{
    // Where the last drawn segment went, to tell a corner from a straight run.
    bool any = false;
    Heading last;
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const Screen_point a = points[i];
        const Screen_point b = points[(i + 1) % count];
        if (a == b)
            continue;
        const Heading way = heading(a, b);
        if (!any || !runs_on(last, way))
            round_end(a);
        any = true;
        last = way;
        segment(a, b);
    }
    // The path's last point, or a lone point's dot; a closed path ends where
    // it began, which its first segment rounded.
    if (!closed || !any)
        round_end(points[count - 1]);
}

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
    if (writes_line_pixels()) {
        const std::uint32_t argb = pen_argb();
        Line_pixels& pixels = *line_pixels_;
        walk_wide_path(
            points, count, closed, [&](Screen_point a, Screen_point b) { pixels.wide_segment(a, b, argb); },
            [&](Screen_point p) { pixels.round_end(p, argb); });
        return;
    }
    use_pen(pen_colour_, 1);
    segments_.clear();
    ends_.clear();
    walk_wide_path(
        points, count, closed,
        [this](Screen_point a, Screen_point b) {
            // Each from its first pixel to before its last, which the next
            // segment or a round end paints.
            const bool along_x = heading(a, b).along_x;
            for (const int offset : across) {
                const int dx = along_x ? 0 : offset;
                const int dy = along_x ? offset : 0;
                segments_.push_back(one_pixel_segment(moved(a, dx, dy), moved(b, dx, dy)));
            }
        },
        [this](Screen_point p) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const Screen_point end = moved(p, dx, dy);
                    ends_.emplace_back(end.X, end.Y);
                }
        });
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
