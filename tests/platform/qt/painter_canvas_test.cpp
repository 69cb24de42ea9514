/*
 * Draws through PainterCanvas into small white images and compares the painted pixels with sets,
 * bounds, counts or colours. The helper paint() supplies the image, painter and canvas, and
 * painted() turns the result into a set of coordinates. The cases fix the raster rules that the
 * drawing code relies on: which end of a line is left out, which box edges a shape stays clear of,
 * and which way an arc runs. Others cover text, coordinates near the integer limits, drawing
 * entities through the canvas, SVG output and the drawing of many segments in one call.
 */
#include "platform/qt/painter_canvas.h"

#include "entities/line_circle_arc.h"
#include "support/pixel_sets.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr Screen_colour black = 0x000000;
constexpr Screen_colour red = 0x0000FF; // 0x00BBGGRR
constexpr Screen_colour blue = 0xFF0000;
// QRgb holds alpha in the top byte and red above blue, the reverse of the Screen_colour order. An
// RGB32 image reports alpha as FF, so white reads as FFFFFFFF.
constexpr QRgb white_rgb = 0xFFFFFFFF;

// The fill is needed because a new QImage starts with undefined pixels.
QImage white_image(int width = 40, int height = 40)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Collects each pixel that is not exactly white. A faint blended edge would count as painted,
// while anything drawn in white would go unseen.
Pixels painted(const QImage& image)
{
    Pixels result;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != white_rgb)
                result.insert({x, y});
    return result;
}

// Paints on a white image through the canvas and returns the image.
template <class Paint> QImage paint(Paint&& draw, int width = 40, int height = 40)
{
    QImage image = white_image(width, height);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    draw(canvas);
    // Painting has to be finished before the image is handed out. The canvas still refers to the
    // painter but is not used again.
    painter.end();
    return image;
}

// The two diagonals have five pixels each and share the centre, which gives 5 + 5 - 1 = 9.
TEST(PainterCanvas, VertexCrossPaintsNinePixels)
{
    const QImage image = paint([](Canvas& c) { draw_cross(c, {10, 10}); });
    const Pixels expected{{8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}, {8, 12}, {9, 11}, {11, 9}, {12, 8}};
    EXPECT_EQ(painted(image), expected);
}

