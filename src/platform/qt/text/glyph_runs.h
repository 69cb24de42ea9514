#pragma once

#include "platform/qt/text/text_faces.h"

#include <QRawFont>
#include <QString>

#include <map>
#include <unordered_map>

class QPainter;

// Small upright texts drawn as runs of glyphs of a font made at their own
// size. Drawn through a scaling transform instead, every text of a new size
// makes the raster engine set up and render its glyphs anew; a big drawing
// has hundreds of thousands of texts in almost as many sizes. Here sizes
// are rounded to a fine step, so fonts and their rendered glyphs are shared,
// while each letter is still placed where the exact scale puts it.
class Glyph_runs {
public:
    // Draws the text with its baseline's start at (x, y), the face's
    // reference em scaled by `across` along the baseline and by `up` upward,
    // in the painter's pen. False when the text needs the full layout
    // (letters the face lacks, letters that combine or join, too big a size
    // for a shared font, a device that is not a raster image, a painter
    // that does more than move): nothing is drawn then.
    bool draw(QPainter& painter, const Text_face& face, double x, double y, double across, double up,
              const QString& text);

private:
    struct Face_fonts {
        QRawFont reference;                                               // at the face's reference size
        std::map<int, QRawFont> by_size;                                  // by em size in steps
        std::unordered_map<char16_t, std::pair<quint32, double>> letters; // glyph and advance
    };
    Face_fonts& fonts_of(const Text_face& face);
    const QRawFont& font_at(Face_fonts& fonts, int steps);

    std::unordered_map<const Text_face*, Face_fonts> faces_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};
