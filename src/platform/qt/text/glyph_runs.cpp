#include "platform/qt/text/glyph_runs.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

// Em sizes are rounded to this fraction of a pixel: well under what the eye
// tells apart, and few enough sizes to share fonts between texts.
constexpr double steps_per_pixel = 16;
// Above this em size the raster engine draws letters as outlines anyway,
// which the scaled text does as well.
constexpr double largest_em_pixels = 64;
// Fonts kept per face before the least recent sizes are let go.
constexpr std::size_t kept_sizes = 256;

// Latin, Greek and Cyrillic letters: set one after the other, none joining
// or combining with the next.
bool is_set_alone(char16_t letter)
{
    return letter >= 0x20 && letter < 0x0483 && !(letter >= 0x0300 && letter < 0x0370);
}

} // namespace

Glyph_runs::Face_fonts& Glyph_runs::fonts_of(const Text_face& face)
{
    const auto found = faces_.find(&face);
    if (found != faces_.end())
        return found->second;
    Face_fonts& fonts = faces_[&face];
    fonts.reference = QRawFont::fromFont(face.font);
    return fonts;
}

const QRawFont& Glyph_runs::font_at(Face_fonts& fonts, int steps)
{
    const auto found = fonts.by_size.find(steps);
    if (found != fonts.by_size.end())
        return found->second;
    if (fonts.by_size.size() >= kept_sizes)
        fonts.by_size.clear();
    QRawFont sized = fonts.reference;
    sized.setPixelSize(steps / steps_per_pixel);
    return fonts.by_size.emplace(steps, sized).first->second;
}

bool Glyph_runs::draw(QPainter& painter, const Text_face& face, double x, double y, double across, double up,
                      const QString& text)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
        painter.transform().type() > QTransform::TxTranslate)
        return false;
    const double em_pixels = face.em_pixels * up;
    if (!(em_pixels > 0) || em_pixels > largest_em_pixels || !(across > 0))
        return false;
    Face_fonts& fonts = fonts_of(face);
    if (!fonts.reference.isValid())
        return false;

    glyphs_.resize(text.size());
    QList<QPointF> advances;
    if (face.sets_letters_alone) {
        // Letters set alone: each letter's glyph and advance, looked up once.
        positions_.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t letter = text[i].unicode();
            if (!is_set_alone(letter))
                return false;
            auto known = fonts.letters.find(letter);
            if (known == fonts.letters.end()) {
                const QList<quint32> one = fonts.reference.glyphIndexesForString(QString(QChar(letter)));
                const quint32 glyph = one.size() == 1 ? one[0] : 0;
                const double advance = glyph != 0 ? fonts.reference.advancesForGlyphIndexes(one)[0].x() : 0;
                known = fonts.letters.emplace(letter, std::pair{glyph, advance}).first;
            }
            if (known->second.first == 0)
                return false; // the face lacks it: another face must stand in
            glyphs_[i] = known->second.first;
            positions_[i] = QPointF(known->second.second, 0);
        }
        advances.swap(positions_);
    } else {
        for (const QChar letter : text)
            if (!is_set_alone(letter.unicode()))
                return false;
        glyphs_ = fonts.reference.glyphIndexesForString(text);
        if (glyphs_.size() != text.size() || glyphs_.contains(0))
            return false;
        advances = fonts.reference.advancesForGlyphIndexes(glyphs_, QRawFont::KernedAdvances);
    }

    // Each letter where the exact scale along the baseline puts it; the
    // letters' shapes come from the font of the rounded size.
    const double scale_across = across * face.stretch;
    positions_.resize(glyphs_.size());
    double pen = 0;
    for (qsizetype i = 0; i < glyphs_.size(); ++i) {
        positions_[i] = QPointF(pen * scale_across, 0);
        pen += advances[i].x();
    }
    const int steps = std::max(1, static_cast<int>(std::lround(em_pixels * steps_per_pixel)));
    QGlyphRun run;
    run.setRawFont(font_at(fonts, steps));
    run.setGlyphIndexes(glyphs_);
    run.setPositions(positions_);
    painter.drawGlyphRun(QPointF(x, y), run);
    return true;
}