TEST(PainterCanvas, LineToLeavesOutItsEndPoint)
{
    struct Case {
        Screen_point from, to;
        Pixels expected;
    };
    // Each direction appears with its reverse where it matters: from (2,5) to (6,5) column 6 is
    // missing, and on the way back column 2 is. A line of no length paints nothing.
    const std::vector<Case> cases{
        {{8, 8}, {13, 13}, {{8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}}},
        {{13, 13}, {8, 8}, {{13, 13}, {12, 12}, {11, 11}, {10, 10}, {9, 9}}},
        {{2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {{6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {{4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
        {{4, 4}, {5, 4}, {{4, 4}}},
        {{7, 7}, {7, 7}, {}},
    };
    for (const Case& c : cases) {
        const QImage image = paint([&](Canvas& canvas) {
            canvas.move_to(c.from);
            canvas.line_to(c.to);
        });
        EXPECT_EQ(painted(image), c.expected)
            << c.from.X << "," << c.from.Y << " -> " << c.to.X << "," << c.to.Y;
    }
}

TEST(PainterCanvas, LinesInEveryDirectionPaintTheirStartAndNotTheirEnd)
{
    const Screen_point from{20, 20};
    for (const Screen_point step :
         {Screen_point{7, 0}, Screen_point{7, 3}, Screen_point{7, 7}, Screen_point{3, 7}, Screen_point{0, 7},
          Screen_point{5, 2}, Screen_point{11, 4}}) {
        // The signs turn each step into all four quadrants. Steps along an axis simply repeat some
        // directions.
        for (const auto& [sx, sy] :
             {std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}}) {
            const Screen_point to{from.X + sx * step.X, from.Y + sy * step.Y};
            const QImage image = paint([&](Canvas& c) {
                c.move_to(from);
                c.line_to(to);
            });
            const Pixels pixels = painted(image);
            SCOPED_TRACE(testing::Message() << "to " << to.X << "," << to.Y);
            // A line paints one pixel per step along its longer axis, without the end. The step
            // (11,4) gives 11 pixels.
            EXPECT_EQ(pixels.size(), static_cast<std::size_t>(std::max(step.X, step.Y)));
            EXPECT_EQ(pixels.count({from.X, from.Y}), 1U);
            EXPECT_EQ(pixels.count({to.X, to.Y}), 0U);
            for (const auto& [x, y] : pixels) {
                // Every pixel lies on the line, within a pixel.
                const double cross =
                    double(x - from.X) * (to.Y - from.Y) - double(y - from.Y) * (to.X - from.X);
                // The cross product divided by the longer side is the pixel's distance from the
                // line, measured along the shorter axis. For the step (7,3), a pixel offset by
                // (3,1) gives 3 * 3 - 1 * 7 = 2, well under the limit of 7.
                EXPECT_LE(std::abs(cross), std::max(step.X, step.Y)) << x << "," << y;
            }
        }
    }
}

TEST(PainterCanvas, LineToChainsFromTheLastEndPointInThePenColour)
{
    const QImage image = paint([](Canvas& c) {
        c.set_pen_colour(red);
        c.move_to({2, 2});
        c.line_to({6, 2});
        c.line_to({6, 6});
    });
    // The corner (6,2) is left out by the first line and painted as the start of the second, so a
    // chain has no gap. Its last point (6,6) stays white.
    EXPECT_EQ(painted(image), (Pixels{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {6, 3}, {6, 4}, {6, 5}}));
    EXPECT_EQ(image.pixel(6, 2), qRgb(255, 0, 0));
}

TEST(PainterCanvas, ThickPenPaintsThreePixelsAcrossTheLine)
{
    const QImage image = paint([](Canvas& c) {
        c.set_pen_width(3);
        EXPECT_EQ(c.pen_width(), 3);
        c.move_to({5, 10});
        c.line_to({20, 10});
    });
    const Bounds b = bounds_of(painted(image));
    EXPECT_EQ(b.top, 9);
    EXPECT_EQ(b.bottom, 11);
    // The full thickness is checked between the ends only, as round caps narrow towards their
    // tips. The ends are checked on the middle row below.
    for (int x = 6; x <= 19; ++x)
        for (int y = 9; y <= 11; ++y)
            EXPECT_NE(image.pixel(x, y), white_rgb) << x << "," << y;
    EXPECT_NE(image.pixel(20, 10), white_rgb) << "round caps cover both ends";
    EXPECT_NE(image.pixel(5, 10), white_rgb);
}

TEST(PainterCanvas, EllipseFitsItsBoxWithoutRightAndBottomEdge)
{
    // Corners given as a circle gives them: lower left first, upper right second.
    const QImage image = paint([](Canvas& c) { c.ellipse({2, 20}, {30, 4}); });
    // The box runs from 2 to 30 across and from 4 to 20 down. The outline reaches columns 2 to 29
    // and rows 4 to 19, whichever corner is given first.
    const Bounds b = bounds_of(painted(image));
    EXPECT_EQ(b.left, 2);
    EXPECT_EQ(b.right, 29);
    EXPECT_EQ(b.top, 4);
    EXPECT_EQ(b.bottom, 19);
    EXPECT_EQ(image.pixel(16, 12), white_rgb) << "a hollow brush leaves the inside alone";
}

TEST(PainterCanvas, SolidBrushFillsEllipsesAndPolygons)
{
    const QImage image = paint([](Canvas& c) {
        c.set_brush(Brush_style::solid, blue);
        c.ellipse({2, 2}, {18, 18});
        // The brush set above stays in force, so the square is filled blue while its outline turns
        // red.
        c.set_pen_colour(red);
        const Screen_point square[]{{22, 4}, {34, 4}, {34, 16}, {22, 16}};
        c.polygon(square, 4);
    });
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(28, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(22, 10), qRgb(255, 0, 0)) << "the outline takes the pen";
    // Unlike an ellipse, a polygon does paint its right and bottom edges.
    EXPECT_EQ(image.pixel(34, 16), qRgb(255, 0, 0)) << "a closed outline paints every corner";
}

TEST(PainterCanvas, HollowPolygonIsClosedAndPolylineIsOpen)
{
    // The same four points serve both calls, so the left edge at column 4 tells a closed outline
    // from an open one.
    const Screen_point square[]{{4, 4}, {14, 4}, {14, 14}, {4, 14}};
    const QImage closed = paint([&](Canvas& c) { c.polygon(square, 4); });
    EXPECT_EQ(closed.pixel(9, 9), white_rgb);
    EXPECT_NE(closed.pixel(4, 9), white_rgb) << "closing edge";
    EXPECT_EQ(bounds_of(painted(closed)).right, 14);

    const QImage open = paint([&](Canvas& c) { c.polyline(square, 4); });
    EXPECT_EQ(open.pixel(4, 9), white_rgb) << "no closing edge";
    EXPECT_NE(open.pixel(14, 14), white_rgb);
    EXPECT_EQ(open.pixel(4, 14), white_rgb) << "the last point is left out, as line_to does";
    EXPECT_NE(open.pixel(5, 14), white_rgb);

    const Screen_point zigzag[]{{2, 2}, {8, 6}, {3, 9}, {9, 12}, {2, 16}};
    const Pixels zigzag_pixels = painted(paint([&](Canvas& c) { c.polyline(zigzag, 5); }));
    // Each of these vertices is the start of a segment, so it is painted even though the segment
    // before leaves it out.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(zigzag_pixels.count({zigzag[i].X, zigzag[i].Y}), 1U) << "vertex " << i;
    EXPECT_EQ(zigzag_pixels.count({2, 16}), 0U);
    // The segments take 6, 5, 6 and 7 steps along their longer axes, 24 pixels in all. A set holds
    // a pixel once, so the sum also shows that no two segments share one.
    EXPECT_EQ(zigzag_pixels.size(), 6U + 5U + 6U + 7U) << "one pixel per step of each segment";
}

// Quarter of the circle in box (0,0)-(41,41) that holds the pixel.
enum Quarter { upper_right, upper_left, lower_left, lower_right, on_axis };
Quarter quarter_of(int x, int y)
{
    const double dx = x - 20.5, dy = 20.5 - y;
    if (std::abs(dx) < 3 || std::abs(dy) < 3)
        return on_axis;
    if (dy > 0)
        return dx > 0 ? upper_right : upper_left;
    return dx > 0 ? lower_right : lower_left;
}

// Tells which quarters an arc touches, not whether it fills them.
std::set<Quarter> quarters_painted(const QImage& image)
{
    std::set<Quarter> result;
    for (const auto& [x, y] : painted(image))
        if (quarter_of(x, y) != on_axis)
            result.insert(quarter_of(x, y));
    return result;
}

TEST(PainterCanvas, ArcRunsCounterClockwiseOnScreenFromStartRayToEndRay)
{
    struct Case {
        Screen_point start, end;
        std::set<Quarter> expected;
    };
    // These points lie off the ellipse, some even outside the image. They matter by their
    // direction from the centre alone.
    const Screen_point right{60, 20}, top{20, -30}, left{-5, 21}, bottom{21, 100};
    // Swapping start and end gives the rest of the ellipse. In the scale 3 row, (30,17) lies
    // (9.5,3.5) from the centre and (49,10) lies (28.5,10.5), on the same ray, so the arc runs all
    // the way round.
    const std::vector<Case> cases{
        {right, top, {upper_right}},
        {top, right, {upper_left, lower_left, lower_right}},
        {left, bottom, {lower_left}},
        {bottom, left, {lower_right, upper_right, upper_left}},
        {right, left, {upper_right, upper_left}},
        {right, {80, 20}, {upper_right, upper_left, lower_left, lower_right}},    // equal rays
        {{30, 17}, {49, 10}, {upper_right, upper_left, lower_left, lower_right}}, // equal rays, scale 3
        {{60, 20}, {60, 19}, {}}, // nearly equal rays: a sliver by the right-hand axis point
    };
    for (const Case& c : cases) {
        // The image is larger than the ellipse's box, so paint beyond the right or bottom edge
        // would show up in the bounds.
        const QImage image = paint(
            [&](Canvas& canvas) {
                canvas.arc({0, 41}, {41, 0}, c.start, c.end);
            },
            50, 50);
        EXPECT_EQ(quarters_painted(image), c.expected)
            << c.start.X << "," << c.start.Y << " to " << c.end.X << "," << c.end.Y;
        const Bounds b = bounds_of(painted(image));
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, 40);
        EXPECT_LE(b.bottom, 40);
    }
}

TEST(PainterCanvas, ArcOnAWideEllipseEndsOnTheRays)
{
    // From the 45 degree ray to the upward one: on a wide ellipse the arc must
    // end where the 45 degree ray meets it, not at the 45 degree parameter.
    const QImage image = paint([](Canvas& c) { c.arc({0, 41}, {81, 0}, {50, 11}, {40, -10}); }, 90, 50);
    const Pixels pixels = painted(image);
    ASSERT_FALSE(pixels.empty());
    bool reaches_the_ray = false;
    for (const auto& [x, y] : pixels) {
        // The centre is (40.5,20.5), so the start point (50,11) lies 9.5 right and 9.5 up. That
        // ray meets the ellipse about 18.3 right and up, whereas the 45 degree parameter would
        // give about 28.6 right and 14.5 up, below the ray.
        const double dx = x - 40.5, dy = 20.5 - y;
        EXPECT_GE(dy, dx - 1.5) << x << "," << y << " lies below the start ray";
        EXPECT_GE(dx, -1.5) << x << "," << y << " lies beyond the end ray";
        // Without this, an arc that began well past the start ray would meet both limits above and
        // still pass.
        reaches_the_ray = reaches_the_ray || std::abs(dy - dx) <= 2.5;
    }
    EXPECT_TRUE(reaches_the_ray);
}

// Takes exact matches only, so a pixel blended with the background falls into no colour.
Pixels pixels_of_colour(const QImage& image, QRgb colour)
{
    Pixels result;
    for (const Pixel& p : painted(image))
        if (image.pixel(p.first, p.second) == colour)
            result.insert(p);
    return result;
}

TEST(PainterCanvas, TextCellTopLeftIsAtThePointAndItsHeightIsTheFontHeight)
{
    for (const Font_face face : {Font_face::serif, Font_face::fixed}) {
        for (const int height : {12, 40}) {
            const QImage image = paint(
                [&](Canvas& c) {
                    c.set_font_face(face);
                    c.set_font_height(height);
                    c.set_font_colour(red);
                    c.text_out({10, 10}, "Hgjp|");
                },
                200, 80);
            const Pixels ink = pixels_of_colour(image, qRgb(255, 0, 0));
            ASSERT_FALSE(ink.empty());
            // Equal counts mean that no glyph pixel has a blended colour, so text is painted
            // without smoothed edges.
            EXPECT_EQ(ink.size(), painted(image).size()) << "all ink in the font colour";
            const Bounds b = bounds_of(ink);
            SCOPED_TRACE(testing::Message() << "face " << static_cast<int>(face) << " height " << height);
            EXPECT_GE(b.left, 10);
            // A glyph may start a little to the right of its cell's edge, here by up to a quarter
            // of the height, but not to the left of it.
            EXPECT_LE(b.left, 10 + height / 4);
            EXPECT_GE(b.top, 10);
            EXPECT_LT(b.bottom, 10 + height);
            // For height 12 the integer division asks for at least 8 rows, and for height 40 for
            // at least 28.
            EXPECT_GE(b.bottom - b.top + 1, height * 7 / 10) << "accent to descender spans most of the cell";
        }
    }
}

TEST(PainterCanvas, TextBytesAreUtf8WhenValidElseWindows1252)
{
    auto render = [](std::string_view text) {
        return paint(
            [&](Canvas& c) {
                c.set_font_height(20);
                c.text_out({2, 2}, text);
            },
            120, 30);
    };
    // E9 would open a three-byte UTF-8 sequence, but a space follows, so the whole text is read as
    // Windows-1252. There E9 is the accented e and 80 the euro sign, the same characters that the
    // valid UTF-8 text spells out.
    EXPECT_EQ(render("caf\xE9 \x80"), render("caf\xC3\xA9 \xE2\x82\xAC"));
    // Makes sure the accent is really drawn, since two texts that both lost it would also compare
    // equal.
    EXPECT_NE(render("caf\xE9"), render("cafe"));
    // Overlong forms are not valid UTF-8: each byte stands for itself.
    EXPECT_EQ(render("\xC0\xAF"), render("\xC3\x80\xC2\xAF"));
}

TEST(PainterCanvas, SolidBrushGivesTextItsBackground)
{
    const QImage image = paint(
        [](Canvas& c) {
            c.set_brush(Brush_style::solid, blue);
            c.set_font_height(20);
            c.text_out({2, 2}, "x");
        },
        40, 30);
    // A small x leaves the upper left corner of its cell free of ink, so this pixel shows the
    // background.
    EXPECT_EQ(image.pixel(3, 3), qRgb(0, 0, 255));
}

TEST(PainterCanvas, TextAndLinesKeepTheirOwnColours)
{
    const QImage image = paint(
        [](Canvas& c) {
            c.set_pen_colour(red);
            c.set_font_colour(blue);
            c.set_font_height(16);
            c.move_to({0, 30});
            c.line_to({20, 30});
            c.text_out({2, 2}, "H");
            // Starts at (20,30), where the first line ended. The red pixel checked at (20,35)
            // shows that text moves neither the position nor the pen colour.
            c.line_to({20, 39});
        },
        40, 40);
    EXPECT_EQ(image.pixel(5, 30), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 35), qRgb(255, 0, 0));
    EXPECT_FALSE(pixels_of_colour(image, qRgb(0, 0, 255)).empty());
    // The blue and red pixels add up to all the painted ones, so no third colour appears.
    EXPECT_EQ(pixels_of_colour(image, qRgb(0, 0, 255)).size() +
                  pixels_of_colour(image, qRgb(255, 0, 0)).size(),
              painted(image).size());
}

TEST(PainterCanvas, FontHeightAndColourAreKeptAsSet)
{
    QImage image = white_image();
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    canvas.set_font_height(22);
    canvas.set_font_colour(red);
    canvas.set_pen_colour(blue);
    EXPECT_EQ(canvas.font_height(), 22);
    EXPECT_EQ(canvas.font_colour(), red);
    EXPECT_EQ(canvas.pen_colour(), blue);
    canvas.set_font_height(0);
    canvas.text_out({1, 1}, "x"); // nothing to draw at no height
    // A negative height must be accepted as well. Nothing is checked after these calls, which
    // merely have to return.
    canvas.set_font_height(-12);
    canvas.text_out({1, 1}, "x");
    painter.end();
}

TEST(PainterCanvas, SetPixelSetsOnePixelAndLeavesThePen)
{
    const QImage image = paint([](Canvas& c) {
        c.set_pixel({5, 6}, red);
        c.set_pixel({-1, 3}, red);
        // The extreme coordinates would overflow in careless bounds arithmetic. Points outside the
        // image have to be ignored.
        c.set_pixel({INT_MAX, INT_MIN}, red);
        c.move_to({10, 10});
        c.line_to({12, 10});
    });
    EXPECT_EQ(painted(image), (Pixels{{5, 6}, {10, 10}, {11, 10}}));
    EXPECT_EQ(image.pixel(5, 6), qRgb(255, 0, 0));
    // The line is black, the pen's starting colour, so the red of set_pixel did not carry over.
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 0));
}

TEST(PainterCanvas, FarAwayCoordinatesPaintOnlyWhatCrossesTheImage)
{
    // Being compile-time constants, both can be used inside the lambdas without a capture. That
    // matters because a lambda must capture nothing to convert to the plain function pointer in
    // Case.
    constexpr int far = INT_MAX, near_far = 1 << 20;
    struct Case {
        const char* what;
        void (*draw)(Canvas&);
        int painted_count;
    };
    const std::vector<Case> cases{
        {"row through",
         [](Canvas& c) {
             // The distance between the ends is 4,294,967,295, more than a 32-bit int can hold,
             // yet each of the 200 columns has to get its one pixel.
             c.move_to({INT_MIN, 100}), c.line_to({far, 100});
         },
         200},
        {"diagonal through",
         [](Canvas& c) {
             // INT_MIN + 1 is the exact negative of INT_MAX, so the line passes through (0,0) at
             // 45 degrees and paints one pixel in each row.
             c.move_to({INT_MIN + 1, INT_MIN + 1}), c.line_to({far, far});
         },
         200},
        {"passing by",
         [](Canvas& c) {
             c.move_to({INT_MIN, -5}), c.line_to({far, -50});
         },
         0},
        {"huge circle edge",
         [](Canvas& c) {
             // The radius is 1,048,576 and the leftmost point is (50,100). A hundred rows away the
             // edge has moved by about 100 * 100 / 2,097,152 = 0.005 pixels, so the image shows a
             // straight column of 200 pixels.
             c.ellipse({50, 100 + near_far}, {50 + 2 * near_far, 100 - near_far});
         },
         200},
        {"giant circle edge",
         [](Canvas& c) {
             // Again the left edge crosses at column 50, but here the height of the box itself no
             // longer fits into 32 bits.
             c.ellipse({50, far}, {far, -far});
         },
         200},
        {"circle around",
         [](Canvas& c) {
             // The outline lies far outside on every side, so a hollow circle leaves the image
             // white. With a solid brush, as in the next row, the whole image is filled.
             c.ellipse({-near_far, near_far}, {near_far, -near_far});
         },
         0},
        {"filled circle around",
         [](Canvas& c) {
             c.set_brush(Brush_style::solid, black);
             c.ellipse({INT_MIN, far}, {far, INT_MIN});
         },
         200 * 200},
        {"giant arc edge",
         [](Canvas& c) {
             // Both rays point left from a centre far to the right, one just above the image and
             // one below it. The arc between them crosses all 200 rows at column 50.
             c.arc({50, far}, {far, -far}, {0, -1}, {0, 300});
         },
         200},
        {"far ellipse",
         [](Canvas& c) {
             c.ellipse({far - 10, far - 10}, {far, far});
         },
         0},
        {"far polygon",
         [](Canvas& c) {
             // The top edge lies on row 0 and the sides are far away, so the triangle covers the
             // whole image.
             const Screen_point triangle[]{{INT_MIN, 0}, {far, 0}, {0, far}};
             c.set_brush(Brush_style::solid, black);
             c.polygon(triangle, 3);
         },
         200 * 200},
        {"far text",
         [](Canvas& c) {
             c.text_out({INT_MIN, INT_MIN}, "far away"), c.text_out({far, far}, "x");
         },
         0},
        {"giant text",
         [](Canvas& c) {
             c.set_font_height(far);
             c.text_out({-100000, -100000}, "far away");
         },
         -1},
    };
    for (const Case& c : cases) {
        const QImage image = paint(c.draw, 200, 200);
        // A count of -1 marks the giant text, which only has to return, as its pixels depend on
        // the font.
        if (c.painted_count >= 0) {
            EXPECT_EQ(painted(image).size(), static_cast<std::size_t>(c.painted_count)) << c.what;
        }
    }
}

TEST(PainterCanvas, EntitiesDrawThroughItAsTheyExpect)
{
    // A view with y up, as the drawing view maps the world: 1 unit per pixel.
    const auto y_up = [](double x, double y) {
        // The flip about 40 takes the drawing point (10,30) to the screen point (10,10), where the
        // cross is expected.
        return Screen_point{static_cast<std::int32_t>(std::lround(x)),
                            static_cast<std::int32_t>(std::lround(40 - y))};
    };
    const QImage cross = paint([&](Canvas& c) { Point_({10, 30, 0}, 1).Draw(c, y_up); });
    EXPECT_EQ(painted(cross),
              (Pixels{{8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}, {8, 12}, {9, 11}, {11, 9}, {12, 8}}));
    EXPECT_EQ(cross.pixel(10, 10), qRgb(255, 0, 0)) << "colour number 1 is red";

    const QImage quarter = paint(
        [&](Canvas& c) {
            // The centre (20.5,19.5) maps to (20.5,20.5) on screen, and the radius of 20.5 gives
            // the box from 0 to 41 that quarter_of() assumes.
            Arc_({20.5, 19.5, 0}, 20.5, 0, 90, 5).Draw(c, y_up);
        },
        50, 50);
    EXPECT_EQ(quarters_painted(quarter), std::set<Quarter>{upper_right})
        << "counter-clockwise in the drawing";

    // The box from 19.6 to 20.4 rounds to 20 on both sides and has no area, yet the circle must
    // stay visible as one pixel.
    const QImage dot = paint([&](Canvas& c) { Circle_({20, 20, 0}, 0.4, 3).Draw(c, y_up); });
    EXPECT_EQ(painted(dot), (Pixels{{20, 20}}));
}

TEST(PainterCanvas, SvgOutputHoldsThePrimitives)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(100, 100));
    generator.setViewBox(QRect(0, 0, 100, 100));
    {
        // The painter lives in an inner block because the SVG is complete only once painting has
        // ended, and the buffer is read after that.
        QPainter painter(&generator);
        PainterCanvas canvas(painter);
        canvas.set_font_face(Font_face::serif);
        canvas.set_pen_colour(red);
        canvas.move_to({10, 10});
        canvas.line_to({90, 90});
        canvas.ellipse({20, 60}, {60, 20});
        canvas.arc({20, 60}, {60, 20}, {80, 40}, {40, 0});
        const Screen_point triangle[]{{5, 5}, {50, 5}, {5, 50}};
        canvas.polygon(triangle, 3);
        canvas.set_font_height(14);
        canvas.text_out({10, 70}, "Hello SVG");
    }
    buffer.close();

    QXmlStreamReader xml(buffer.data());
    int shapes = 0;
    std::string text;
    bool red_stroke = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        // Qt chooses which element a shape becomes, so any of these names counts towards the line,
        // ellipse, arc and polygon drawn above.
        if (name == "path" || name == "polyline" || name == "polygon" || name == "ellipse" ||
            name == "circle" || name == "line")
            ++shapes;
        const auto stroke = xml.attributes().value("stroke");
        // The stroke may stand on an enclosing group instead of the shape, so every element is
        // searched for it.
        red_stroke = red_stroke || stroke == QLatin1String("#ff0000");
        // Reading the text moves the reader to the closing tag, child elements included, so
        // nothing inside is visited again by the loop.
        if (name == "text")
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toStdString();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GE(shapes, 4);
    EXPECT_TRUE(red_stroke);
    EXPECT_EQ(text, "Hello SVG");
}

