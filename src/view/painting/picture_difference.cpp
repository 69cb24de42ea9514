/*
 * Compares two pictures pixel by pixel and gives the share of pixels in which a colour channel is
 * further apart than the tolerance.
 */
#include "view/painting/picture_difference.h"

#include <QImage>

#include <cstdlib>

double differing_share(const QImage& a, const QImage& b, int tolerance)
{
    // Refusing null pictures also keeps the pixel count below from being zero.
    if (a.size() != b.size() || a.isNull())
        return 1;
    // One common 32-bit format lets the scan lines be read as QRgb values.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    const auto apart = [tolerance](int x, int y) { return std::abs(x - y) > tolerance; };
    long long differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            differing += apart(qRed(p[x]), qRed(q[x])) || apart(qGreen(p[x]), qGreen(q[x])) ||
                         apart(qBlue(p[x]), qBlue(q[x]));
    }
    return static_cast<double>(differing) / (static_cast<double>(left.width()) * left.height());
}
