// Pictures painted on worker threads: the preview a view change shows at
// once, the exact picture that replaces it, and paints no longer wanted.
#include "platform/qt/painter_canvas.h"
#include "view/frame_painter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

const QSize area_size(320, 200);
const QColor background(Qt::white);

Zoom_view fitted()
{
    Zoom_view view;
    view.fit_to_extents({area_size.width(), area_size.height()}, 10, 10, 0, 100, 0, 60);
    return view;
}

// A filled box, a text and lines across the whole drawing, in world units:
// lines that cross every tile's edge.
Frame_painter::Paint_job drawing_job(const view_state& view, Screen_colour colour = 0x0000FF)
{
    return [view, colour](Canvas& canvas) {
        const auto map = [&view](double x, double y) { return world_to_screen(view, x, y); };
        canvas.set_pen_colour(colour);
        canvas.set_brush(Brush_style::solid, colour);
        const Screen_point box[] = {map(10, 10), map(30, 10), map(30, 25), map(10, 25)};
        canvas.polygon(box, 4);
        for (int i = 0; i <= 10; ++i) {
            canvas.move_to(map(0, i * 6));
            canvas.line_to(map(100, 60 - i * 6));
        }
        canvas.set_font_height(12);
        canvas.set_font_colour(colour);
        canvas.text_out(map(50, 50), "Tiles");
    };
}

// Where two pictures differ, for the failure message.
std::string differences(const QImage& a, const QImage& b)
{
    std::string text;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ < 10)
                text += std::to_string(x) + "," + std::to_string(y) + " ";
    return std::to_string(count) + " pixels differ: " + text;
}

// The same drawing painted in one go on the GUI thread.
QImage painted_at_once(const view_state& view)
{
    QImage image(area_size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    drawing_job(view)(canvas);
    return image;
}

TEST(Frame_painter, a_preview_shows_at_once_and_the_exact_picture_replaces_it)
{
    int new_pictures = 0;
    Frame_painter frames([&] { ++new_pictures; });
    Zoom_view view = fitted();
    frames.request(view.view(), area_size, background, drawing_job(view.view()), true);
    frames.settle();
    ASSERT_TRUE(frames.shown_is_exact());
    EXPECT_EQ(frames.shown(), painted_at_once(view.view()))
        << "tiles put together as one paint; " << differences(frames.shown(), painted_at_once(view.view()));

    view.zoom_about({100, 80}, 0.8);
    frames.request(view.view(), area_size, background, drawing_job(view.view()), false);
    EXPECT_FALSE(frames.shown_is_exact());
    EXPECT_NE(frames.shown(), painted_at_once(view.view())) << "the scaled preview";
    EXPECT_EQ(frames.shown().size(), area_size);
    const int before = new_pictures;
    frames.settle();
    EXPECT_TRUE(frames.shown_is_exact());
    EXPECT_EQ(frames.shown(), painted_at_once(view.view()));
    EXPECT_EQ(new_pictures, before + 1);

    // A pan paints only what came into sight, and the result is the whole
    // picture of the new view.
    std::mutex lock;
    std::vector<Pixel_area> painted_areas;
    view.pan_by_pixels(-7, 3);
    const Frame_painter::Paint_job inner = drawing_job(view.view());
    frames.request(
        view.view(), area_size, background,
        [&](Canvas& canvas) {
            {
                const std::lock_guard<std::mutex> hold(lock);
                painted_areas.push_back(*canvas.visible_area());
            }
            inner(canvas);
        },
        false);
    frames.settle();
    // The kept part of the picture is the old one moved; Qt steps a line that
    // leaves the image from where it is cut, so a kept line may step a pixel
    // aside from the line painted anew: every pixel shown is the same as in
    // one paint of the new view, or has that paint's colour beside it.
    const QImage at_once = painted_at_once(view.view());
    const QImage& panned = frames.shown();
    const auto colour_near = [](const QImage& image, int x, int y, QRgb colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.rect().contains(x + dx, y + dy) && image.pixel(x + dx, y + dy) == colour)
                    return true;
        return false;
    };
    for (int y = 0; y < at_once.height(); ++y)
        for (int x = 0; x < at_once.width(); ++x)
            if (panned.pixel(x, y) != at_once.pixel(x, y)) {
                ASSERT_TRUE(colour_near(at_once, x, y, panned.pixel(x, y))) << x << "," << y;
            }
    long long painted_pixels = 0;
    for (const Pixel_area& area : painted_areas) {
        painted_pixels += (area.right - area.left + 1) * (area.bottom - area.top + 1);
        EXPECT_TRUE(area.left >= area_size.width() - 7 || area.top < 3) << "inside the strips that came in";
    }
    EXPECT_EQ(painted_pixels, 7LL * (area_size.height() - 3) + 3LL * area_size.width());
}

