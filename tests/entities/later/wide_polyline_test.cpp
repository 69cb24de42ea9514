// Polylines with widths drawn as filled bands on a real QImage.

#include "support/dxf_text.h"
#include "support/painted_dxf.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// One unit is 10 pixels, with the origin 20 pixels in from the lower left corner. The fraction is
// cut off, so a probe needs a little room to the edge of a band.
QRgb at(const QImage& image, double x, double y)
{
    return image.pixel(static_cast<int>(20 + x * 10), static_cast<int>(image.height() - 20 - y * 10));
}

const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(255, 0, 0);

// Widths can be given once for a whole polyline or at a vertex for the segment that starts there.
// All cases use the same centre line, so the same probes tell which width applied.
TEST(Wide_polyline, widths_of_each_kind_make_a_band)
{
    // The probes reach 0.8 from the centre line, so a point is red where the local width is above
    // 1.6.
    struct Case {
        const char* what;
        std::string entity;
        // Probes across the segment from (0, 5) to (20, 5): at x = 2 and
        // x = 18, 0.8 above the centre line.
        QRgb near_start;
        QRgb near_end;
    };
    // A constant width of 2 reaches 1 to each side, which covers both probes. From 0 to 3 the
    // width is 0.3 at x = 2, reaching 0.15, and 2.7 at x = 18, reaching 1.35, so just the far
    // probe is red. In the last case the vertex's 3 to 0 reverses this; had the polyline's default
    // of 2 been used, both would be red.
    const Case cases[] = {
        {"constant width 43",
         dxf_text({{0, "LWPOLYLINE"},
                   {8, "A"},
                   {62, "1"},
                   {90, "2"},
                   {43, "2"},
                   {10, "0"},
                   {20, "5"},
                   {10, "20"},
                   {20, "5"}}),
         red, red},
        {"start and end widths of a vertex taper",
         dxf_text({{0, "LWPOLYLINE"},
                   {8, "A"},
                   {62, "1"},
                   {90, "2"},
                   {10, "0"},
                   {20, "5"},
                   {40, "0"},
                   {41, "3"},
                   {10, "20"},
                   {20, "5"}}),
         white, red},
        {"a 2D polyline's default widths",
         dxf_text({{0, "POLYLINE"},
                   {8, "A"},
                   {62, "1"},
                   {66, "1"},
                   {70, "0"},
                   {40, "2"},
                   {41, "2"},
                   {0, "VERTEX"},
                   {8, "A"},
                   {10, "0"},
                   {20, "5"},
                   {0, "VERTEX"},
                   {8, "A"},
                   {10, "20"},
                   {20, "5"},
                   {0, "SEQEND"}}),
         red, red},
        {"a vertex's own widths over the defaults",
         dxf_text({{0, "POLYLINE"},
                   {8, "A"},
                   {62, "1"},
                   {66, "1"},
                   {70, "0"},
                   {40, "2"},
                   {41, "2"},
                   {0, "VERTEX"},
                   {8, "A"},
                   {10, "0"},
                   {20, "5"},
                   {40, "3"},
                   {41, "0"},
                   {0, "VERTEX"},
                   {8, "A"},
                   {10, "20"},
                   {20, "5"},
                   {0, "SEQEND"}}),
         red, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = painted_dxf(c.entity);
        EXPECT_EQ(at(image, 2, 5.8), c.near_start);
        EXPECT_EQ(at(image, 18, 5.8), c.near_end);
        // The widest band reaches 1.5 from the centre line, so a point 2 above it stays white in
        // each case. Red here would mean that the full width was laid on one side.
        EXPECT_EQ(at(image, 10, 7), white);
    }
}

// Each bulge of 1 makes a half circle, one from (6, 10) to (14, 10) and one back. The way back
// exists because flag 70 closes the polyline, so the second vertex's bulge bends the closing
// segment.
TEST(Wide_polyline, two_wide_half_circles_make_a_donut)
{
    // Centre (10, 10), centre line radius 4, width 2: the ring 3 to 5.
    const QImage image = painted_dxf(dxf_text({{0, "LWPOLYLINE"},
                                               {8, "A"},
                                               {62, "1"},
                                               {90, "2"},
                                               {70, "1"},
                                               {43, "2"},
                                               {10, "6"},
                                               {20, "10"},
                                               {42, "1"},
                                               {10, "14"},
                                               {20, "10"},
                                               {42, "1"}}));
    // The centre and a point 2 away from it are both within the inner radius of 3. Red there would
    // mean that the hole was filled.
    EXPECT_EQ(at(image, 10, 10), white);
    EXPECT_EQ(at(image, 10, 12), white);
    // Four points lie on the centre line where it crosses the axes, covering both halves and the
    // places where they join. (12.9, 12.9) is about 4.1 from the centre, between the axes, where a
    // ring made of too few chords would show gaps.
    for (const auto& [x, y] : {std::pair{10.0, 14.0}, {10.0, 6.0}, {6.0, 10.0}, {14.0, 10.0}, {12.9, 12.9}})
        EXPECT_EQ(at(image, x, y), red) << x << "," << y;
    // 5.5 from the centre, just past the outer radius of 5.
    EXPECT_EQ(at(image, 10, 15.5), white);
}

} // namespace
