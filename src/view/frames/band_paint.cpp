/*
 * Cuts the image into bands, has run_in_parallel paint each into a copy of its own, then copies
 * the bands back on the calling thread, so no two threads draw on the same image.
 */
#include "view/frames/band_paint.h"

#include "platform/qt/painter_canvas.h"
#include "view/frames/parallel_tasks.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <vector>

namespace {

// Bands per thread: more than one, so a thread whose band was quick to
// paint takes another instead of waiting.
constexpr int bands_per_thread = 2;

} // namespace

void paint_in_bands(QImage& image, const std::function<void(Canvas&)>& paint, int threads)
{
    const int count = std::max(1, std::min(threads * bands_per_thread, image.height()));
    std::vector<QRect> bands;
    for (int i = 0; i < count; ++i) {
        // Each band starts where the one before ends, so rounding leaves no gap: height 10 in 4
        // bands gives edges 0, 2, 5, 7, 10.
        const int top = image.height() * i / count;
        const int bottom = image.height() * (i + 1) / count;
        bands.emplace_back(0, top, image.width(), bottom - top);
    }
    std::vector<QImage> painted(bands.size());
    run_in_parallel(threads, bands.size(), [&](std::size_t i) {
        // The copy carries over what the image already holds, as the ground to paint on.
        QImage band = image.copy();
        {
            QPainter painter(&band);
            painter.setClipRect(bands[i]);
            PainterCanvas canvas(painter);
            paint(canvas);
        }
        painted[i] = std::move(band);
    });
    QPainter painter(&image);
    // Source mode replaces pixels, alpha included, instead of blending them over the old ones.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (std::size_t i = 0; i < bands.size(); ++i)
        painter.drawImage(bands[i].topLeft(), painted[i], bands[i]);
}
