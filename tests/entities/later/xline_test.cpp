// XLINE and RAY cross the whole picture and stay out of the extents.

#include "entities/later/xline.h"
#include "support/dxf_text.h"
#include "support/painted_dxf.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Background and colour 1. The lines are one probe wide at best, so the rows below are exact pixel
// rows.
const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(255, 0, 0);

// The xline's direction is (-2, 0), neither of length 1 nor pointing right, and the line must
// still reach both sides. The ray has the same kind of definition but must keep to the side its
// direction points to.
TEST(Xline, an_xline_crosses_the_picture_and_a_ray_runs_from_its_base)
{
    // World y = 5 is pixel row 170, y = 15 row 70; x = 10 is column 120.
    const QImage image = painted_dxf(dxf_text({{0, "XLINE"},
                                               {8, "A"},
                                               {62, "1"},
                                               {10, "3"},
                                               {20, "5"},
                                               {11, "-2"},
                                               {21, "0"},
                                               {0, "RAY"},
                                               {8, "A"},
                                               {62, "1"},
                                               {10, "10"},
                                               {20, "15"},
                                               {11, "1"},
                                               {21, "0"}}));
    // Columns 0 and 239 are the picture's outermost ones, beyond the margin around the origin, so
    // the line has to be extended to what is visible and not to the drawing's contents.
    EXPECT_EQ(image.pixel(0, 170), red);
    EXPECT_EQ(image.pixel(239, 170), red);
    // Column 110 is 10 pixels before the ray's base and column 130 is 10 past it.
    EXPECT_EQ(image.pixel(110, 70), white);
    EXPECT_EQ(image.pixel(130, 70), red);
    EXPECT_EQ(image.pixel(239, 70), red);
}

TEST(Xline, adds_nothing_to_the_extents)
{
    // The base point (1, 2, 3) lies below the starting box of 4 to 5 on each axis, so counting it
    // would lower the minimum. An endless line would otherwise spoil a view fitted to the extents.
    const Xline_ xline(make_point3D(1, 2, 3), make_point3D(1, 0, 0), false, 1);
    Point3D high = make_point3D(5, 5, 5);
    Point3D low = make_point3D(4, 4, 4);
    xline.max_min_extents(high, low);
    EXPECT_TRUE(points_equal(high, make_point3D(5, 5, 5)));
    EXPECT_TRUE(points_equal(low, make_point3D(4, 4, 4)));
}

} // namespace
