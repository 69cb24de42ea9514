/*
 * Tests Entity_List, the owner of a layer's entities of one class: its running counts, extents,
 * drawing and searches by point. Entities are added as unique pointers and can be taken out again
 * together, and the counts and the drawn box have to follow both ways. Searches go through the
 * entities in the order they were added, which decides ties. Extents are widened from the values
 * the caller passes in, so the tests choose their starting values with care.
 */
#include "database/entity_list.h"

#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "support/recording_canvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

Point3D pt(double x, double y)
{
    return make_point3D(x, y, 0);
}

// The corners run counter-clockwise from (x, y) with sides of 10. Both kinds have four vertices,
// as a closed square does not repeat its first.
std::unique_ptr<Polyline_> square(double x, double y, bool closed)
{
    const Point3D corners[] = {pt(x, y), pt(x + 10, y), pt(x + 10, y + 10), pt(x, y + 10)};
    return std::make_unique<Polyline_>(4, corners, 1, closed);
}

TEST(EntityList, AnEmptyListAnswersNothing)
{
    Entity_List list("Line_");
    EXPECT_EQ(list.num_entities(), 0);
    EXPECT_EQ(list.num_vertices(), 0);
    EXPECT_EQ(list.num_lines(), 0);
    EXPECT_EQ(list.num_open_polylines(), 0);
    EXPECT_EQ(list.num_closed_polylines(), 0);
    // Odd starting values, so that any write by an empty list would be noticed.
    Point3D emax = pt(1, 2);
    Point3D emin = pt(3, 4);
    list.max_min_extents(emax, emin);
    EXPECT_TRUE(points_equal(emax, pt(1, 2)));
    EXPECT_TRUE(points_equal(emin, pt(3, 4)));
    // The pointer is only compared, never followed; it proves that a search without a hit leaves
    // the caller's variable alone.
    DXF_Entity* closest = reinterpret_cast<DXF_Entity*>(&emax); // any marker value
    // Without a hit the search returns its limit, 1e10, which is a squared distance.
    EXPECT_EQ(list.find_closest_entity_2D(pt(0, 0), closest), 1.0e10);
    EXPECT_EQ(closest, reinterpret_cast<DXF_Entity*>(&emax));
    EXPECT_EQ(list.find_containing_entity_2D(pt(0, 0)), nullptr);
    Recording_canvas canvas;
    list.draw_entities(canvas, [](double, double) { return Screen_point{}; });
    EXPECT_TRUE(canvas.calls.empty());
}

TEST(EntityList, CountsAndDrawsInOrder)
{
    Entity_List list("Polyline_");
    list.add_entity_to_list(square(0, 0, true));
    list.add_entity_to_list(square(20, 0, false));
    const Point3D corners[] = {pt(0, 0), pt(1, 0), pt(0, 1)};
    list.add_entity_to_list(std::make_unique<Face3D_>(3, corners, 2));
    EXPECT_EQ(list.num_entities(), 3);
    // 4 + 4 + 3 vertices.
    EXPECT_EQ(list.num_vertices(), 11);
    EXPECT_EQ(list.num_lines(), 11);
    EXPECT_EQ(list.num_open_polylines(), 1);
    // The face counts as a closed polyline next to the closed square.
    EXPECT_EQ(list.num_closed_polylines(), 2);

    Recording_canvas canvas;
    // Screen y runs downwards, hence the minus sign.
    list.draw_entities(canvas, [](double x, double y) { return Screen_point{int(x), int(-y)}; });
    // A recorded call starts with the name of its shape, so cutting at the first space leaves the
    // kind and drops the coordinates.
    std::vector<std::string> shapes;
    for (const auto& call : canvas.calls)
        if (call.rfind("poly", 0) == 0)
            shapes.push_back(call.substr(0, call.find(' ')));
    EXPECT_EQ(shapes, (std::vector<std::string>{"polygon", "polyline", "polygon"}));

    // The box starts inside out, so the first entity replaces all four values.
    Point3D emax = pt(-1e10, -1e10);
    Point3D emin = pt(1e10, 1e10);
    list.max_min_extents(emax, emin);
    // The right edge comes from the second square, which spans x = 20 to 30.
    EXPECT_TRUE(points_equal(emax, pt(30, 10)));
    EXPECT_TRUE(points_equal(emin, pt(0, 0)));

    // The counts go with the entities, and come back as they are added again.
    auto taken = list.take_entities();
    EXPECT_EQ(list.num_vertices(), 0);
    EXPECT_EQ(list.num_lines(), 0);
    EXPECT_EQ(list.num_open_polylines(), 0);
    EXPECT_EQ(list.num_closed_polylines(), 0);
    // Entry 1 is the open square, so only its four vertices and one open polyline come back.
    list.add_entity_to_list(std::move(taken[1]));
    EXPECT_EQ(list.num_vertices(), 4);
    EXPECT_EQ(list.num_open_polylines(), 1);
    EXPECT_EQ(list.num_closed_polylines(), 0);
}

