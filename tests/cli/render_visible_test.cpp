// What render shows in the extended reading, a probe picture per rule: the
// fit of what is drawn, hidden layers and entities, the colour index, true
// colours and the background, insertion crosses and point styles.

#include "support/dxf_text.h"
#include "support/run_command.h"
#include "support/temp_file.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// Pictures are square, so one number serves for both axes: with margins of 20 the drawn part has
// 160 pixels each way.
constexpr int side = 200;

// The body must already be DXF text made of whole code and value pairs, since it is pasted between
// the SECTION and ENDSEC pairs as it stands.
std::string section(std::string_view name, const std::string& body)
{
    return dxf_text({{0, "SECTION"}, {2, name}}) + body + dxf_text({{0, "ENDSEC"}});
}

// Layers A (colour 7), OFF (off, colour 1), FROZEN (frozen, colour 3).
const std::string layers = section("TABLES", dxf_text({{0, "TABLE"},
                                                       {2, "LAYER"},
                                                       {0, "LAYER"},
                                                       {2, "A"},
                                                       {70, "0"},
                                                       {62, "7"},
                                                       {0, "LAYER"},
                                                       {2, "OFF"},
                                                       {70, "0"},
                                                       {62, "-1"},
                                                       {0, "LAYER"},
                                                       {2, "FROZEN"},
                                                       {70, "1"},
                                                       {62, "3"},
                                                       {0, "ENDTAB"}}));

// The header is a whole section or an empty string, and the empty string leaves the drawing with
// no HEADER section at all. The layer table comes ahead of the entities that name its layers.
std::string drawing(const std::string& header, const std::string& body)
{
    return header + layers + section("ENTITIES", body) + dxf_text({{0, "EOF"}});
}

// Coordinates are passed as text, so a case controls the exact digits that reach the reader. The
// default colour 256 means "by layer": such a line on A comes out in A's colour 7.
std::string line(std::string_view layer, std::string_view x0, std::string_view y0, std::string_view x1,
                 std::string_view y1, std::string_view colour = "256")
{
    return dxf_text({{0, "LINE"}, {8, layer}, {62, colour}, {10, x0}, {20, y0}, {11, x1}, {21, y1}});
}

// A box that starts inside out (left and top at 200, right and bottom at -1) lets the first ink
// pixel set all four sides through plain min and max, with no special case.
struct Picture {
    QImage image;
    // Pixels of each colour but the background's.
    std::map<QRgb, int> inks;
    // The box of every pixel not of the background colour.
    int left = side, top = side, right = -1, bottom = -1;

    // Pixel columns start at 0, so right stays at -1 only when no pixel differed from the
    // background.
    bool blank() const { return right < 0; }
};

// Runs the real command line program, loads the PNG it wrote and tallies the pixels. The options
// are appended unquoted on purpose, so one string can carry several words, such as "--layer OFF
// --layer FROZEN".
Picture render(const std::string& dxf, const std::string& options = "")
{
    const Temp_file file(dxf);
    const fs::path png = file.folder() / "probe.png";
    const Run_result run =
        run_shell(shell_quoted(DXFSCOPE_CLI) + " render " + shell_quoted(file.path_string()) + " -o " +
                  shell_quoted(png.string()) + " --size " + std::to_string(side) + "x" +
                  std::to_string(side) + " " + options);
    // EXPECT rather than ASSERT here and below, because gtest's ASSERT macros return without a
    // value and so cannot stand in a function that returns a Picture.
    EXPECT_EQ(run.status, 0) << run.err;
    Picture picture;
    EXPECT_TRUE(picture.image.load(QString::fromStdString(png.string()), "PNG"));
    // The corner pixel stands for the background. That holds while the drawing keeps clear of the
    // corner, as the fit's margins of 20 pixels ensure.
    const QRgb background = picture.image.pixel(0, 0);
    for (int y = 0; y < picture.image.height(); ++y)
        for (int x = 0; x < picture.image.width(); ++x) {
            // Colours are compared exactly, so a blended edge pixel would count as an ink of its
            // own. The tests that count inks depend on lines being drawn in pure colours.
            const QRgb colour = picture.image.pixel(x, y);
            if (colour == background)
                continue;
            // A colour met for the first time enters the map with a count of 0 and is then raised
            // to 1.
            ++picture.inks[colour];
            picture.left = std::min(picture.left, x);
            picture.right = std::max(picture.right, x);
            picture.top = std::min(picture.top, y);
            picture.bottom = std::max(picture.bottom, y);
        }
    return picture;
}

