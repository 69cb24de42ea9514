// HATCH read and painted on a real QImage: each kind of boundary edge, the
// hatch styles with islands, pattern lines, gradients, the hatch's plane and
// block placement.

#include "dxf_read/read_fixture.h"
#include "entities/hatch/hatch.h"
#include "entities/test_views.h"
#include "support/painted_dxf.h"
#include "support/recording_canvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

// Turns each pair into two lines, the group code and then its value, both ended with CR LF, which
// is the layout of DXF text. Pairs {0, "HATCH"} and {8, "A"} become 0, HATCH, 8, A on four lines.
// Values are copied as they stand, so a test controls the exact spelling of each number.
std::string text_of(const Pairs& pairs)
{
    std::string text;
    for (const auto& [code, value] : pairs)
        text += std::to_string(code) + "\r\n" + value + "\r\n";
    return text;
}

// Takes the first list by value, so a shared piece such as a common diameter can be reused without
// being changed. Codes that occur twice are kept and the order stays: a DXF reader tells the many
// 10 and 20 pairs of a hatch apart by their position alone.
Pairs joined(Pairs a, const Pairs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A polyline path of a square.
Pairs square_path(double low, double high)
{
    // Negative bounds work too. The text has six decimals, so 4 becomes 4.000000.
    const std::string l = std::to_string(low);
    const std::string h = std::to_string(high);
    // The corners run counter-clockwise from (low, low), and 73 closes the path, so the first
    // corner is not repeated. The y values sit at indexes 5, 7, 9 and 11, which the plane test
    // below overwrites; adding or moving a pair here means changing those indexes as well.
    return {{92, "2"}, {72, "0"}, {73, "1"}, {93, "4"}, {10, l}, {20, l},  {10, h},
            {20, l},   {10, h},   {20, h},   {10, l},   {20, h}, {97, "0"}};
}

// A hatch of colour 1 on layer A with these paths, then the tail.
std::string hatch(const std::vector<Pairs>& paths, const Pairs& tail = {{75, "0"}, {76, "1"}},
                  const Pairs& head = {{70, "1"}, {2, "SOLID"}})
{
    // The point 10, 20, 30 carries the elevation, not a boundary vertex, so it must come before
    // the path count.
    Pairs pairs{{0, "HATCH"}, {8, "A"}, {62, "1"}, {10, "0"}, {20, "0"}, {30, "0"}};
    pairs = joined(pairs, head);
    // The count is taken from the list, so it matches the paths that follow. A reader relies on it
    // to know where the paths end and the style codes of the tail begin.
    pairs.push_back({91, std::to_string(paths.size())});
    for (const Pairs& path : paths)
        pairs = joined(pairs, path);
    return text_of(joined(pairs, tail));
}

// World (0, 0) lies 20 pixels from the left and bottom edges and one unit is 10 pixels. Rows count
// downwards, hence the subtraction: on an image 240 high, (10, 13) is column 120 and row 90. The
// position must lie inside the picture.
QRgb at(const QImage& image, double x, double y)
{
    return image.pixel(static_cast<int>(20 + x * 10), static_cast<int>(image.height() - 20 - y * 10));
}

// Unpainted background and colour 1. The comparisons are exact, so probes keep clear of the edges
// of a shape.
const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(255, 0, 0);

// Six descriptions of nearly one shape go through the same four probes. An arc taken the wrong way
// round would fill the lower half instead and turn the probe at (10, 7) red.
TEST(Hatch, each_kind_of_boundary_edge_bounds_the_fill)
{
    // The upper half of the disc of radius 5 about (10, 10), closed by the
    // line along its diameter.
    const Pairs diameter{{72, "1"}, {10, "5"}, {20, "10"}, {11, "15"}, {21, "10"}};
    struct Case {
        const char* what;
        Pairs path;
    };
    // The edges do not always meet end to start. The counter-clockwise arc ends at (5, 10), where
    // the diameter begins, but the clockwise one runs from 180 to 0 degrees and so begins there
    // too. In the third case both edges begin at (15, 10). The fill has to come out the same. A
    // bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle, here from (15,
    // 10) over the top to (5, 10).
    const Case cases[] = {
        {"arc counter-clockwise", joined({{92, "1"},
                                          {93, "2"},
                                          {72, "2"},
                                          {10, "10"},
                                          {20, "10"},
                                          {40, "5"},
                                          {50, "0"},
                                          {51, "180"},
                                          {73, "1"}},
                                         joined(diameter, {{97, "0"}}))},
        // Clockwise edges store 360 minus their angles.
        {"arc clockwise", joined({{92, "1"},
                                  {93, "2"},
                                  {72, "2"},
                                  {10, "10"},
                                  {20, "10"},
                                  {40, "5"},
                                  {50, "180"},
                                  {51, "360"},
                                  {73, "0"}},
                                 joined(diameter, {{97, "0"}}))},
        // Real files give the diameter first, drawn the other way.
        {"edges in any order and direction",
         {{92, "1"},
          {93, "2"},
          {72, "1"},
          {10, "15"},
          {20, "10"},
          {11, "5"},
          {21, "10"},
          {72, "2"},
          {10, "10"},
          {20, "10"},
          {40, "5"},
          {50, "0"},
          {51, "180"},
          {73, "1"},
          {97, "0"}}},
        {"elliptic arc", joined({{92, "1"},
                                 {93, "2"},
                                 {72, "3"},
                                 {10, "10"},
                                 {20, "10"},
                                 {11, "5"},
                                 {21, "0"},
                                 {40, "1"},
                                 {50, "0"},
                                 {51, "180"},
                                 {73, "1"}},
                                joined(diameter, {{97, "0"}}))},
        {"polyline with a bulge",
         {{92, "2"},
          {72, "1"},
          {73, "1"},
          {93, "2"},
          {10, "15"},
          {20, "10"},
          {42, "1"},
          {10, "5"},
          {20, "10"},
          {42, "0"},
          {97, "0"}}},
        // A spline of degree 2 over the square's corners: round like the arc.
        {"spline", joined({{92, "1"},  {93, "2"},  {72, "4"},  {94, "2"},  {73, "0"}, {74, "0"}, {95, "6"},
                           {96, "3"},  {40, "0"},  {40, "0"},  {40, "0"},  {40, "1"}, {40, "1"}, {40, "1"},
                           {10, "15"}, {20, "10"}, {10, "10"}, {20, "18"}, {10, "5"}, {20, "10"}},
                          joined(diameter, {{97, "0"}}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = painted_dxf(hatch({c.path}));
        // Measured from the centre (10, 10), the red probes lie 3 and about 3.2 away in the upper
        // half and (14.5, 14.5) about 6.4 away, beyond the radius of 5. The spline is flatter but
        // holds as well: its top is at y = 14, a quarter of 10, half of 18 and a quarter of 10,
        // and at x = 7 it is still 12.56 high.
        EXPECT_EQ(at(image, 10, 13), red);
        EXPECT_EQ(at(image, 7, 11), red);
        EXPECT_EQ(at(image, 10, 7), white);
        EXPECT_EQ(at(image, 14.5, 14.5), white);
    }
}

// The hatch's chords come from the size of its vertices; an arc's radius or
// an ellipse's axis far beyond them once made a 650-byte file a hatch of a
// hundred thousand points.
TEST(Hatch, curved_edges_far_larger_than_the_vertices_stay_a_few_hundred_points)
{
    // The line from (12, 6) to (22, 0) gives the vertices an extent of about ten units, against
    // which the radius and the axis below are enormous. Both are finite as doubles, but their
    // squares overflow to infinity.
    const Pairs line{{72, "1"}, {10, "12"}, {20, "6"}, {11, "22"}, {21, "0"}};
    const Pairs arc{{72, "2"}, {10, "22"}, {20, "0"}, {40, "1.7e304"}, {50, "0"}, {51, "180"}, {73, "1"}};
    const Pairs ellipse{{72, "3"},   {10, "22"}, {20, "0"},   {11, "1e300"}, {21, "0"},
                        {40, "0.5"}, {50, "0"},  {51, "360"}, {73, "1"}};
    for (const Pairs& curve : {arc, ellipse}) {
        const Pairs path = joined(joined({{92, "1"}, {93, "2"}}, line), joined(curve, {{97, "0"}}));
        // The file is read without being painted, because the number of stored points is what
        // matters here. The entity text needs the section around it to be a complete DXF file.
        const Read_result r("0\r\nSECTION\r\n2\r\nENTITIES\r\n" + hatch({path}) +
                            "0\r\nENDSEC\r\n0\r\nEOF\r\n");
        const Entity_sequence& hatches = r.entities("A", "Hatch_");
        // ASSERT stops the test here when the hatch was dropped, since the next line indexes the
        // first element.
        ASSERT_EQ(hatches.size(), 1u);
        // The message shows the value of the curve's first pair, the edge type: 2 for the arc and
        // 3 for the ellipse.
        EXPECT_LE(hatches[0]->count_points(), 1000) << curve[0].second;
    }
}

// Style 0 fills alternate rings, style 1 just the outermost ring, and style 2 ignores the islands
// and fills everything within the outer square.
TEST(Hatch, styles_decide_which_islands_stay_empty)
{
    // Squares nested three deep; probes in the outer ring, the first island's
    // ring and the innermost square.
    const std::vector<Pairs> paths{square_path(0, 20), square_path(4, 16), square_path(8, 12)};
    struct Case {
        int style;
        std::vector<QRgb> expected;
    };
    for (const Case& c :
         {Case{0, {red, white, red}}, Case{1, {red, white, white}}, Case{2, {red, red, red}}}) {
        SCOPED_TRACE(c.style);
        const QImage image = painted_dxf(hatch(paths, {{75, std::to_string(c.style)}, {76, "1"}}));
        // At y = 10 the probes x = 2, 6 and 10 lie inside one, two and three squares. Comparing
        // them as one list shows the whole pattern of a style when it fails.
        EXPECT_EQ((std::vector<QRgb>{at(image, 2, 10), at(image, 6, 10), at(image, 10, 10)}), c.expected);
        // No style may paint outside the outermost square, which ends at x = 20.
        EXPECT_EQ(at(image, 21, 10), white);
    }
}

// A pattern of one family: horizontal lines `spacing` apart through (0, 1).
std::string ruled(double spacing, const std::string& dashes = "")
{
    // Angle 0 and base point (0, 1) put the first line at y = 1, and the offset (0, spacing)
    // repeats it upwards. A spacing of 2 gives y = 1, 3, 5 and so on. The count in 79 must agree
    // with the number of 49 pairs added below: none for a continuous line, two for a dash and its
    // gap.
    Pairs tail{{75, "0"},
               {76, "1"},
               {52, "0"},
               {41, "1"},
               {77, "0"},
               {78, "1"},
               {53, "0"},
               {43, "0"},
               {44, "1"},
               {45, "0"},
               {46, std::to_string(spacing)},
               {79, dashes.empty() ? "0" : "2"}};
    // A positive length is drawn and a negative one is skipped, so "1" gives one unit of line and
    // one of gap.
    if (!dashes.empty())
        tail = joined(tail, {{49, dashes}, {49, "-1"}});
    // Flag 70 is 0 here, which marks a pattern instead of a solid fill.
    return hatch({square_path(0, 20)}, tail, {{70, "0"}, {2, "LINES"}});
}

TEST(Hatch, pattern_lines_are_drawn_and_too_dense_ones_become_a_tint)
{
    const QImage lines = painted_dxf(ruled(2));
    // The probes lie on the first two lines, halfway between them, and on the first line's height
    // but 1.5 units right of the square, where the pattern must be cut off.
    EXPECT_EQ(at(lines, 5, 1), red);
    EXPECT_EQ(at(lines, 5, 3), red);
    EXPECT_EQ(at(lines, 5, 2), white);
    EXPECT_EQ(at(lines, 21.5, 1), white);

    // Dashes 1 long, gaps 1 long: x 0 to 1 drawn, 1 to 2 not.
    const QImage dashed = painted_dxf(ruled(2, "1"));
    // The dashes are counted from the base point's x = 0, so these probes hit the middle of the
    // first dash and of the first gap.
    EXPECT_EQ(at(dashed, 0.5, 1), red);
    EXPECT_EQ(at(dashed, 1.5, 1), white);

    // A twentieth of a unit is half a pixel.
    const QImage dense = painted_dxf(ruled(0.05));
    // With lines half a pixel apart the area gets an even mix of red and white: green and blue are
    // 255 / 2 = 127, rounded down. The tint stops at the boundary just as the lines do, which the
    // next probe checks.
    EXPECT_EQ(at(dense, 5, 2), qRgb(255, 127, 127));
    EXPECT_EQ(at(dense, 21.5, 2), white);
}

// The hatch is built in memory, without a file, and drawn on a canvas that records its calls as
// text, so the colour of each single dot can be read back.
TEST(Hatch, pattern_dots_take_the_lines_colour_on_either_background)
{
    // Colour 7 (black on white) in dashes 1 long and dots, 2 apart.
    Hatch_ hatch(
        {{{make_point3D(0, 0, 0), make_point3D(20, 0, 0), make_point3D(20, 20, 0), make_point3D(0, 20, 0)}}},
        7);
    hatch.fill = Hatch_::Fill::pattern;
    // The dash list is a line of 1, a gap of 1, a dot written as length 0, and another gap of 1,
    // so it repeats after 3 units along the line.
    hatch.pattern = {{make_point3D(0, 1, 0), make_point3D(1, 0, 0), make_point3D(0, 2, 0), {1, -1, 0, -1}}};
    // One hatch is drawn on both backgrounds, so the colour must be worked out anew at drawing
    // time and not kept from the first pass.
    for (const bool dark : {false, true}) {
        Recording_canvas canvas;
        canvas.set_dark_background(dark);
        hatch.Draw(canvas, Test_view{10, 30});
        // Colour 7 contrasts with the background: white on dark, black on light.
        EXPECT_EQ(canvas.pen_colour(), dark ? 0xFFFFFFu : 0x000000u);
        int dots = 0;
        for (const std::string& call : canvas.calls)
            if (call.rfind("pixel ", 0) == 0) {
                ++dots;
                // The colour is the last word of a recorded pixel call. It must equal the pen
                // colour, so dots and dashes of one pattern do not differ.
                EXPECT_EQ(call.substr(call.rfind(' ') + 1), colour_text(canvas.pen_colour())) << call;
            }
        // Without this check a drawing that produced no dots at all would pass, as the loop would
        // have compared nothing.
        EXPECT_GT(dots, 0);
    }
}

// The colours come from the 421 pairs as 24-bit numbers with red in the highest byte: 16711680 is
// 255 * 65536, pure red, and 255 is pure blue. The 463 pairs before them place these colours at 0
// and 1 along the gradient.
TEST(Hatch, a_gradient_runs_between_its_two_colours)
{
    // Red to blue along x.
    const std::string gradient = hatch({square_path(0, 20)},
                                       {{75, "0"},
                                        {76, "1"},
                                        {450, "1"},
                                        {451, "0"},
                                        {460, "0"},
                                        {461, "0"},
                                        {452, "0"},
                                        {462, "0"},
                                        {453, "2"},
                                        {463, "0"},
                                        {63, "1"},
                                        {421, "16711680"},
                                        {463, "1"},
                                        {63, "5"},
                                        {421, "255"},
                                        {470, "LINEAR"}},
                                       {{70, "1"}, {2, "SOLID"}});
    const QImage image = painted_dxf(gradient);
    // The square covers columns 20 to 220, so 21 and 218 lie just inside its two ends. The colour
    // has already moved a little there, which is why the checks below use limits instead of exact
    // values.
    const QColor left = image.pixelColor(21, 120);
    const QColor right = image.pixelColor(218, 120);
    EXPECT_GT(left.red(), 230);
    EXPECT_LT(left.blue(), 25);
    EXPECT_GT(right.blue(), 230);
    EXPECT_LT(right.red(), 25);
}

TEST(Hatch, lies_in_its_plane_and_moves_with_its_block)
{
    // Seen from below (extrusion -Z) the square x -15 to -5 lies at 5 to 15.
    Pairs path = square_path(-15, -5);
    // square_path uses the same bounds for both axes, but an extrusion of -Z reverses x alone. The
    // y values are therefore replaced with ones that are visible as they stand.
    path[5].second = "5"; // y from 5, not -15
    path[7].second = "5";
    path[9].second = "15";
    path[11].second = "15";
    std::string mirrored = hatch({path});
    // The extrusion has to come before the paths, so it goes in front of the first 91, the path
    // count. The string find depends on no earlier code or value ending in 91.
    mirrored.insert(mirrored.find("91\r\n"), "210\r\n0\r\n220\r\n0\r\n230\r\n-1\r\n");
    const QImage below = painted_dxf(mirrored);
    // Without the mirroring the square would lie left of the picture, so red at (10, 10) shows
    // that x was reversed.
    EXPECT_EQ(at(below, 10, 10), red);
    EXPECT_EQ(at(below, 3, 10), white);

    // A block of the square 0 to 4, inserted at (10, 10) at twice its size.
    const std::string block = "0\r\nBLOCK\r\n8\r\n0\r\n2\r\nB\r\n70\r\n0\r\n10\r\n0\r\n20\r\n0\r\n" +
                              hatch({square_path(0, 4)}) + "0\r\nENDBLK\r\n";
    const std::string insert =
        "0\r\nINSERT\r\n8\r\nA\r\n2\r\nB\r\n10\r\n10\r\n20\r\n10\r\n41\r\n2\r\n42\r\n2\r\n";
    const QImage placed = painted_dxf(insert, 240, 10, block);
    // Doubled and moved, the square covers 10 to 18. At its plain size it would end at 14, so (17,
    // 17) checks the scale. White at (3, 3) shows that the block's own definition is not painted
    // in place, and white at (19, 19) bounds the enlarged square.
    EXPECT_EQ(at(placed, 17, 17), red);
    EXPECT_EQ(at(placed, 11, 11), red);
    EXPECT_EQ(at(placed, 3, 3), white);
    EXPECT_EQ(at(placed, 19, 19), white);
}

} // namespace