TEST(EntityList, TheEarlierEntityWinsTies)
{
    Entity_List list("Line_");
    list.add_entity_to_list(std::make_unique<Line_>(pt(1, 0), pt(50, 50), 1));
    list.add_entity_to_list(std::make_unique<Line_>(pt(-1, 0), pt(-50, 50), 1));
    DXF_Entity* closest = nullptr;
    // Both lines have their nearest end 1 away from the origin, so only the order can decide.
    EXPECT_EQ(list.find_closest_entity_2D(pt(0, 0), closest), 1.0);
    EXPECT_EQ(closest, list.entities()[0].get());

    Entity_List overlapping("Polyline_");
    overlapping.add_entity_to_list(square(0, 0, true));
    overlapping.add_entity_to_list(square(5, 5, true));
    // The squares cover 0 to 10 and 5 to 15: (7, 7) lies in both and goes to the earlier, (12, 12)
    // only in the second.
    EXPECT_EQ(overlapping.find_containing_entity_2D(pt(7, 7)), overlapping.entities()[0].get());
    EXPECT_EQ(overlapping.find_containing_entity_2D(pt(12, 12)), overlapping.entities()[1].get());
    EXPECT_EQ(overlapping.find_containing_entity_2D(pt(50, 50)), nullptr);
}

TEST(EntityList, NothingAtOrBeyondTheSearchLimitIsReported)
{
    Entity_List list("Line_");
    // The nearest end is 1e5 away, and its square equals the limit. An entity has to be strictly
    // nearer to be reported.
    list.add_entity_to_list(std::make_unique<Line_>(pt(1.0e5, 0), pt(2.0e5, 0), 1)); // exactly 1e10 squared
    DXF_Entity* closest = nullptr;
    EXPECT_EQ(list.find_closest_entity_2D(pt(0, 0), closest), 1.0e10);
    EXPECT_EQ(closest, nullptr);
}

TEST(EntityList, DestructionFreesItsEntities)
{
    const std::int32_t entities_before = entities_in_memory;
    const std::int32_t lists_before = entity_lists_in_memory;
    {
        // The list lives in a scope of its own, so its destructor has run before the last checks.
        Entity_List list("Line_");
        EXPECT_EQ(entity_lists_in_memory, lists_before + 1);
        for (int i = 0; i < 3; ++i)
            list.add_entity_to_list(std::make_unique<Line_>(pt(0, 0), pt(i, i), 1));
        EXPECT_EQ(entities_in_memory, entities_before + 3);
    }
    EXPECT_EQ(entities_in_memory, entities_before);
    EXPECT_EQ(entity_lists_in_memory, lists_before);
}

} // namespace

namespace {

// The box a list grows by what its entities draw: an arc's own curve (its
// class measures it), a polyline's vertices; none once the list is emptied.
TEST(EntityList, DrawnExtentsAreKeptAsEntitiesAreAdded)
{
    // Starts from a box turned inside out and returns the minimum first, although drawn_extents
    // takes the maximum first.
    const auto drawn = [](const Entity_List& list) {
        Point3D emax = pt(-1e9, -1e9);
        Point3D emin = pt(1e9, 1e9);
        list.drawn_extents(emax, emin);
        return std::pair{emin, emax};
    };
    Entity_List arcs("Arc_");
    // The upper half of the circle of radius 10 about the origin.
    arcs.add_entity_to_list(std::make_unique<Arc_>(pt(0, 0), 10, 0, 180, 1));
    const auto [arc_min, arc_max] = drawn(arcs);
    EXPECT_NEAR(arc_min.x, -10, 1e-9);
    // The lower edge at 0 shows that the half circle itself is measured; the full circle would
    // reach down to -10.
    EXPECT_NEAR(arc_min.y, 0, 1e-9);
    EXPECT_NEAR(arc_max.x, 10, 1e-9);
    EXPECT_NEAR(arc_max.y, 10, 1e-9);

    Entity_List polylines("Polyline_");
    polylines.add_entity_to_list(square(5, 5, true));
    const auto [square_min, square_max] = drawn(polylines);
    EXPECT_TRUE(points_equal(square_min, pt(5, 5)));
    EXPECT_TRUE(points_equal(square_max, pt(15, 15)));

    // The returned entities are dropped at once. The list then has no box left, so the starting
    // values must come back unchanged.
    arcs.take_entities();
    const auto [empty_min, empty_max] = drawn(arcs);
    EXPECT_TRUE(points_equal(empty_min, pt(1e9, 1e9)));
    EXPECT_TRUE(points_equal(empty_max, pt(-1e9, -1e9)));
}

} // namespace
