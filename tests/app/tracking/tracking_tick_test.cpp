/*
 * Drives the tracking step that finds an entity and a point on it for a given position, and
 * reports whether the highlight and the read-out have to change. The fixture carries the last
 * entity and point from one tick to the next, and the step measures change against them, so the
 * order of ticks within a test matters. Nearest mode leaves both alone when it finds nothing,
 * while inside mode keeps the entity but zeroes the point.
 */
#include "app/tracking/tracking_tick.h"

#include "database/entity_list.h"
#include "database/selection_lists.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two lists: two lines, and one closed square.
struct Tracking_fixture : ::testing::Test {
    // The pointers are taken from the lists after the entities are added, because
    // add_entity_to_list receives ownership and the lists hold the entities from then on.
    Tracking_fixture()
    {
        lines.add_entity_to_list(std::make_unique<Line_>(make_point3D(0, 0, 0), make_point3D(10, 0, 0), 1));
        lines.add_entity_to_list(std::make_unique<Line_>(make_point3D(0, 5, 0), make_point3D(10, 5, 0), 2));
        first_line = lines.entities()[0].get();
        second_line = lines.entities()[1].get();

        squares.add_entity_to_list(square(100, 100, 50));
        big_square = squares.entities()[0].get();
    }

    // The corners run from (x, y) round the square, so square(100, 100, 50) covers 100 to 150 both
    // ways. The first corner isn't repeated at the end, the last argument closes the figure.
    static std::unique_ptr<Polyline_> square(double x, double y, double side)
    {
        const Point3D corners[] = {make_point3D(x, y, 0), make_point3D(x + side, y, 0),
                                   make_point3D(x + side, y + side, 0), make_point3D(x, y + side, 0)};
        return std::make_unique<Polyline_>(4, corners, 3, true);
    }

    // hit_entity and hit_point go in as the previous result and come out as the new one, so a
    // second tick sees what the first one left.
    Tick_outcome tick(Tracking_mode mode, double x, double y)
    {
        return tracking_tick(selection, mode, make_point3D(x, y, 0), hit_entity, hit_point);
    }

    Entity_List lines{"Line_"};
    Entity_List squares{"Polyline_"};
    DXF_Entity* first_line = nullptr;
    DXF_Entity* second_line = nullptr;
    DXF_Entity* big_square = nullptr;
    selection_lists selection;
    DXF_Entity* hit_entity = nullptr;
    Point3D hit_point{};
};

} // namespace

TEST_F(Tracking_fixture, NearestModeHighlightsOnlyAChangeOfEntityAndReadsOutOnlyAChangeOfPoint)
{
    selection.entity_lists = {&lines};

    // The end (10, 0) is about 0.7 away, nearer than any other vertex in the list.
    Tick_outcome outcome = tick(Tracking_mode::nearest, 9.5, 0.5);
    EXPECT_EQ(hit_entity, first_line);
    EXPECT_TRUE(points_equal(hit_point, make_point3D(10, 0, 0)));
    EXPECT_EQ(outcome.previous, nullptr);
    EXPECT_TRUE(outcome.highlight_changed);
    EXPECT_TRUE(outcome.readout_changed);

    // The same vertex again: nothing to show.
    outcome = tick(Tracking_mode::nearest, 9.8, 0.1);
    EXPECT_FALSE(outcome.highlight_changed);
    EXPECT_FALSE(outcome.readout_changed);

    // Another vertex of the same line: new read-out, same highlight.
    outcome = tick(Tracking_mode::nearest, 0.5, 0.5);
    EXPECT_TRUE(points_equal(hit_point, make_point3D(0, 0, 0)));
    EXPECT_FALSE(outcome.highlight_changed);
    EXPECT_TRUE(outcome.readout_changed);

    // On to the other line: the first is the one to redraw.
    outcome = tick(Tracking_mode::nearest, 0.5, 4.5);
    EXPECT_EQ(hit_entity, second_line);
    EXPECT_EQ(outcome.previous, first_line);
    EXPECT_TRUE(outcome.highlight_changed);
}

