// Line styles as painted: dashes on a QImage (a LINE starts its pattern anew,
// a polyline runs it on), dashes under a pixel drawn solid, lineweights in
// pixels, and the SVG canvas's stroke-dasharray.

#include "database/dxf_layer.h"
#include "database/entity_list.h"
#include "dxf_read/dxf_reader.h"
#include "platform/qt/painter_canvas.h"
#include "platform/qt/text/qt_svg_fonts.h"
#include "platform/svg_canvas.h"
#include "support/dxf_text.h"
#include "support/scripted_prompts.h"
#include "support/string_output.h"
#include "view/painting/paint_drawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

namespace {

// The image is side by side pixels, with world (0, 0) set in by origin from the left and bottom
// edges. At 20 pixels a unit, y = 1 is therefore row 200 - 20 - 20 = 160.
constexpr int side = 200;
constexpr int origin = 20;

// DASHED is a dash of 0.5 and a gap of 0.25 at $LTSCALE 1; layer "0" plain.
std::string drawing(const std::string& entities)
{
    // The entities go in between the opened ENTITIES section and its ENDSEC, so the caller passes
    // bare entities. Group 73 counts the pattern's two items and group 40 is their total length,
    // 0.5 + 0.25 = 0.75; keep both in step with the 49 groups, where a negative length is a gap.
    return dxf_text({{0, "SECTION"},
                     {2, "TABLES"},
                     {0, "TABLE"},
                     {2, "LTYPE"},
                     {0, "LTYPE"},
                     {2, "DASHED"},
                     {72, "65"},
                     {73, "2"},
                     {40, "0.75"},
                     {49, "0.5"},
                     {49, "-0.25"},
                     {0, "ENDTAB"},
                     {0, "ENDSEC"},
                     {0, "SECTION"},
                     {2, "ENTITIES"}}) +
           entities + dxf_text({{0, "ENDSEC"}, {0, "EOF"}});
}

// A horizontal LINE on layer "0": the same y is written for both ends. The extra pairs follow the
// coordinates and still belong to this entity, such as group 6 for the linetype or 370 for the
// lineweight.
std::string line(double x0, double y, double x1, std::initializer_list<Dxf_pair> extra = {})
{
    const std::string a = std::to_string(x0);
    const std::string b = std::to_string(y);
    const std::string c = std::to_string(x1);
    return dxf_text({{0, "LINE"}, {8, "0"}, {10, a}, {20, b}, {11, c}, {21, b}}) + dxf_text(extra);
}

// Reads a drawing once and can then paint it many times at different scales. The plain pointers in
// lists lead into what layers holds, so layers must stay alive and unchanged for as long as lists
// is used.
struct Painted {
    Layer_sequence layers;
    std::vector<Entity_List*> lists;

    explicit Painted(const std::string& text)
    {
        Scripted_prompts prompts;
        // The span only points at the characters of text. The reader is local and gone when the
        // constructor returns, so the text may be a temporary, as it is in most tests here.
        DXF_Reader reader(std::span<const char>(text.data(), text.size()));
        reader.read_file();
        layers = reader.take_layers();
        for (const auto& layer : layers)
            for (const auto& list : layer->entity_lists())
                lists.push_back(list.get());
    }

    // World (0, 0) at pixel (origin, side - origin), `scale` pixels a unit.
    void paint(Canvas& canvas, double scale, bool lineweights) const
    {
        // World y grows upwards and pixel rows grow downwards, hence the subtraction. Coordinates
        // are rounded to the nearest pixel.
        const auto map = [&](double x, double y) {
            return Screen_point{static_cast<std::int32_t>(std::lround(origin + x * scale)),
                                static_cast<std::int32_t>(std::lround(side - origin - y * scale))};
        };
        Paint_options options;
        // Must be the same scale as in map: the tests expect a dash of 0.5 units to come out as 10
        // pixels when map puts 20 pixels to a unit.
        options.pixels_per_unit = scale;
        options.lineweights = lineweights;
        paint_drawing(canvas, lists, options, map);
    }