// The SVG picture drawn over a clear image, as a page would show it.
QImage svg_on_clear_page(const std::string& dxf, const std::string& options)
{
    // Same command as in render(), but the .svg extension of the output picks the format, and the
    // result is painted by Qt's SVG renderer instead of being loaded as pixels.
    const Temp_file file(dxf);
    const fs::path svg = file.folder() / "probe.svg";
    const Run_result run =
        run_shell(shell_quoted(DXFSCOPE_CLI) + " render " + shell_quoted(file.path_string()) + " -o " +
                  shell_quoted(svg.string()) + " --size " + std::to_string(side) + "x" +
                  std::to_string(side) + " " + options);
    EXPECT_EQ(run.status, 0) << run.err;
    QSvgRenderer renderer(QString::fromStdString(svg.string()));
    EXPECT_TRUE(renderer.isValid());
    // The format needs an alpha channel: a pixel the SVG does not paint keeps alpha 0, which is
    // how a test tells a missing background from a white one.
    QImage page(side, side, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so without this fill the unpainted pixels would hold
    // arbitrary values.
    page.fill(Qt::transparent);
    QPainter painter(&page);
    renderer.render(&painter);
    return page;
}

// Claims a box from (100, 100) to (200, 200), which misses the circle it is paired with, as that
// one spans only -5 to 5.
const std::string stale_header = section(
    "HEADER", dxf_text({{9, "$EXTMIN"}, {10, "100"}, {20, "100"}, {9, "$EXTMAX"}, {10, "200"}, {20, "200"}}));

} // namespace

// Each case draws something as wide as it is high, so the fit has to touch the margins on all four
// sides at once.
TEST(Render_visible, the_fit_centres_what_is_drawn_whatever_the_header_says)
{
    // The headers are wrong in different ways: a box elsewhere, none at all, and one whose minimum
    // of 1e20 lies above its maximum of -1e20. The expected pixels are the same for all three.
    const struct {
        const char* what;
        std::string dxf;
    } cases[] = {
        {"stale header",
         drawing(stale_header, dxf_text({{0, "CIRCLE"}, {8, "A"}, {10, "0"}, {20, "0"}, {40, "5"}}))},
        {"no header, far from the origin", drawing("", line("A", "500000", "4000000", "500100", "4000100"))},
        {"header at the defaults", drawing(section("HEADER", dxf_text({{9, "$EXTMIN"},
                                                                       {10, "1e20"},
                                                                       {20, "1e20"},
                                                                       {9, "$EXTMAX"},
                                                                       {10, "-1e20"},
                                                                       {20, "-1e20"}})),
                                           line("A", "-3", "-3", "3", "3"))},
    };
    for (const auto& c : cases) {
        const Picture picture = render(c.dxf);
        // A blank picture would still hold left = 200 and right = -1, and the four checks below
        // would then fail with misleading numbers.
        ASSERT_FALSE(picture.blank()) << c.what;
        // Fitted with margins of 20 and centred.
        EXPECT_NEAR(picture.left, 20, 1) << c.what;
        EXPECT_NEAR(picture.top, 20, 1) << c.what;
        // Columns 180 to 199 form the right margin, so the last drawn column is 200 - 21 = 179,
        // give or take a pixel of rounding.
        EXPECT_NEAR(picture.right, side - 21, 1) << c.what;
        EXPECT_NEAR(picture.bottom, side - 21, 1) << c.what;
    }
    // The classic reading still fits the header's box: the circle lies
    // outside it.
    EXPECT_TRUE(render(cases[0].dxf, "--classic").blank());
}

