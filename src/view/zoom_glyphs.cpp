/*
 * Draws the icons of the zoom buttons in code. Each picture starts as a transparent square of
 * zoom_glyph_size, is painted as a QImage and is handed out as a QPixmap. The two magnifiers share
 * one routine and differ only in the upright bar of the sign.
 */
#include "view/zoom_glyphs.h"

#include <QImage>
#include <QPainter>
#include <QPen>

namespace {

QImage blank_glyph()
{
    QImage image(zoom_glyph_size, zoom_glyph_size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be filled before anything is painted on it.
    image.fill(Qt::transparent);
    return image;
}

// The lens at the upper left, the handle towards the lower right corner.
QImage magnifier(bool with_plus)
{
    QImage image = blank_glyph();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(96, 64, 32), 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12.5, 12.5), QPointF(18, 18));
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor(210, 235, 255));
    painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);

    // Without antialiasing the bars of the sign fill whole pixels and stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(5, 7, 7, 2); // the bar of both signs
    if (with_plus)
        painter.drawRect(7, 5, 2, 7);
    return image;
}

} // namespace

QPixmap zoom_in_glyph()
{
    return QPixmap::fromImage(magnifier(true));
}

QPixmap zoom_out_glyph()
{
    return QPixmap::fromImage(magnifier(false));
}

QPixmap zoom_reset_glyph()
{
    QImage image = blank_glyph();
    QPainter painter(&image);
    const QRect frame(2, 4, 16, 12);
    painter.fillRect(frame, Qt::white);
    painter.setClipRect(frame);
    painter.setPen(QPen(QColor(0, 0, 160), 1));
    // Starting a full height to the left lets the slanted strokes reach the upper left corner too.
    // Offsets run -12, -8 and so on to 12, and the clip cuts what sticks out.
    for (int offset = -frame.height(); offset < frame.width(); offset += 4)
        painter.drawLine(frame.left() + offset, frame.bottom(), frame.left() + offset + frame.height(),
                         frame.top());
    painter.setClipping(false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen outlines one pixel beyond the rectangle's width and height, hence the
    // shrinking.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    return QPixmap::fromImage(image);
}
