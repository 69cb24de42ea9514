// Solids and traces filled, 3D faces without their invisible edges, on a
// real QImage.

#include "support/dxf_text.h"
#include "support/painted_dxf.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The pixel of world (x, y) as painted_dxf maps it.
QRgb at(const QImage& image, double x, double y)
{
    // Rows grow downwards while y grows upwards, hence the subtraction from the height. On a
    // picture 240 high, (3, 3) is column 50 and row 190.
    return image.pixel(static_cast<int>(20 + x * 10), static_cast<int>(image.height() - 20 - y * 10));
}

const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(255, 0, 0);

// The file stores the third corner above the first and the fourth above the second, so the outline
// has to be walked 1, 2, 4, 3 to enclose the square.
TEST(Filled_face, solid_and_trace_fill_their_zigzag_outline_in_their_colour)
{
    struct Case {
        const char* type;
        bool fourth_corner;
    };
    // SOLID and TRACE share one layout and must look alike. The last case omits codes 13 and 23
    // altogether instead of repeating the third corner.
    for (const Case c : {Case{"SOLID", true}, Case{"TRACE", true}, Case{"SOLID", false}}) {
        SCOPED_TRACE(c.type);
        // Corners 1, 2, 3, 4 zigzag: the square (0,0) (10,0) (10,10) (0,10),
        // or without a fourth corner the triangle of the first three.
        std::string entity = dxf_text({{0, c.type},
                                       {8, "A"},
                                       {62, "1"},
                                       {10, "0"},
                                       {20, "0"},
                                       {11, "10"},
                                       {21, "0"},
                                       {12, "0"},
                                       {22, "10"}});
        if (c.fourth_corner)
            entity += dxf_text({{13, "10"}, {23, "10"}});
        const QImage image = painted_dxf(entity);
        // (3, 3) lies in both the square and the triangle. (8, 8) tells them apart: the triangle's
        // long side is x + y = 10, and 8 + 8 is beyond it. (5, 12) is above either shape.
        EXPECT_EQ(at(image, 3, 3), red);
        EXPECT_EQ(at(image, 8, 8), c.fourth_corner ? red : white);
        EXPECT_EQ(at(image, 5, 12), white);
    }
}

TEST(Filled_face, a_3dface_leaves_out_each_invisible_edge)
{
    // The square (0,0) (10,0) (10,10) (0,10); edge i runs from corner i.
    const auto edge_pixels = [](int flags) {
        // Painted anew for each value of the flags, so edges from one call cannot show up in the
        // next.
        const QImage image = painted_dxf(dxf_text({{0, "3DFACE"},
                                                   {8, "A"},
                                                   {62, "1"},
                                                   {10, "0"},
                                                   {20, "0"},
                                                   {11, "10"},
                                                   {21, "0"},
                                                   {12, "10"},
                                                   {22, "10"},
                                                   {13, "0"},
                                                   {23, "10"},
                                                   {70, std::to_string(flags)}}));
        // The middle of each edge, and the inside that stays empty.
        EXPECT_EQ(at(image, 5, 5), white);
        // Collects one character per edge, 1 for drawn and 0 for left out, so a failure shows all
        // four edges at once.
        std::string drawn;
        // The midpoints come in edge order: bottom, right, top, left. The first character
        // therefore belongs to bit 1 of the flags, the second to 2, the third to 4 and the last to
        // 8.
        for (const auto& [x, y] : {std::pair{5.0, 0.0}, {10.0, 5.0}, {5.0, 10.0}, {0.0, 5.0}})
            drawn += at(image, x, y) == red ? '1' : '0';
        return drawn;
    };
    // A set bit hides its edge. 2 | 8 is 10 and takes away the right and left edges, leaving
    // "1010"; 15 hides all four.
    EXPECT_EQ(edge_pixels(0), "1111");
    EXPECT_EQ(edge_pixels(1), "0111");
    EXPECT_EQ(edge_pixels(2 | 8), "1010");
    EXPECT_EQ(edge_pixels(15), "0000");
    // A triangle repeats its third corner: its closing edge is the fourth.
    const QImage triangle = painted_dxf(dxf_text({{0, "3DFACE"},
                                                  {8, "A"},
                                                  {62, "1"},
                                                  {10, "0"},
                                                  {20, "0"},
                                                  {11, "10"},
                                                  {21, "0"},
                                                  {12, "0"},
                                                  {22, "10"},
                                                  {13, "0"},
                                                  {23, "10"},
                                                  {70, "8"}}));
    // Edge 1 is the bottom and edge 2 the slanted side through (5, 5). Edge 3 has no length, as
    // corners 3 and 4 coincide. That leaves x = 0 to edge 4, which flag 8 hides.
    EXPECT_EQ(at(triangle, 5, 0), red);
    EXPECT_EQ(at(triangle, 5, 5), red);
    EXPECT_EQ(at(triangle, 0, 5), white);
}

} // namespace
