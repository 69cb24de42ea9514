// Pens 3 pixels wide drawn the quick way cover about the pixels a stroked
// pen covers: none of either lies more than a pixel from the other's, whether
// QPainter draws them or their pixels are written into the image.

#include "platform/qt/painter_canvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Drawn on a 32-bit image the quick wide lines' pixels are written directly;
// on other formats QPainter draws them.
QImage drawn(bool quick, const std::function<void(Canvas&)>& draw,
             QImage::Format format = QImage::Format_RGB32, const QRect& clip = QRect())
{
    QImage image(120, 100, format);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!clip.isNull())
        painter.setClipRect(clip);
    PainterCanvas canvas(painter);
    canvas.set_quick_wide_lines(quick);
    canvas.set_pen_width(3);
    canvas.set_pen_colour(0x000000);
    draw(canvas);
    return image;
}

bool inked(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
}

// Inked pixels of `a` with no inked pixel of `b` within one pixel.
int strays(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!inked(a, x, y))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = inked(b, x + dx, y + dy);
            count += near ? 0 : 1;
        }
    return count;
}

int ink(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += inked(image, x, y) ? 1 : 0;
    return count;
}

} // namespace

TEST(Quick_wide_lines, Cover_the_pixels_of_the_stroked_pen)
{
    const Screen_point zigzag[] = {{10, 80}, {40, 20}, {70, 75}, {110, 30}};
    const Screen_point square[] = {{20, 20}, {90, 25}, {85, 85}, {25, 80}};
    // Short segments turning a little at each point, as curves come: most
    // corners are run through without a round end.
    std::vector<Screen_point> round;
    for (int i = 0; i < 36; ++i)
        round.push_back({static_cast<std::int32_t>(std::lround(60 + 40 * std::cos(i * 0.1745))),
                         static_cast<std::int32_t>(std::lround(50 + 35 * std::sin(i * 0.1745)))});
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    const Case cases[] = {
        {"steep line",
         [](Canvas& c) {
             c.move_to({30, 5});
             c.line_to({50, 95});
         }},
        {"flat line",
         [](Canvas& c) {
             c.move_to({5, 40});
             c.line_to({115, 55});
         }},
        {"polyline", [&](Canvas& c) { c.polyline(zigzag, 4); }},
        {"polygon", [&](Canvas& c) { c.polygon(square, 4); }},
        {"many-sided polygon", [&](Canvas& c) { c.polygon(round.data(), static_cast<int>(round.size())); }},
        {"curved polyline", [&](Canvas& c) { c.polyline(round.data(), 20); }},
        {"circle",
         [](Canvas& c) {
             c.ellipse({20, 10}, {100, 90});
         }},
        {"arc",
         [](Canvas& c) {
             c.arc({20, 10}, {100, 90}, {100, 50}, {60, 10});
         }},
    };
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + std::string(format == QImage::Format_RGB32 ? ", written" : ", painted"));
            const QImage stroked = drawn(false, c.draw, format);
            const QImage quick = drawn(true, c.draw, format);
            EXPECT_GT(ink(stroked), 100);
            EXPECT_EQ(strays(quick, stroked), 0);
            EXPECT_EQ(strays(stroked, quick), 0);
            EXPECT_NEAR(ink(quick), ink(stroked), 0.2 * ink(stroked));
        }
}

TEST(Quick_wide_lines, Written_pixels_stay_in_the_painters_clip)
{
    // A line from far off the image to far off the other side, and a
    // polyline through a corner, painted in a band as the views paint.
    const QRect band(0, 30, 120, 40);
    const auto draw = [](Canvas& c) {
        c.move_to({-2000000000, 40});
        c.line_to({2000000000, 60});
        const Screen_point corner[] = {{10, 90}, {60, 20}, {110, 90}};
        c.polyline(corner, 3);
    };
    const QImage written = drawn(true, draw, QImage::Format_RGB32, band);
    const QImage painted = drawn(true, draw, QImage::Format_RGB888, band);
    int outside = 0;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            outside += !band.contains(x, y) && inked(written, x, y) ? 1 : 0;
    EXPECT_EQ(outside, 0);
    EXPECT_GT(ink(written), 3 * 120);
    EXPECT_EQ(strays(written, painted), 0);
    EXPECT_EQ(strays(painted, written), 0);
}

TEST(Quick_wide_lines, Reach_the_ends_of_the_coordinates)
{
    // From one corner of the coordinates' range to the other, through the
    // image: the pixels beside the line lie beyond the range at its ends.
    constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        SCOPED_TRACE(format == QImage::Format_RGB32 ? "written" : "painted");
        const QImage image = drawn(
            true,
            [](Canvas& c) {
                const Screen_point corners[] = {{low, low}, {high, high}};
                c.polyline(corners, 2);
            },
            format);
        EXPECT_TRUE(inked(image, 50, 50));
        EXPECT_FALSE(inked(image, 90, 10));
    }
}