TEST_F(Tracking_fixture, NearestModeWithNothingNearEnoughChangesNothing)
{
    selection.entity_lists = {&lines};
    tick(Tracking_mode::nearest, 1, 1);
    const Point3D found = hit_point;

    // The nearest vertex is 199990 away, which is beyond the reach of the search.
    const Tick_outcome outcome = tick(Tracking_mode::nearest, 2.0e5, 0);
    EXPECT_EQ(hit_entity, first_line);
    EXPECT_TRUE(points_equal(hit_point, found));
    EXPECT_FALSE(outcome.highlight_changed);
    EXPECT_FALSE(outcome.readout_changed);

    selection.entity_lists.clear();
    // Cleared by hand, as a search that finds nothing would otherwise leave the earlier line here.
    hit_entity = nullptr;
    const Tick_outcome empty = tick(Tracking_mode::nearest, 1, 1);
    EXPECT_EQ(hit_entity, nullptr);
    EXPECT_FALSE(empty.highlight_changed || empty.readout_changed);
}

TEST_F(Tracking_fixture, InsideModeKeepsTheCurrentFigureWhileThePointStaysInIt)
{
    // Two overlapping squares; the first in the selection is the one at 100.
    Entity_List overlapping{"Polyline_"};
    overlapping.add_entity_to_list(square(100, 100, 20));
    overlapping.add_entity_to_list(square(110, 110, 20));
    DXF_Entity* first = overlapping.entities()[0].get();
    DXF_Entity* second = overlapping.entities()[1].get();
    selection.entity_lists = {&overlapping};

    // The squares cover 100 to 120 and 110 to 130, so (125, 125) lies in the second alone and
    // makes it the current figure.
    tick(Tracking_mode::inside, 125, 125);
    ASSERT_EQ(hit_entity, second);

    // Into the overlap: the current figure stays, though the first contains
    // the point too.
    Tick_outcome outcome = tick(Tracking_mode::inside, 115, 115);
    EXPECT_EQ(hit_entity, second);
    // The point read out is the current figure's nearest corner; the first square's own would be
    // (120, 120).
    EXPECT_TRUE(points_equal(hit_point, make_point3D(110, 110, 0)));
    EXPECT_FALSE(outcome.highlight_changed);

    // Out of it: the selection is asked again.
    outcome = tick(Tracking_mode::inside, 105, 105);
    EXPECT_EQ(hit_entity, first);
    EXPECT_EQ(outcome.previous, second);
    EXPECT_TRUE(outcome.highlight_changed);
}

TEST_F(Tracking_fixture, InsideModeOutsideEveryFigureZeroesThePointAndKeepsTheEntity)
{
    selection.entity_lists = {&squares};
    tick(Tracking_mode::inside, 140, 140);
    ASSERT_EQ(hit_entity, big_square);
    // From (140, 140) the corner (150, 150) is the nearest of the four.
    EXPECT_TRUE(points_equal(hit_point, make_point3D(150, 150, 0)));

    // The entity stays, so there is nothing to highlight anew, but the point goes from (150, 150)
    // to zero and the read-out must follow.
    const Tick_outcome outcome = tick(Tracking_mode::inside, 0, 0);
    EXPECT_EQ(hit_entity, big_square);
    EXPECT_TRUE(points_equal(hit_point, make_point3D(0, 0, 0)));
    EXPECT_FALSE(outcome.highlight_changed);
    EXPECT_TRUE(outcome.readout_changed);
}

TEST_F(Tracking_fixture, SwitchingModesKeepsTheEntityFound)
{
    selection.entity_lists = {&lines, &squares};
    // The square's corner (100, 100) is about 1.4 away, while both lines end at x = 10.
    tick(Tracking_mode::nearest, 101, 101);
    ASSERT_EQ(hit_entity, big_square);

    // Inside mode takes the figure found as its current one.
    const Tick_outcome outcome = tick(Tracking_mode::inside, 112, 112);
    EXPECT_EQ(hit_entity, big_square);
    EXPECT_FALSE(outcome.highlight_changed);
}
