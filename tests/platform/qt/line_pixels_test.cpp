// Thin lines written straight into an image (the level-of-detail paint) are
// the very pixels QPainter draws, and QPainter still draws what it cuts.

#include "platform/qt/painter_canvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace {

QImage painted(bool written, const QRect& clip, const std::function<void(Canvas&)>& draw)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!clip.isNull())
        painter.setClipRect(clip);
    PainterCanvas canvas(painter);
    canvas.set_level_of_detail(written);
    canvas.set_pen_colour(0x2080C0);
    draw(canvas);
    return image;
}

int pixels_apart(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

} // namespace

TEST(Line_pixels, Thin_lines_are_the_pixels_QPainter_draws)
{
    // Lines every way, short and long, some reaching out of the picture or
    // the band, as lines, segments and polylines.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(-40, 340);
    std::uniform_int_distribution<int> y(-40, 240);
    std::uniform_int_distribution<int> step(-30, 30);
    std::vector<Screen_point> path;
    std::vector<Screen_point> ends;
    for (int i = 0; i < 400; ++i) {
        ends.push_back({x(random), y(random)});
        ends.push_back({ends.back().X + step(random) * (i % 3 + 1), ends.back().Y + step(random)});
    }
    for (int i = 0; i < 60; ++i)
        path.push_back({x(random), y(random)});
    const auto draw = [&](Canvas& c) {
        for (std::size_t i = 0; i + 1 < 100; i += 2) {
            c.move_to(ends[i]);
            c.line_to(ends[i + 1]);
        }
        c.segments(ends.data() + 100, static_cast<int>(ends.size() - 100) / 2);
        c.polyline(path.data(), static_cast<int>(path.size()));
    };
    for (const QRect clip : {QRect(), QRect(0, 50, 300, 60)}) {
        SCOPED_TRACE(clip.isNull() ? "whole picture" : "band");
        const QImage by_painter = painted(false, clip, draw);
        const QImage written = painted(true, clip, draw);
        EXPECT_EQ(pixels_apart(by_painter, written), 0);
    }
}