    QImage image(double scale, bool lineweights = false) const
    {
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        PainterCanvas canvas(painter);
        paint(canvas, scale, lineweights);
        return picture;
    }
};

// Any colour other than pure white counts as ink, however pale.
bool inked(const QImage& image, int x, int y)
{
    return image.pixel(x, y) != QColor(Qt::white).rgb();
}

// The row's pixels from x0 to x1 (excluded) as '#' (inked) and '.'.
std::string row(const QImage& image, int y, int x0, int x1)
{
    std::string text;
    for (int x = x0; x < x1; ++x)
        text += inked(image, x, y) ? '#' : '.';
    return text;
}

TEST(Line_style_pixels, a_line_draws_its_dashes_from_its_start)
{
    // 20 pixels a unit: dashes of 10, gaps of 5.
    const QImage image = Painted(drawing(line(0, 1, 3, {{6, "DASHED"}}))).image(20);
    // The line is 60 pixels long; the first 30 hold two full rounds of the pattern, 10 inked and 5
    // blank each.
    EXPECT_EQ(row(image, side - origin - 20, origin, origin + 30), "##########.....##########.....");
}

TEST(Line_style_pixels, a_polyline_runs_its_pattern_on_and_each_line_starts_anew)
{
    // Two pieces of 0.6 (12 pixels): the second LINE starts with a dash, the
    // polyline's second segment is still in the gap (10 to 15).
    const std::string lines = line(0, 1, 0.6, {{6, "DASHED"}}) + line(0.6, 1, 1.2, {{6, "DASHED"}});
    // An open polyline (group 70 is 0) of three points at y = 3, clear of the two LINEs at y = 1
    // so that each has a pixel row to itself.
    const std::string polyline = dxf_text({{0, "LWPOLYLINE"},
                                           {8, "0"},
                                           {6, "DASHED"},
                                           {90, "3"},
                                           {70, "0"},
                                           {10, "0"},
                                           {20, "3"},
                                           {10, "0.6"},
                                           {20, "3"},
                                           {10, "1.2"},
                                           {20, "3"}});
    const QImage image = Painted(drawing(lines + polyline)).image(20);
    const int line_row = side - origin - 20;
    const int polyline_row = side - origin - 60;
    // Pixel 13 lies just past the joint at pixel 12. The second LINE began a fresh dash there,
    // while the polyline is 13 pixels into its pattern, inside the gap.
    EXPECT_TRUE(inked(image, origin + 13, line_row));
    EXPECT_FALSE(inked(image, origin + 13, polyline_row));
    // The gap runs on over the joint to pixel 15, and the next dash fills the remaining 9 of the
    // 24 pixels.
    EXPECT_EQ(row(image, polyline_row, origin, origin + 24), "##########.....#########");
}

TEST(Line_style_pixels, dashes_under_a_pixel_draw_solid)
{
    // At 1 pixel a unit the dash is half a pixel: the line is solid, as
    // without a linetype.
    const QImage dashed = Painted(drawing(line(0, 1, 100, {{6, "DASHED"}}))).image(1);
    const QImage plain = Painted(drawing(line(0, 1, 100))).image(1);
    // Compares the whole images, so a stray mark anywhere fails as well as a hole in the line.
    EXPECT_EQ(dashed, plain);
    EXPECT_EQ(row(dashed, side - origin - 1, origin, origin + 100), std::string(100, '#'));
}

TEST(Line_style_pixels, lineweights_are_pixels_at_96_dots_per_inch_when_asked)
{
    struct Case {
        const char* weight;
        int pixels;
    };
    // Group 370 is in hundredths of a millimetre. A weight of 50 is 0.5 / 25.4 * 96 = 1.89, so 2
    // pixels; 100 gives 3.78, so 4; 211 gives 7.97, so 8. Weight 0 still paints one pixel.
    const Case cases[] = {{"0", 1}, {"25", 1}, {"50", 2}, {"100", 4}, {"211", 8}};
    for (const Case& c : cases) {
        const Painted painted(drawing(line(0, 5, 8, {{370, c.weight}})));
        // Counts ink down one column. The line is 8 * 20 = 160 pixels long, so origin + 80 is its
        // middle, away from whatever its ends look like, and nothing else is in the drawing to be
        // counted.
        const auto thickness = [](const QImage& image) {
            int count = 0;
            for (int y = 0; y < side; ++y)
                count += inked(image, origin + 80, y) ? 1 : 0;
            return count;
        };
        EXPECT_EQ(thickness(painted.image(20, true)), c.pixels) << c.weight;
        EXPECT_EQ(thickness(painted.image(20, false)), 1) << c.weight;
    }
}

TEST(Line_style_pixels, the_svg_canvas_gives_each_dashed_element_its_dasharray)
{
    // Two dashed elements with a plain line between them, so a dash pattern that stuck to the next
    // element would be counted too. At 20 pixels a unit the pattern is 0.5 * 20 = 10 and 0.25 * 20
    // = 5.
    const Painted painted(
        drawing(line(0, 1, 3, {{6, "DASHED"}}) + line(0, 2, 3) +
                dxf_text({{0, "CIRCLE"}, {8, "0"}, {6, "DASHED"}, {10, "4"}, {20, "4"}, {40, "2"}})));
    String_output out;
    Qt_svg_fonts fonts;
    Svg_canvas canvas(out, side, side, "picture", fonts);
    painted.paint(canvas, 20, false);
    canvas.finish();
    const std::string& svg = out.written;
    std::size_t dashed = 0;
    // Searching again from at + 1 steps past each match, so every element with this pattern is
    // counted once.
    for (std::size_t at = svg.find("stroke-dasharray=\"10 5\""); at != std::string::npos;
         at = svg.find("stroke-dasharray=\"10 5\"", at + 1))
        ++dashed;
    EXPECT_EQ(dashed, 2U) << svg;
    // The plain line has none.
    EXPECT_NE(svg.find("<polyline points=\"20,140.5 80,140.5\"/>"), std::string::npos) << svg;
}

} // namespace
