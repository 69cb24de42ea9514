/*
 * Turns a face and a canvas height into a font with the metrics of its cell. Lookups go through a
 * cache, and a miss makes the font. Positive heights are converted to an em size by a ratio
 * measured once per face; other heights give the em size directly.
 */
#include "platform/qt/text/cell_fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t max_cached_fonts = 512;
// Em sizes beyond this only slow the glyph cache down; nobody reads such text.
constexpr int max_em_pixels = 10000;

} // namespace

const Cell_font& Cell_fonts::font(Font_face face, int height)
{
    // The height passes through an unsigned type so that a negative one does not spread its sign
    // over the face bits: -1 fills just the low 32 bits.
    const long long key = (static_cast<long long>(face) << 32) | static_cast<std::uint32_t>(height);
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        // Emptying the cache destroys the fonts handed out before, which is why a reference holds
        // only until the next call.
        if (fonts_.size() >= max_cached_fonts)
            fonts_.clear();
        found = fonts_.emplace(key, make_font(face, height)).first;
    }
    return found->second;
}

Cell_font Cell_fonts::make_font(Font_face face, int height)
{
    QFont font = face == Font_face::serif ? QFont(QStringLiteral("DejaVu Serif"))
                                          : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(face == Font_face::serif ? QFont::Serif : QFont::TypeWriter);
    font.setStyleStrategy(QFont::NoAntialias);

    int em = 0;
    if (height > 0) {
        double& cell_per_em = cell_per_em_[static_cast<std::size_t>(face)];
        // Zero marks a face not yet measured. Measuring at 1000 pixels keeps rounding small, and
        // the floor of 0.5 keeps the division below from blowing up.
        if (cell_per_em == 0.0) {
            font.setPixelSize(1000);
            cell_per_em = std::max(QFontMetricsF(font).height() / 1000.0, 0.5);
        }
        // With a ratio of 1.25, a cell of 20 pixels gives an em of 16.
        em = static_cast<int>(std::lround(height / cell_per_em));
        font.setPixelSize(std::clamp(em, 1, max_em_pixels));
        // Rounded metrics can overshoot by a pixel; the cell must not.
        if (em > 1 && em <= max_em_pixels && QFontMetrics(font).height() > height)
            --em;
    } else {
        // The smallest int has no positive counterpart, so it is caught before negation. A height
        // of 0 gives em 0, which the clamp raises to 1.
        em = height == std::numeric_limits<int>::min() ? max_em_pixels : -height;
    }
    font.setPixelSize(std::clamp(em, 1, max_em_pixels));
    const QFontMetrics metrics(font);
    return Cell_font{font, metrics.ascent(), metrics.height()};
}