// Segments drawn in one call paint exactly what move_to and line_to paint
// for each, thin or thick, solid or dashed, and leave the position at the
// last end.
TEST(PainterCanvas, SegmentsPaintAsEachMoveToAndLineTo)
{
    // Each pair of points is one segment. Among them are one of no length at (9,9), one that
    // crosses the image from outside, and a last one that lies wholly outside.
    const std::vector<Screen_point> ends{{20, 20}, {35, 20}, {20, 20},  {5, 22},  {20, 20},   {22, 36},
                                         {20, 20}, {18, 3},  {3, 3},    {37, 37}, {37, 3},    {3, 37},
                                         {9, 9},   {9, 9},   {-50, 30}, {90, 31}, {500, 500}, {600, 650}};
    const double dashes[]{3, 2};
    for (const int width : {1, 3}) {
        for (const bool dashed : {false, true}) {
            const auto setup = [&](Canvas& c) {
                c.set_pen_width(width);
                c.set_pen_colour(red);
                // A count of 0 gives the solid pen, so both cases go through the same setup. The
                // dashed runs also compare where the dashes fall on each segment.
                c.set_dash_pattern(dashes, dashed ? 2 : 0);
            };
            const QImage one_call = paint([&](Canvas& c) {
                setup(c);
                c.segments(ends.data(), static_cast<int>(ends.size() / 2));
                // This line starts from (600,650), the end of a segment that paints nothing, and
                // enters the image on its way to (30,5). If segments() left the position
                // elsewhere, its pixels would differ.
                c.line_to({30, 5});
            });
            const QImage one_by_one = paint([&](Canvas& c) {
                setup(c);
                for (std::size_t i = 0; i < ends.size(); i += 2) {
                    c.move_to(ends[i]);
                    c.line_to(ends[i + 1]);
                }
                c.line_to({30, 5});
            });
            EXPECT_EQ(one_call, one_by_one) << "width " << width << (dashed ? ", dashed" : "");
            // Two blank images would compare equal as well, so this makes sure that something was
            // drawn.
            EXPECT_FALSE(painted(one_call).empty());
        }
    }
}

} // namespace
