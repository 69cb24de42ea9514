// Small upright texts drawn as glyph runs land where the scaled text lands.

#include "platform/qt/text/glyph_runs.h"
#include "platform/qt/text/text_faces.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTransform>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QImage blank()
{
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QRect ink(const QImage& image, int& count)
{
    QRect box;
    count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                box |= QRect(x, y, 1, 1);
                ++count;
            }
    return box;
}

// The text as the face's reference font drawn through the scaling transform.
QImage scaled(const Text_face& face, double across, double up, const QString& text)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setFont(face.font);
    painter.setTransform(QTransform(across * face.stretch, 0, 0, up, 20, 80));
    painter.drawText(QPointF(0, 0), text);
    return image;
}

} // namespace

TEST(Glyph_runs, Letters_land_where_the_scaled_text_puts_them)
{
    Text_faces faces;
    struct Case {
        const char* font;
        double across, up;
        const char* text;
    };
    // Shape fonts (letters set alone) and a TrueType face (kerned), square
    // and slightly uneven scales as rounded screen vectors give them.
    for (const Case& c : {Case{"txt", 0.1, 0.1, "Text 12 AVWAy"}, Case{"txt", 0.052, 0.05, "V1-2 gjq"},
                          Case{"arial.ttf", 0.08, 0.08, "AVWA Tok"}, Case{"romans.shx", 0.2, 0.2, "Ab"}}) {
        SCOPED_TRACE(c.text);
        const Text_face& face = faces.face(c.font);
        Glyph_runs runs;
        QImage image = blank();
        QPainter painter(&image);
        ASSERT_TRUE(runs.draw(painter, face, 20, 80, c.across, c.up, c.text));
        painter.end();
        int run_ink = 0;
        int scaled_ink = 0;
        const QRect run_box = ink(image, run_ink);
        const QRect scaled_box = ink(scaled(face, c.across, c.up, c.text), scaled_ink);
        EXPECT_LE(std::abs(run_box.left() - scaled_box.left()), 1);
        EXPECT_LE(std::abs(run_box.right() - scaled_box.right()), 1);
        EXPECT_LE(std::abs(run_box.top() - scaled_box.top()), 1);
        EXPECT_LE(std::abs(run_box.bottom() - scaled_box.bottom()), 1);
        EXPECT_GT(scaled_ink, 20);
        EXPECT_NEAR(run_ink, scaled_ink, 0.15 * scaled_ink);
    }
}

TEST(Glyph_runs, Texts_that_need_the_full_layout_are_left_to_it)
{
    Text_faces faces;
    const Text_face& face = faces.face("txt");
    Glyph_runs runs;
    QImage image = blank();
    QPainter painter(&image);
    EXPECT_FALSE(runs.draw(painter, face, 20, 80, 0.1, 0.1, QString::fromUtf8("中文"))); // other scripts
    EXPECT_FALSE(
        runs.draw(painter, face, 20, 80, 0.1, 0.1, QString::fromUtf8("e\u0301"))); // a combining mark
    EXPECT_FALSE(runs.draw(painter, face, 20, 80, 1.0, 1.0, "Big"));               // outlines anyway
    painter.rotate(30);
    EXPECT_FALSE(runs.draw(painter, face, 20, 80, 0.1, 0.1, "Turned"));
    painter.end();
    int count = 0;
    ink(image, count);
    EXPECT_EQ(count, 0);
}