// Every line has a colour of its own (black, red, green, blue, magenta), so the inks in the
// picture tell which lines were drawn.
TEST(Render_visible, hidden_layers_and_entities_are_not_drawn_unless_asked)
{
    // The last two lines lie on the visible layer A and are held back by their own flags: group 60
    // marks an entity invisible, group 67 puts it in paper space.
    const std::string dxf =
        drawing("", line("A", "0", "0", "10", "0") + line("OFF", "0", "5", "10", "5") +
                        line("FROZEN", "0", "10", "10", "10") +
                        dxf_text({{0, "LINE"}, {8, "A"}, {60, "1"}, {62, "5"}, {11, "10"}, {21, "10"}}) +
                        dxf_text({{0, "LINE"}, {8, "A"}, {67, "1"}, {62, "6"}, {11, "10"}, {21, "10"}}));
    const QRgb black = qRgb(0, 0, 0), red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
    // Naming layers replaces the usual choice in both directions: OFF and FROZEN appear although
    // hidden, and A disappears because it is not named.
    const struct {
        const char* options;
        bool black, red, green;
    } cases[] = {
        {"", true, false, false},
        {"--all-layers", true, true, true},
        {"--layer OFF --layer FROZEN", false, true, true},
        {"--layer A", true, false, false},
    };
    for (const auto& c : cases) {
        const Picture picture = render(dxf, c.options);
        // A map holds a key at most once, so count() says whether the colour occurs at all, not
        // how many pixels have it.
        EXPECT_EQ(picture.inks.count(black) == 1, c.black) << c.options;
        EXPECT_EQ(picture.inks.count(red) == 1, c.red) << c.options;
        EXPECT_EQ(picture.inks.count(green) == 1, c.green) << c.options;
        EXPECT_EQ(picture.inks.count(qRgb(0, 0, 255)), 0u) << "invisible entity drawn: " << c.options;
        EXPECT_EQ(picture.inks.count(qRgb(255, 0, 255)), 0u) << "paper space drawn: " << c.options;
    }
    // The fit follows what is shown: the one line on A spans the width alone.
    const Picture shown = render(dxf);
    EXPECT_EQ(shown.top, shown.bottom);
}

TEST(Render_visible, colours_follow_the_index_true_colours_and_the_background)
{
    // The four lines test colour 8, colour 250, by layer (7 on A) and a true colour. 1193046 is
    // 0x123456, and it has to win over the index 1, red, given on the same line.
    const std::string dxf = drawing(
        "",
        line("A", "0", "0", "10", "0", "8") + line("A", "0", "2", "10", "2", "250") +
            line("A", "0", "4", "10", "4") +
            dxf_text({{0, "LINE"}, {8, "A"}, {62, "1"}, {420, "1193046"}, {20, "6"}, {11, "10"}, {21, "6"}}));
    const Picture light = render(dxf);
    EXPECT_EQ(light.image.pixel(0, 0), qRgb(255, 255, 255));
    for (const QRgb ink : {qRgb(128, 128, 128), qRgb(0, 0, 0), qRgb(0x12, 0x34, 0x56)})
        EXPECT_EQ(light.inks.count(ink), 1u) << std::hex << ink;
    // Four lines give three inks, because 250 and 7 share black.
    EXPECT_EQ(light.inks.size(), 3u) << "250 is black too";

    const Picture dark = render(dxf, "--background dark");
    EXPECT_EQ(dark.image.pixel(0, 0), qRgb(0x21, 0x28, 0x30));
    // 7 (and black) turn white on the dark background.
    EXPECT_EQ(dark.inks.count(qRgb(255, 255, 255)), 1u);
    // Both black lines must have changed, the one with colour 250 as well as the one with 7.
    EXPECT_EQ(dark.inks.count(qRgb(0, 0, 0)), 0u);

    // The dark SVG brings its background along, under the white of 7; the
    // light one leaves the page's.
    const QImage dark_svg = svg_on_clear_page(dxf, "--background dark");
    EXPECT_EQ(dark_svg.pixel(0, 0), qRgb(0x21, 0x28, 0x30));
    // One pixel of exact white is enough; the loops stop at the first, so the test does not depend
    // on where the line falls.
    bool white_line = false;
    for (int x = 0; x < side && !white_line; ++x)
        for (int y = 0; y < side && !white_line; ++y)
            white_line = dark_svg.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white_line);
    // Alpha 0 in the corner shows that the light SVG paints no background of its own.
    EXPECT_EQ(qAlpha(svg_on_clear_page(dxf, "").pixel(0, 0)), 0);

    // The classic table draws 8 olive.
    EXPECT_EQ(render(dxf, "--classic").inks.count(qRgb(128, 128, 0)), 1u);
}

