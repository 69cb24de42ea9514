// Pattern lines cut to the fill: against sets worked out by hand.

#include "entities/hatch/hatch_pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The four corners run counterclockwise and the first is not repeated, so the last edge back to
// the start is implied.
std::vector<Point3D> square(double low, double high)
{
    return {make_point3D(low, low, 0), make_point3D(high, low, 0), make_point3D(high, high, 0),
            make_point3D(low, high, 0)};
}

// "x0,y0-x1,y1" per piece, rounded to 1/1000.
std::vector<std::string> pieces(const std::vector<Pattern_segment>& segments)
{
    // Adding nothing to the text for a negative zero matters, as "-0" would not match "0"; hence
    // the test for r == 0. Zeros are then stripped from the end, and a bare point after them:
    // 3.500000 becomes 3.5 and 10.000000 becomes 10.
    const auto number = [](double v) {
        const double r = std::round(v * 1000) / 1000;
        std::string text = std::to_string(r == 0 ? 0.0 : r);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    };
    std::vector<std::string> out;
    for (const Pattern_segment& s : segments)
        out.push_back(number(s.from.x) + "," + number(s.from.y) + "-" + number(s.to.x) + "," +
                      number(s.to.y));
    return out;
}

// Far larger than the shapes used here, so the window cuts nothing and the rings alone decide.
const Plane_box everywhere{-1e9, -1e9, 1e9, 1e9};

TEST(Hatch_pattern, lines_dashes_and_dots_cut_by_the_odd_even_rule)
{
    struct Case {
        const char* what;
        std::vector<std::vector<Point3D>> rings;
        Hatch_line_family family;
        std::vector<std::string> expected;
    };
    // The family is base point, direction, offset to the next line, and dash lengths, where an
    // empty list means a continuous line. From y = 1 in steps of 2.5 the rows inside a square of
    // 10 are 1, 3.5, 6 and 8.5.
    const Hatch_line_family rows{make_point3D(0, 1, 0), make_point3D(1, 0, 0), make_point3D(0, 2.5, 0), {}};
    // Crossings along a row are paired off. At y = 6 the three nested squares are crossed at 0, 3,
    // 5, 6.5, 7 and 10, which fills 0-3, 5-6.5 and 7-10. Positive dash lengths draw, negative ones
    // skip and zero is a dot: {2, -1} repeats every 3 units, and its piece from 9 to 11 is cut at
    // 10. With the offset (1, 2), the row at y = 3 starts its dashes at x = 1.
    const Case cases[] = {
        {"continuous rows", {square(0, 10)}, rows, {"0,1-10,1", "0,3.5-10,3.5", "0,6-10,6", "0,8.5-10,8.5"}},
        {"an island leaves a gap",
         {square(0, 10), square(3, 7)},
         rows,
         {"0,1-10,1", "0,3.5-3,3.5", "7,3.5-10,3.5", "0,6-3,6", "7,6-10,6", "0,8.5-10,8.5"}},
        {"an island in the island is filled again",
         {square(0, 10), square(3, 7), square(5, 6.5)},
         rows,
         {"0,1-10,1", "0,3.5-3,3.5", "7,3.5-10,3.5", "0,6-3,6", "5,6-6.5,6", "7,6-10,6", "0,8.5-10,8.5"}},
        {"dashes start at the base point",
         {square(0, 10)},
         {make_point3D(0, 1, 0), make_point3D(1, 0, 0), make_point3D(0, 20, 0), {2, -1}},
         {"0,1-2,1", "3,1-5,1", "6,1-8,1", "9,1-10,1"}},
        {"dots and a shifted start",
         {square(0, 10)},
         {make_point3D(1, 1, 0), make_point3D(1, 0, 0), make_point3D(0, 20, 0), {0, -4}},
         {"1,1-1,1", "5,1-5,1", "9,1-9,1"}},
        {"an offset along the line shifts each line's dashes",
         {square(0, 4)},
         {make_point3D(0, 1, 0), make_point3D(1, 0, 0), make_point3D(1, 2, 0), {1, -1}},
         {"0,1-1,1", "2,1-3,1", "1,3-2,3", "3,3-4,3"}},
        {"45 degrees, lines through every whole x",
         {square(0, 2)},
         {make_point3D(0, 0, 0), make_point3D(std::sqrt(0.5), std::sqrt(0.5), 0), make_point3D(1, 0, 0), {}},
         {"1,0-2,1", "0,0-2,2", "0,1-1,2"}},
        {"a direction of zero length draws nothing",
         {square(0, 10)},
         {make_point3D(0, 0, 0), {}, {0, 1, 0}, {}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Pattern_segment> out;
        EXPECT_TRUE(pattern_segments(c.rings, c.family, everywhere, 1000, out));
        std::vector<std::string> got = pieces(out);
        std::vector<std::string> expected = c.expected;
        // Both lists are sorted because the order of the pieces is not part of what is tested.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
}

TEST(Hatch_pattern, the_window_and_the_cap_bound_the_work)
{
    const Hatch_line_family rows{make_point3D(0, 0.5, 0), make_point3D(1, 0, 0), make_point3D(0, 1, 0), {}};
    std::vector<Pattern_segment> out;
    // Rows lie at 0.5, 1.5, 2.5 and so on; the window keeps those at 2.5 and 3.5 and trims them to
    // x from 2 to 4.
    EXPECT_TRUE(pattern_segments({square(0, 10)}, rows, Plane_box{2, 2, 4, 4}, 1000, out));
    EXPECT_EQ(pieces(out), (std::vector<std::string>{"2,2.5-4,2.5", "2,3.5-4,3.5"}));

    out.clear();
    // Ten rows would fit, so a cap of 3 is reached: the result is false and the three pieces found
    // so far are kept.
    EXPECT_FALSE(pattern_segments({square(0, 10)}, rows, everywhere, 3, out));
    EXPECT_EQ(out.size(), 3u);

    // Lines a millionth apart over a huge area, and dashes a millionth long:
    // cut, not hours of work.
    out.clear();
    // Uncapped, this would be about 1e12 lines: a height of 1e6 in steps of 1e-6.
    const Hatch_line_family dense{{}, make_point3D(1, 0, 0), make_point3D(0, 1e-6, 0), {}};
    EXPECT_FALSE(pattern_segments({square(0, 1e6)}, dense, everywhere, 1000, out));
    out.clear();
    // Here a single line crosses the square, as the next is 1e6 away, but it holds about 5e10
    // dashes. The cap must therefore also stop the work within one line.
    const Hatch_line_family dusty{
        make_point3D(0, 5e4, 0), make_point3D(1, 0, 0), make_point3D(0, 1e6, 0), {1e-6, -1e-6}};
    EXPECT_FALSE(pattern_segments({square(0, 1e5)}, dusty, everywhere, 1000, out));
    EXPECT_LE(out.size(), 1000u);
}

} // namespace
