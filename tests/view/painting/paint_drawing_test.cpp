#include "view/painting/paint_drawing.h"

#include "database/entity_list.h"
#include "entities/line_circle_arc.h"
#include "geometry/point3d.h"
#include "support/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// World units straight to pixels, y kept as is: enough to read the calls.
const auto identity = [](double x, double y) {
    return Screen_point{static_cast<int>(x), static_cast<int>(y)};
};

std::unique_ptr<Entity_List> list_with_line(const char* name, double x1, double y1, double x2, double y2)
{
    auto list = std::make_unique<Entity_List>(name);
    list->add_entity_to_list(std::make_unique<Line_>(make_point3D(x1, y1, 0), make_point3D(x2, y2, 0), 256));
    return list;
}

// Taking the smaller count keeps the range inside calls: a canvas with too few calls gives a
// shorter vector, which then fails the comparison.
std::vector<std::string> first_calls(const Recording_canvas& canvas, std::size_t n)
{
    return {canvas.calls.begin(), canvas.calls.begin() + static_cast<long>(std::min(n, canvas.calls.size()))};
}

TEST(Paint_drawing, sets_face_pen_and_brush_from_the_options_before_drawing)
{
    struct Case {
        Paint_options options;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{}, {"font face serif", "pen width 1", "pen 0x000000", "brush hollow 0x000000"}},
        {{.thick_lines = true}, {"font face serif", "pen width 3", "pen 0x000000", "brush hollow 0x000000"}},
        {{.fill_closed = true}, {"font face serif", "pen width 1", "pen 0x000000", "brush solid 0x000000"}},
    };
    const auto list = list_with_line("Line_", 1, 2, 30, 40);
    for (const Case& c : cases) {
        Recording_canvas canvas;
        paint_drawing(canvas, {list.get()}, c.options, identity);
        EXPECT_EQ(first_calls(canvas, 4), c.expected);
    }
}

TEST(Paint_drawing, draws_the_lists_in_the_order_given_and_marks_vertices_only_when_asked)
{
    const auto first = list_with_line("Line_", 1, 2, 30, 40);
    const auto second = list_with_line("Line_", 50, 60, 70, 80);

    Recording_canvas plain;
    // Given in the reverse of the order they were made, so only the order of the argument can
    // explain the result.
    paint_drawing(plain, {second.get(), first.get()}, {}, identity);
    // A call that was not made gets the position calls.size(), after all real ones.
    const auto position = [&](const Recording_canvas& canvas, const std::string& call) {
        return std::find(canvas.calls.begin(), canvas.calls.end(), call) - canvas.calls.begin();
    };
    EXPECT_LT(position(plain, "move 50,60"), position(plain, "move 1,2"));
    EXPECT_EQ(std::count(plain.calls.begin(), plain.calls.end(), "move -1,0"), 0); // no cross at (1,2)

    Recording_canvas marked;
    paint_drawing(marked, {first.get()}, {.draw_vertices = true}, identity);
    const auto line_at = position(marked, "line 30,40");
    // The cross at (1, 2) starts two pixels to the left and two up: (1 - 2, 2 - 2) = (-1, 0).
    const auto cross_at = position(marked, "move -1,0");
    // Without this, a missing cross would count as coming last and pass the order check below.
    ASSERT_LT(cross_at, static_cast<long>(marked.calls.size()));
    EXPECT_LT(line_at, cross_at); // the entity first, then its marks
}

} // namespace
