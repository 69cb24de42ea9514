// The SVG canvas against the painter canvas: the same calls, the SVG drawn by
// Qt's SVG renderer, must cover the same pixels within what smoothing moves.

#include "platform/svg_canvas.h"

#include "platform/qt/painter_canvas.h"
#include "platform/qt/text/qt_svg_fonts.h"
#include "support/pixel_sets.h"
#include "support/string_output.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr Screen_colour red = 0x0000FF; // 0x00BBGGRR
constexpr int side = 64;

using Draw = std::function<void(Canvas&)>;

std::string svg_text(const Draw& draw)
{
    String_output out;
    Qt_svg_fonts fonts;
    Svg_canvas canvas(out, side, side, "picture", fonts);
    draw(canvas);
    canvas.finish();
    return out.written;
}

QImage white_image()
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage raster_picture(const Draw& draw)
{
    QImage image = white_image();
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    draw(canvas);
    return image;
}

QImage svg_picture(const Draw& draw)
{
    const std::string svg = svg_text(draw);
    QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    EXPECT_TRUE(renderer.isValid()) << svg;
    QImage image = white_image();
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

std::string listed(const Pixels& pixels)
{
    std::string text;
    for (const auto& [x, y] : pixels)
        text += std::to_string(x) + "," + std::to_string(y) + " ";
    return text;
}

// The drawing with a red pen, as the cases below draw.
Draw in_red(const Draw& draw)
{
    return [&draw](Canvas& canvas) {
        canvas.set_pen_colour(red);
        draw(canvas);
    };
}

void line(Canvas& c, Screen_point from, Screen_point to)
{
    c.move_to(from);
    c.line_to(to);
}

TEST(Svg_canvas, CoversThePixelsThePainterCanvasPaints)
{
    const Screen_point centre{32, 32};
    const Draw star = [&](Canvas& c) {
        for (const Screen_point to :
             {Screen_point{60, 32}, Screen_point{60, 45}, Screen_point{58, 58}, Screen_point{45, 61},
              Screen_point{32, 62}, Screen_point{10, 55}, Screen_point{3, 33}, Screen_point{4, 20},
              Screen_point{12, 3}, Screen_point{32, 2}, Screen_point{47, 5}, Screen_point{61, 11}})
            line(c, centre, to);
    };
    const Screen_point zigzag[]{{4, 60}, {14, 20}, {24, 50}, {40, 8}, {58, 30}, {58, 58}};
    const Screen_point quadrilateral[]{{6, 6}, {57, 12}, {40, 58}, {10, 40}};
    const struct Case {
        const char* name;
        Draw draw;
    } cases[] = {
        {"thin lines in every direction", star},
        {"thick lines in every direction",
         [&](Canvas& c) {
             c.set_pen_width(3);
             star(c);
         }},
        {"ellipse",
         [](Canvas& c) {
             c.ellipse({4, 14}, {61, 47});
         }},
        {"circle given by its other corners",
         [](Canvas& c) {
             c.ellipse({10, 52}, {52, 10});
         }},
        {"thick circle",
         [](Canvas& c) {
             c.set_pen_width(3);
             c.ellipse({10, 10}, {52, 52});
         }},
        {"filled ellipse and polygon",
         [&](Canvas& c) {
             c.set_brush(Brush_style::solid, red);
             c.ellipse({2, 2}, {30, 40});
             c.polygon(quadrilateral, 4);
         }},
        {"quarter arc from the right to the top",
         [](Canvas& c) {
             c.arc({8, 8}, {56, 56}, {60, 32}, {32, 0});
         }},
        {"three quarters from the top round to the right",
         [](Canvas& c) {
             c.arc({8, 8}, {56, 56}, {32, 0}, {60, 32});
         }},
        {"arc on a wide ellipse",
         [](Canvas& c) {
             c.arc({2, 20}, {62, 44}, {2, 2}, {2, 62});
         }},
        {"arc with equal rays is the whole ellipse",
         [](Canvas& c) {
             c.arc({6, 10}, {58, 54}, {0, 0}, {16, 16});
         }},
        {"thick arc",
         [](Canvas& c) {
             c.set_pen_width(3);
             c.arc({8, 8}, {56, 56}, {0, 60}, {60, 0});
         }},
        {"hollow polygon", [&](Canvas& c) { c.polygon(quadrilateral, 4); }},
        {"thin polyline", [&](Canvas& c) { c.polyline(zigzag, 6); }},
        {"thick polyline",
         [&](Canvas& c) {
             c.set_pen_width(3);
             c.polyline(zigzag, 6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Draw draw = in_red(c.draw);
        const Pixels raster = inked(raster_picture(draw), qRgb(255, 0, 0));
        const Pixels svg = inked(svg_picture(draw), qRgb(255, 0, 0));
        ASSERT_FALSE(raster.empty());
        EXPECT_EQ(listed(strays(svg, raster)), "") << "drawn in the SVG only";
        EXPECT_EQ(listed(strays(raster, svg)), "") << "painted on the raster only";
        // Lines of the same width: about as many pixels either way.
        EXPECT_NEAR(static_cast<double>(svg.size()), static_cast<double>(raster.size()), raster.size() * 0.2);
    }
}

TEST(Svg_canvas, StraightEdgesLandOnTheSamePixelsAsOnTheRaster)
{
    const Screen_point rectangle[]{{8, 40}, {50, 40}, {50, 58}, {8, 58}};
    const struct Case {
        const char* name;
        Draw draw;
    } cases[] = {
        {"thin lines leave out their end points",
         [](Canvas& c) {
             line(c, {10, 5}, {50, 5});
             line(c, {50, 9}, {10, 9});
             line(c, {5, 12}, {5, 50});
             line(c, {9, 50}, {9, 12});
         }},
        {"hollow and filled rectangles",
         [&](Canvas& c) {
             c.polygon(rectangle, 4);
             c.set_brush(Brush_style::solid, red);
             const Screen_point filled[]{{20, 10}, {40, 10}, {40, 30}, {20, 30}};
             c.polygon(filled, 4);
         }},
        {"pixels",
         [](Canvas& c) {
             for (int i = 0; i < 8; ++i)
                 c.set_pixel({3 + 7 * i, 60 - 7 * i}, red);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Draw draw = in_red(c.draw);
        EXPECT_EQ(listed(inked(svg_picture(draw), qRgb(255, 0, 0))),
                  listed(inked(raster_picture(draw), qRgb(255, 0, 0))));
    }
}

TEST(Svg_canvas, EllipsesAndArcsStayInsideTheBoxWithoutItsRightAndBottomEdge)
{
    for (const int width : {1, 3}) {
        const Draw draw = [&](Canvas& c) {
            c.set_pen_colour(red);
            c.set_pen_width(width);
            c.ellipse({6, 8}, {58, 40});
            c.arc({6, 20}, {58, 62}, {58, 20}, {6, 20});
        };
        const Bounds raster = bounds_of(inked(raster_picture(draw), qRgb(255, 0, 0)));
        const Bounds svg = bounds_of(inked(svg_picture(draw), qRgb(255, 0, 0)));
        SCOPED_TRACE(width);
        // The raster's wide curves lean half a pixel up and left of the
        // pixel centres the SVG strokes run through.
        const int leaning = width == 1 ? 0 : 1;
        EXPECT_NEAR(svg.left, raster.left, leaning);
        EXPECT_NEAR(svg.top, raster.top, leaning);
        EXPECT_NEAR(svg.right, raster.right, leaning);
        EXPECT_NEAR(svg.bottom, raster.bottom, leaning);
    }
}

TEST(Svg_canvas, TextSitsInItsCellAsOnTheRasterWithTheBrushBehindIt)
{
    for (const Brush_style brush : {Brush_style::hollow, Brush_style::solid}) {
        for (const int height : {12, 30}) {
            const Draw draw = [&](Canvas& c) {
                c.set_brush(brush, 0xFF0000);
                c.set_font_height(height);
                c.set_font_colour(red);
                c.text_out({4, 10}, "Hgjp");
            };
            const QImage raster_image = raster_picture(draw);
            const QImage svg_image = svg_picture(draw);
            const Bounds raster = bounds_of(inked(raster_image, qRgb(255, 0, 0)));
            const Bounds svg = bounds_of(inked(svg_image, qRgb(255, 0, 0)));
            SCOPED_TRACE(testing::Message() << "height " << height << " brush " << static_cast<int>(brush));
            EXPECT_NEAR(svg.left, raster.left, 1);
            EXPECT_NEAR(svg.top, raster.top, 1);
            EXPECT_NEAR(svg.right, raster.right, 2);
            EXPECT_NEAR(svg.bottom, raster.bottom, 1);
            const Bounds raster_cell = bounds_of(inked(raster_image, qRgb(0, 0, 255)));
            const Bounds svg_cell = bounds_of(inked(svg_image, qRgb(0, 0, 255)));
            EXPECT_EQ(svg_cell.left, raster_cell.left);
            EXPECT_EQ(svg_cell.top, raster_cell.top);
            EXPECT_NEAR(svg_cell.right, raster_cell.right, 1);
            EXPECT_NEAR(svg_cell.bottom, raster_cell.bottom, 1);
        }
    }
}

TEST(Svg_canvas, FramedTextsNameTheBoldOrItalicFaceTheRasterDrawsWith)
{
    // "|b1" and "|i1" are how MTEXT's \f code asks for bold and italic.
    const struct {
        const char* font;
        bool bold;
        bool italic;
    } cases[] = {{"arial.ttf", false, false},
                 {"arial.ttf|b1", true, false},
                 {"arial.ttf|i1", false, true},
                 {"arialbi.ttf", true, true}};
    for (const auto& c : cases) {
        const std::string svg = svg_text([&](Canvas& canvas) {
            canvas.set_font_colour(red);
            canvas.text_framed(Text_frame{2, 40, 10, 0, 0, -10}, c.font, "WMW");
        });
        SCOPED_TRACE(svg);
        EXPECT_EQ(svg.find("font-family=\"Liberation Sans\"") != std::string::npos, true);
        EXPECT_EQ(svg.find("font-weight=\"bold\"") != std::string::npos, c.bold);
        EXPECT_EQ(svg.find("font-style=\"italic\"") != std::string::npos, c.italic);
    }
}

} // namespace
