// Texts placed by their baseline, on real fonts: which face a style's font
// name gets, and where the letters land in pixels.

#include "platform/qt/painter_canvas.h"
#include "platform/qt/text/text_faces.h"

#include "entities/text.h"
#include "support/pixel_sets.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QImage drawn(const std::unique_ptr<Text_>& text, double scale, int size = 200)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    // World y up, origin at the picture's bottom left.
    const auto map = [&](double x, double y) {
        return Screen_point{static_cast<std::int32_t>(std::lround(x * scale)),
                            static_cast<std::int32_t>(std::lround(size - y * scale))};
    };
    text->Draw(canvas, map);
    painter.end();
    return image;
}

std::unique_ptr<Text_> placed_text(const char* shown, const Text_groups& groups, const Point3D& at,
                                   double height)
{
    auto text = std::make_unique<Text_>(at, shown, height, 0);
    text->placement = std::make_unique<const Text_placement>(place_text(groups, at, height, shown));
    return text;
}

struct Installed_measure {
    Installed_measure() { install_text_measure(&measure); }
    ~Installed_measure() { install_text_measure(nullptr); }
    Qt_text_measure measure;
};

} // namespace

TEST(TextFaces, FontNamesPickPackagedFaces)
{
    struct Case {
        const char* font_name;
        const char* family;
    };
    const Case cases[] = {
        {"txt", "DejaVu Sans"},           {"SIMPLEX.SHX", "DejaVu Sans"},
        {"arial.ttf", "Liberation Sans"}, {"C:\\Windows\\Fonts\\times.ttf", "Liberation Serif"},
        {"cour.ttf", "Liberation Mono"},  {"no such font.ttf", "DejaVu Sans"},
    };
    Text_faces faces;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font_name);
        const Text_face& face = faces.face(c.font_name);
        EXPECT_EQ(face.family.toStdString(), c.family);
        EXPECT_GT(face.cap_pixels, 0.5 * face.em_pixels);
    }
    // Shape font letters are about as wide as they are tall.
    Qt_text_measure measure;
    EXPECT_NEAR(measure.advance("txt", "HHHH") / 4, 1.0, 0.1);
}

TEST(TextFaces, ShapeFontTextIsAsWideAsItsLettersLaidOut)
{
    // The letter table must give what the full layout of the face gives,
    // pairs that other faces kern and ligatures included.
    Text_faces faces;
    const Text_face& face = faces.face("simplex.shx");
    Qt_text_measure measure;
    for (const char* shown :
         {"Hello World", "AVAV To Wa", "fi fl ffi",
          "\xc3\x98"
          "25 \xc2\xb1"
          "0.1 \xc2\xb0"
          "C",
          "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", "\xce\x91\xce\x92\xce\x93"}) {
        SCOPED_TRACE(shown);
        const double laid_out = QFontMetricsF(face.font).horizontalAdvance(QString::fromUtf8(shown)) *
                                face.stretch / face.cap_pixels;
        EXPECT_NEAR(measure.advance("simplex.shx", shown), laid_out, 1e-9 * laid_out);
    }
}

TEST(TextFaces, TrueTypeTextsKeepTheirShapedWidthsWhenRemembered)
{
    // Widths of shaped faces are remembered by whole text: asked again, in
    // any order, before and after the memory starts afresh, a text keeps the
    // width of its full layout, kerning and ligatures included, never the sum
    // of its letters.
    Text_faces faces;
    const Text_face& face = faces.face("arial.ttf");
    const auto laid_out = [&](const char* shown) {
        return QFontMetricsF(face.font).horizontalAdvance(QString::fromUtf8(shown)) * face.stretch /
               face.cap_pixels;
    };
    Qt_text_measure measure;
    const char* const shown[] = {"AV", "A", "V", "AVAV To Wa", "office", "AV"};
    for (int round = 0; round < 2; ++round) {
        for (const char* text : shown) {
            SCOPED_TRACE(text);
            EXPECT_EQ(measure.advance("arial.ttf", text), laid_out(text));
        }
        // Enough different texts to overflow the memory once.
        for (int i = 0; i < 20000; ++i)
            measure.advance("arial.ttf", std::to_string(i));
    }
    EXPECT_LT(measure.advance("arial.ttf", "AV"),
              measure.advance("arial.ttf", "A") + measure.advance("arial.ttf", "V"));
}

TEST(TextFaces, BaselineOfHSitsOnTheInsertionPoint)
{
    const Installed_measure installed;
    // Cap height 10 at 3 pixels per unit: 30 pixels high, baseline at y 150.
    for (const char* font : {"txt", "arial.ttf"}) {
        SCOPED_TRACE(font);
        Text_groups groups;
        groups.font = font;
        const Bounds ink = bounds_of(inked(drawn(placed_text("H", groups, {10, 50 / 3.0, 0}, 10), 3)));
        EXPECT_NEAR(ink.bottom + 1, 150, 1);
        EXPECT_NEAR(ink.top, 120, 1);
        EXPECT_NEAR(ink.left, 30, 4); // the letter's side bearing
    }
}

TEST(TextFaces, RightAlignedTextEndsAtItsAlignmentPoint)
{
    const Installed_measure installed;
    Text_groups groups;
    groups.font = "arial.ttf";
    groups.horizontal = text_right;
    groups.alignment_point = make_point3D(60, 20, 0);
    const Bounds ink = bounds_of(inked(drawn(placed_text("HH", groups, {0, 0, 0}, 10), 3)));
    Text_faces faces;
    const Text_face& face = faces.face("arial.ttf");
    const double bearing_pixels = QFontMetricsF(face.font).rightBearing('H') / face.cap_pixels * 30;
    EXPECT_NEAR(ink.right + 1, 180 - bearing_pixels, 1); // the space right of the letter
    EXPECT_NEAR(ink.bottom + 1, 140, 1);
}

TEST(TextFaces, TurnedTextRunsUpTheScreen)
{
    const Installed_measure installed;
    Text_groups groups;
    groups.rotation_degrees = 90;
    const Bounds ink = bounds_of(inked(drawn(placed_text("HHH", groups, {50, 10, 0}, 10), 2)));
    // The baseline is the line x = 100; the capitals reach 20 pixels left of it.
    EXPECT_NEAR(ink.right + 1, 100, 1);
    EXPECT_NEAR(ink.left, 80, 1);
    EXPECT_LT(ink.bottom, 180);
    EXPECT_GT(ink.bottom - ink.top, 40);
}
