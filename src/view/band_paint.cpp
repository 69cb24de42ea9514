/*
 * Splits a picture into horizontal strips, paints them on several threads and puts them together
 * on the calling thread. A shared counter hands out the strips.
 */
#include "view/band_paint.h"

#include "platform/qt/painter_canvas.h"

#include <QPainter>
#include <QRect>

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Bands per thread: more than one, so a thread whose band was quick to
// paint takes another instead of waiting.
constexpr int bands_per_thread = 2;

} // namespace

void run_in_parallel(int threads, std::size_t count, const std::function<void(std::size_t)>& task)
{
    std::atomic<std::size_t> next{0};
    std::mutex failure_mutex;
    std::exception_ptr failure;
    const auto work = [&] {
        // The atomic increment gives each index to exactly one thread. A failed task does not stop
        // the others; the remaining ones still run.
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                task(i);
            } catch (...) {
                const std::lock_guard lock(failure_mutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads && static_cast<std::size_t>(t) < count; ++t)
        helpers.emplace_back(work);
    work();
    // The helpers use local variables of this function, so they must all end before it returns or
    // throws.
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

void paint_in_bands(QImage& image, const std::function<void(Canvas&)>& paint, int threads)
{
    const int count = std::max(1, std::min(threads * bands_per_thread, image.height()));
    std::vector<QRect> bands;
    for (int i = 0; i < count; ++i) {
        // Each band ends where the next begins, so rounding leaves no gap: height 10 in four bands
        // gives edges 0, 2, 5, 7 and 10.
        const int top = image.height() * i / count;
        const int bottom = image.height() * (i + 1) / count;
        bands.emplace_back(0, top, image.width(), bottom - top);
    }
    std::vector<QImage> painted(bands.size());
    run_in_parallel(threads, bands.size(), [&](std::size_t i) {
        QImage band = image.copy();
        {
            // The inner block ends the painter before its image is moved away.
            QPainter painter(&band);
            painter.setClipRect(bands[i]);
            PainterCanvas canvas(painter);
            paint(canvas);
        }
        painted[i] = std::move(band);
    });
    QPainter painter(&image);
    // The bands already contain the background, so they replace the pixels; blending would apply
    // translucent parts twice.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (std::size_t i = 0; i < bands.size(); ++i)
        painter.drawImage(bands[i].topLeft(), painted[i], bands[i]);
}