TEST(Render_visible, an_expanded_insert_has_no_cross_and_points_follow_the_header)
{
    // The block's line runs from x = 10 to 20, away from the insertion point at the origin, so a
    // cross there would add rows of its own.
    const std::string block =
        section("BLOCKS", dxf_text({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {10, "0"}, {20, "0"}}) +
                              line("0", "10", "0", "20", "0") + dxf_text({{0, "ENDBLK"}}));
    // Put together by hand because drawing() has no place for a BLOCKS section between the tables
    // and the entities.
    const std::string inserted =
        section("HEADER", "") + layers + block +
        section("ENTITIES", dxf_text({{0, "INSERT"}, {8, "A"}, {2, "B"}, {10, "0"}, {20, "0"}})) +
        dxf_text({{0, "EOF"}});
    // Only the block's line: one row of pixels.
    const Picture insert = render(inserted);
    ASSERT_FALSE(insert.blank());
    EXPECT_EQ(insert.top, insert.bottom);
    // The classic reading draws the cross alone.
    EXPECT_FALSE(render(inserted, "--classic").blank());

    // A point between two short lines that set the fit: 200 pixels for 20 units.
    const auto points = [](std::string_view mode, std::string_view size) {
        // The two stubs, each 0.1 long, stretch the extents to 20 by 20 units. The margins leave
        // 160 pixels, hence 8 per unit. The stubs are black and the point is red, so counting red
        // measures the point alone.
        return drawing(section("HEADER", dxf_text({{9, "$PDMODE"}, {70, mode}, {9, "$PDSIZE"}, {40, size}})),
                       line("A", "-10", "-10", "-10", "-9.9") + line("A", "10", "10", "10", "9.9") +
                           dxf_text({{0, "POINT"}, {8, "A"}, {62, "1"}, {10, "0"}, {20, "0"}}));
    };
    // The ranges follow from the shape: a + of two 16 pixel strokes gives about 32, a square of
    // side 16 about 4 x 16 = 64, and a tick of half the size 8. A negative size is a percentage:
    // 10 % of 200 makes two diagonals of about 20.
    const struct {
        const char* mode;
        const char* size;
        int pixels_min, pixels_max; // red pixels
    } cases[] = {
        {"0", "0", 1, 1},     // a dot
        {"1", "0", 0, 0},     // nothing
        {"2", "2", 30, 40},   // + two units wide: 16 pixels of 8 per unit
        {"3", "-10", 38, 42}, // x a tenth of the picture's 200 pixels high
        {"4", "2", 8, 9},     // a tick upwards
        {"33", "2", 30, 80},  // a circle around nothing
        {"64", "2", 60, 70},  // a square around a dot
    };
    for (const auto& c : cases) {
        const Picture picture = render(points(c.mode, c.size));
        // A colour that was never drawn has no entry, and it counts as 0 pixels, which is what
        // mode 1 expects.
        const auto red = picture.inks.find(qRgb(255, 0, 0));
        const int count = red == picture.inks.end() ? 0 : red->second;
        EXPECT_GE(count, c.pixels_min) << "mode " << c.mode;
        EXPECT_LE(count, c.pixels_max) << "mode " << c.mode;
    }
}
