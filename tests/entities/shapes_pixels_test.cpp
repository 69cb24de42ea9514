// Wipeouts, images, leader arrowheads and the nested "Fill closed" on a real
// QImage.

#include "platform/qt/qt_raster_pictures.h"
#include "support/dxf_text.h"
#include "support/painted_dxf.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The pixel of world (x, y) as painted_dxf maps it.
QRgb at(const QImage& image, double x, double y)
{
    return image.pixel(static_cast<int>(20 + x * 10), static_cast<int>(image.height() - 20 - y * 10));
}

const QRgb white = qRgb(255, 255, 255);
const QRgb black = qRgb(0, 0, 0);
const QRgb red = qRgb(255, 0, 0);

std::string line(const char* x1, const char* y1, const char* x2, const char* y2, const char* colour = "7")
{
    return dxf_text({{0, "LINE"}, {8, "A"}, {62, colour}, {10, x1}, {20, y1}, {11, x2}, {21, y2}});
}

std::string objects(std::initializer_list<Dxf_pair> body)
{
    return dxf_text({{0, "ENDSEC"}, {0, "SECTION"}, {2, "OBJECTS"}}) + dxf_text(body);
}

TEST(Shapes_pixels, a_wipeout_hides_what_came_before_it_in_the_file_and_nothing_after)
{
    // A black line across, the wipeout over its middle, a red line after it
    // along the same row: the red one shows over the wipeout, the black one
    // only outside it. Frames on (the default): the outline is drawn.
    // Its unit square of pixel coordinates (-0.5 to 0.5) spans 5..15 on
    // both axes: one pixel of 10 units.
    const std::string wipeout =
        dxf_text({{0, "WIPEOUT"}, {8, "A"},    {10, "5"},    {20, "5"},    {11, "10"},   {21, "0"},
                  {12, "0"},      {22, "10"},   {13, "1"},    {23, "1"},    {71, "2"},    {91, "5"},
                  {14, "-0.5"},   {24, "-0.5"}, {14, "0.5"},  {24, "-0.5"}, {14, "0.5"},  {24, "0.5"},
                  {14, "-0.5"},   {24, "0.5"},  {14, "-0.5"}, {24, "-0.5"}});
    const std::string entities = line("0", "10", "20", "10") + wipeout + line("8", "12", "12", "12", "1");
    const QImage image = painted_dxf(entities);
    EXPECT_EQ(at(image, 2, 10), black);
    EXPECT_EQ(at(image, 10, 10), white);
    EXPECT_EQ(at(image, 18, 10), black);
    EXPECT_EQ(at(image, 10, 12), red);
    EXPECT_EQ(at(image, 5, 10), black) << "the frame";

    // The same with frames off: the frame's pixels go too.
    const QImage unframed = painted_dxf(
        entities + objects({{0, "WIPEOUTVARIABLES"}, {5, "1F"}, {70, "0"}}));
    EXPECT_EQ(at(unframed, 10, 10), white);
    EXPECT_EQ(at(unframed, 10, 15), white);
    EXPECT_EQ(at(unframed, 2, 10), black);
}

TEST(Shapes_pixels, an_image_shows_its_pixels_in_its_parallelogram_and_a_missing_one_its_frame)
{
    Qt_raster_source source;
    install_raster_source(&source);
    const std::string data = std::getenv("DXFSCOPE_TEST_DATA");
    // four_by_two.png: red green blue white over black yellow cyan magenta,
    // each pixel 3 x 3 units from (1, 1).
    const auto image_at = [&](const std::string& file, std::initializer_list<Dxf_pair> more) {
        return painted_dxf(
            dxf_text({{0, "IMAGE"}, {8, "A"}, {10, "1"}, {20, "1"}, {11, "3"}, {21, "0"}, {12, "0"},
                      {22, "3"}, {13, "4"}, {23, "2"}, {340, "2A"}}) +
            dxf_text(more) + objects({{0, "IMAGEDEF"}, {5, "2A"}, {1, file}, {10, "4"}, {20, "2"}}));
    };
    const QImage whole = image_at(data + "/four_by_two.png", {});
    EXPECT_EQ(at(whole, 2.5, 5.5), red);
    EXPECT_EQ(at(whole, 5.5, 5.5), qRgb(0, 255, 0));
    EXPECT_EQ(at(whole, 8.5, 5.5), qRgb(0, 0, 255));
    EXPECT_EQ(at(whole, 2.5, 2.5), black);
    EXPECT_EQ(at(whole, 11.5, 2.5), qRgb(255, 0, 255));
    EXPECT_EQ(at(whole, 14, 3), white) << "nothing beyond the picture";

    // Clipped to its left half (pixel corners -0.5 to 1.5 across).
    const QImage clipped =
        image_at(data + "/four_by_two.png", {{280, "1"}, {71, "1"}, {14, "-0.5"}, {24, "-0.5"}, {14, "1.5"},
                                             {24, "1.5"}});
    EXPECT_EQ(at(clipped, 2.5, 5.5), red);
    EXPECT_EQ(at(clipped, 8.5, 5.5), white);

    // Missing: the frame, and no fill inside it.
    const QImage missing = image_at(data + "/no_such_picture.png", {});
    EXPECT_EQ(at(missing, 1, 4), black);
    EXPECT_EQ(at(missing, 7, 4), white);
    // A FIFO or folder is no picture: the frame again.
    const QImage folder = image_at(data, {});
    EXPECT_EQ(at(folder, 7, 4), white);
    install_raster_source(nullptr);
}

TEST(Shapes_pixels, fill_closed_fills_nested_outlines_by_turns_and_leaves_texts_unboxed)
{
    // A plan: the outer wall (0..20), a room inside it (4..16) and a pillar in
    // the room (8..12), all on one layer, and a text in the room.
    const auto square = [](const char* low, const char* high) {
        return dxf_text({{0, "LWPOLYLINE"}, {8, "A"}, {90, "4"}, {70, "1"}, {10, low},  {20, low},
                         {10, high},        {20, low}, {10, high}, {20, high}, {10, low}, {20, high}});
    };
    const std::string plan = square("0", "20") + square("4", "16") + square("8", "12") +
                             dxf_text({{0, "TEXT"}, {8, "A"}, {10, "5"}, {20, "13"}, {40, "1"}, {1, "."}});
    Paint_options options;
    options.fill_closed = true;
    options.nested_fill = true;
    const QImage image = painted_dxf(plan, 240, 10, "", options);
    EXPECT_EQ(at(image, 2, 10), black) << "between the outer wall and the room";
    EXPECT_EQ(at(image, 6, 10), white) << "inside the room";
    EXPECT_EQ(at(image, 10, 10), black) << "the pillar";
    EXPECT_EQ(at(image, 7, 13.5), white) << "beside the text: no box";

    // The classic fill: every closed figure black, one over the other.
    options.nested_fill = false;
    const QImage classic = painted_dxf(plan, 240, 10, "", options);
    EXPECT_EQ(at(classic, 6, 10), black);
}

} // namespace
