// Which pixels count as different between a level-of-detail picture and the
// full paint: shades within the tolerance do not, anything beyond does, in
// any one channel.
#include "view/painting/picture_difference.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(Picture_difference, counts_pixels_whose_channel_differs_beyond_the_tolerance)
{
    struct Case {
        QRgb changed;
        double share;
    };
    const QRgb white = qRgb(255, 255, 255);
    const Case cases[] = {
        {white, 0},
        {qRgb(255, 255 - same_shade_tolerance, 255), 0},
        {qRgb(255, 255, 254 - same_shade_tolerance), 0.25},
        {qRgb(254 - same_shade_tolerance, 255, 255), 0.25},
        {qRgb(0, 0, 0), 0.25},
    };
    for (const Case& c : cases) {
        QImage a(2, 2, QImage::Format_RGB32);
        a.fill(white);
        QImage b = a;
        b.setPixel(1, 0, c.changed);
        EXPECT_DOUBLE_EQ(differing_share(a, b), c.share) << std::hex << c.changed;
        EXPECT_DOUBLE_EQ(differing_share(b, a), c.share) << std::hex << c.changed;
        EXPECT_DOUBLE_EQ(differing_share(a, b, 0), c.changed == white ? 0 : 0.25) << std::hex << c.changed;
    }
    EXPECT_EQ(differing_share(QImage(2, 2, QImage::Format_RGB32), QImage(3, 2, QImage::Format_RGB32)), 1);
}