TEST(Frame_painter, a_paint_no_longer_wanted_stops_and_never_shows)
{
    std::vector<QImage> shown_pictures;
    Frame_painter* frames_seen = nullptr;
    Frame_painter frames([&] { shown_pictures.push_back(frames_seen->shown()); });
    frames_seen = &frames;
    const Zoom_view first = fitted();
    std::atomic<int> started{0};
    std::atomic<int> stopped{0};
    // Paints red, but only once it is told to stop (or after a long wait).
    const Frame_painter::Paint_job slow_red = [&](Canvas& canvas) {
        ++started;
        QElapsedTimer waiting;
        waiting.start();
        while (!canvas.paint_abandoned() && waiting.elapsed() < 5000)
            QThread::msleep(1);
        if (canvas.paint_abandoned())
            ++stopped;
        drawing_job(first.view(), 0x0000FF)(canvas);
    };
    frames.request(first.view(), area_size, background, slow_red, true);
    while (started == 0)
        QThread::msleep(1);
    Zoom_view second = first;
    second.zoom_by(0.5);
    frames.request(second.view(), area_size, background, drawing_job(second.view(), 0x00FF00), true);
    frames.settle();
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_GT(stopped, 0);
    ASSERT_EQ(shown_pictures.size(), 1U);
    const QColor red(255, 0, 0);
    for (const QImage& picture : shown_pictures)
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ASSERT_NE(picture.pixelColor(x, y), red) << x << "," << y;

    // abandon() stops a paint under way and returns once no worker paints.
    frames.request(first.view(), area_size, background, slow_red, true);
    QElapsedTimer clock;
    clock.start();
    frames.abandon();
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_FALSE(frames.shown_is_exact() && frames.shown().pixelColor(0, 0) == red);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown_pictures.size(), 1U);
}

} // namespace

namespace {

// A job that counts its calls and paints the drawing in `colour`.
Frame_painter::Paint_job counted_job(const view_state& view, std::atomic<int>& calls, Screen_colour colour)
{
    return [view, colour, &calls](Canvas& canvas) {
        ++calls;
        drawing_job(view, colour)(canvas);
    };
}

bool holds_colour(const QImage& picture, const QColor& colour)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST(Frame_painter, a_view_that_comes_back_shows_its_kept_picture_at_once)
{
    Frame_painter frames(nullptr);
    std::atomic<int> calls{0};
    const Zoom_view fit = fitted();
    frames.request(fit.view(), area_size, background, counted_job(fit.view(), calls, 0x0000FF), true);
    frames.settle();
    Zoom_view closer = fit;
    closer.zoom_about({100, 80}, 0.5);
    frames.request(closer.view(), area_size, background, counted_job(closer.view(), calls, 0x0000FF), false);
    frames.settle();

    const int before = calls;
    frames.request(fit.view(), area_size, background, counted_job(fit.view(), calls, 0x0000FF), false);
    EXPECT_TRUE(frames.shown_is_exact());
    EXPECT_EQ(calls, before) << "nothing painted";
    EXPECT_EQ(frames.shown(), painted_at_once(fit.view()));
}

TEST(Frame_painter, a_change_of_content_leaves_no_old_picture_to_move)
{
    // The content changes (red to green) and, before its paint is done, the
    // view is panned: the old red picture must not be moved into the new one.
    Frame_painter frames(nullptr);
    std::atomic<int> calls{0};
    Zoom_view view = fitted();
    frames.request(view.view(), area_size, background, counted_job(view.view(), calls, 0x0000FF), true);
    frames.settle();
    frames.request(view.view(), area_size, background, counted_job(view.view(), calls, 0x00FF00), true);
    view.pan_by_pixels(-7, 3);
    frames.request(view.view(), area_size, background, counted_job(view.view(), calls, 0x00FF00), false);
    frames.settle();
    EXPECT_FALSE(holds_colour(frames.shown(), QColor(255, 0, 0)));
    EXPECT_TRUE(holds_colour(frames.shown(), QColor(0, 255, 0)));

    // Nor does a view kept from before the change come back.
    view.pan_by_pixels(7, -3);
    frames.request(view.view(), area_size, background, counted_job(view.view(), calls, 0x00FF00), false);
    frames.settle();
    EXPECT_FALSE(holds_colour(frames.shown(), QColor(255, 0, 0)));
}

} // namespace
