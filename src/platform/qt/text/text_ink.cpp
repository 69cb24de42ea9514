/*
 * Measures how much ink a letter leaves in a grid of small cells and keeps the result for later
 * lookups. The glyph's outline is painted anti-aliased into an alpha image, and its coverage is
 * added up cell by cell. A lookup tries the table first and measures on a miss; it takes no lock
 * itself, so the caller must hold the one that guards the table.
 */
#include "platform/qt/text/text_ink.h"

#include "platform/qt/text/text_faces.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <cmath>

namespace {

// Each cell is measured from this many pixels each way.
constexpr int pixels_per_cell = 4;

// The letter's outline drawn anti-aliased at pixels_per_cell pixels a cell,
// summed cell by cell.
Letter_ink measured_letter(const Text_face& face, char32_t code)
{
    Letter_ink letter;
    const QRawFont raw = QRawFont::fromFont(face.font);
    const QString text = QString::fromUcs4(&code, 1);
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    if (glyphs.size() != 1)
        return letter;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    if (!advances.isEmpty())
        letter.advance = advances.front().x() / face.cap_pixels;
    const QPainterPath outline = raw.pathForGlyph(glyphs.front());
    const QRectF box = outline.boundingRect();
    // A blank such as a space has an empty outline: its advance stays, its cells stay empty.
    if (box.isEmpty())
        return letter;
    // Face units run right along the baseline and down from it.
    constexpr int cells = Letter_ink::cells_per_cap;
    const double scale = cells * pixels_per_cell / face.cap_pixels;
    // Whole cells around the outline: a box from -0.3 to 0.7 cap heights starts at column -3 and
    // ends before column 6, so 9 columns.
    const int first_column = static_cast<int>(std::floor(box.left() / face.cap_pixels * cells));
    const int columns = static_cast<int>(std::ceil(box.right() / face.cap_pixels * cells)) - first_column;
    QImage image(columns * pixels_per_cell, Letter_ink::rows * pixels_per_cell, QImage::Format_Alpha8);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The image's bottom edge is the lowest height measured.
        painter.translate(-first_column * pixels_per_cell,
                          image.height() + Letter_ink::lowest * cells * pixels_per_cell);
        // Scaling after the move lets the move count in image pixels: the baseline lies 64 - 16 =
        // 48 pixels from the top.
        painter.scale(scale, scale);
        painter.fillPath(outline, Qt::black);
    }
    // A fully covered cell sums to 16 * 255, which gives 16 / 1024 = 1/64 of a squared cap height.
    const double pixel_area = 1.0 / (cells * pixels_per_cell * cells * pixels_per_cell);
    for (int row = 0; row < Letter_ink::rows; ++row)
        for (int column = 0; column < columns; ++column) {
            int sum = 0;
            for (int y = 0; y < pixels_per_cell; ++y) {
                const uchar* line = image.constScanLine(image.height() - 1 - row * pixels_per_cell - y);
                for (int x = 0; x < pixels_per_cell; ++x)
                    sum += line[column * pixels_per_cell + x];
            }
            if (sum > 0)
                letter.cells.push_back({static_cast<std::int16_t>(first_column + column),
                                        static_cast<std::int16_t>(row),
                                        static_cast<float>(sum / 255.0 * pixel_area)});
        }
    return letter;
}

} // namespace

const Letter_ink& Text_ink::letter(const Text_face& face, Letters& letters, char32_t code)
{
    if (const auto found = letters.find(code); found != letters.end())
        return found->second;
    // References into an unordered_map survive later insertions, so letters handed out before stay
    // valid.
    return letters.emplace(code, measured_letter(face, code)).first->second;
}

Text_ink& shared_text_ink()
{
    static Text_ink ink;
    return ink;
}
