// Picking the entity under a click, and what the properties panel shows of
// it.

#include "entities/later/wide_polyline.h"
#include "tools/entity_properties.h"
#include "tools/picking.h"
#include "tools/small_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// In drawing units, not pixels: a click 0.4 from a line still finds it.
constexpr double tolerance = 0.5;

// Keys the rows by name, so a repeated name keeps its last value. The pick must have found
// something, since its entity and list are dereferenced here.
std::map<std::string, std::string> properties_of(const Picked& picked, std::string_view unit = "millimeters")
{
    std::map<std::string, std::string> rows;
    for (const Property_row& row : entity_properties(*picked.entity, *picked.list, picked.index, unit, "."))
        rows[row.name] = row.value;
    return rows;
}

// The result points into the drawing's layer, so the drawing has to outlive it.
Picked pick_at(const Small_drawing& drawing, double x, double y)
{
    return pick_entity(drawing.lists, make_point3D(x, y, 0), tolerance);
}

} // namespace

TEST(Picking, EachEntityClassIsPickedByItsShapeOrWhatItEncloses)
{
    const Small_drawing drawing;
    // Each coordinate of the arc's point at 45 degrees, about 3.54 from the centre. Adding 0.2 to
    // x alone leaves the click about 0.14 outside the radius, within the tolerance.
    const double at_45 = 5 * std::sqrt(0.5);
    struct Case {
        const char* what;
        double click[2];
        const char* picked; // class name, or "" for nothing
    };
    // Clicks meant for an interior stay more than 0.5 from every edge, so only enclosure can find
    // the shape: (8, 28) is 2 from the square's sides and 4.24 from the inner circle's centre. At
    // (5, 25.5) both shapes enclose the click, and the circle's area of 12.57 beats the square's
    // 100.
    const Case cases[] = {
        {"near a line", {5, 0.4}, "Line_"},
        {"on a circle's edge", {35.3, 0}, "Circle_"},
        {"inside a circle", {31, 1}, "Circle_"},
        {"on an arc", {50 + at_45 + 0.2, at_45}, "Arc_"},
        {"inside an arc's sweep: it encloses nothing", {51, 1}, ""},
        {"beyond an arc's end, on its circle", {45, 0}, ""},
        {"inside the closed square", {8, 28}, "Polyline_"},
        {"inside the circle inside the square: the smaller wins", {5, 25.5}, "Circle_"},
        {"on the square's edge inside nothing else", {10.2, 23}, "Polyline_"},
        {"on the bulged arc of an open polyline", {25, 15.3}, "Polyline_"},
        {"on its chord, which is not drawn", {25, 20}, ""},
        {"a point", {60.3, 25.2}, "Point_"},
        {"in a text's box", {72, 29}, "Text_"},
        {"beside a text", {70, 35}, ""},
        {"on an attribute's text", {81, -6}, "Insert_"},
        {"on an insertion point", {80.2, 0.1}, "Insert_"},
        {"inside a 3D face", {95, 23}, "Face3D_"},
        {"inside a hatch", {115, 5}, "Hatch_"},
        {"on a construction line far out", {1000, -20.3}, "Xline_"},
        {"far from everything", {200, 200}, ""},
    };
    for (const Case& c : cases) {
        const Picked picked = pick_at(drawing, c.click[0], c.click[1]);
        // The std::string on the right makes this compare the letters rather than two char
        // pointers.
        EXPECT_EQ(picked.entity ? picked.entity->class_name() : "", std::string(c.picked)) << c.what;
        if (picked.entity) {
            ASSERT_NE(picked.list, nullptr) << c.what;
            // List and index must lead back to the same entity, because the properties are read
            // from all three together.
            EXPECT_EQ(picked.list->entities().at(picked.index).get(), picked.entity) << c.what;
        }
    }
}

TEST(Picking, AnEdgeNearTheClickWinsOverAShapeAroundIt)
{
    // The first click is 0.2 outside the circle's radius of 2, so the square alone encloses it,
    // yet the circle's edge is nearer than the square's, 2.8 away.
    const Small_drawing drawing;
    // Inside the square, on the inner circle's edge.
    EXPECT_STREQ(pick_at(drawing, 7.2, 25).entity->class_name(), "Circle_");
    // Inside the square, near its edge, outside the circle.
    const Picked edge = pick_at(drawing, 0.3, 21);
    EXPECT_STREQ(edge.entity->class_name(), "Polyline_");
}

TEST(Picking, AWidePolylineIsPickedAcrossItsBand)
{
    DXF_Layer layer("0");
    const Point3D ends[] = {make_point3D(0, 0, 0), make_point3D(10, 0, 0)};
    const double no_bulges[] = {0, 0};
    layer.add_entity_to_layer(
        std::make_unique<Wide_polyline_>(2, ends, no_bulges, std::vector<double>{4, 4, 0, 0}, 1, false));
    const std::vector<Entity_List*> lists{layer.entity_lists()[0].get()};
    // The band is 4 wide and reaches 2 to either side of y = 0. With the tolerance the limit is
    // 2.5, so 2.3 hits and 2.6 misses.
    EXPECT_NE(pick_entity(lists, make_point3D(5, 2.3, 0), tolerance).entity, nullptr);
    EXPECT_EQ(pick_entity(lists, make_point3D(5, 2.6, 0), tolerance).entity, nullptr);
}

TEST(Properties, ShowTypeLayerColourLinetypeCoordinatesLengthAndArea)
{
    const Small_drawing drawing;
    auto line = properties_of(pick_at(drawing, 5, 0));
    EXPECT_EQ(line["Type"], "LINE");
    EXPECT_EQ(line["Layer"], "Walls");
    // The line was made with colour 256, which takes the layer's colour, 7.
    EXPECT_EQ(line["Colour"], "7 (white), as its layer");
    EXPECT_EQ(line["Linetype"], "BYLAYER (CONTINUOUS)");
    EXPECT_EQ(line["Start"], "(0.00, 0.00, 0.00)");
    EXPECT_EQ(line["End"], "(10.00, 0.00, 0.00)");
    EXPECT_EQ(line["Length"], "10.00 millimeters");
    // Asked with count, since operator[] would insert an empty row and hide that it was absent.
    EXPECT_EQ(line.count("Area"), 0U);

    auto circle = properties_of(pick_at(drawing, 31, 1));
    EXPECT_EQ(circle["Colour"], "1 (red)");
    EXPECT_EQ(circle["Centre"], "(30.00, 0.00, 0.00)");
    EXPECT_EQ(circle["Radius"], "5.00 millimeters");
    EXPECT_EQ(circle["Length"], "31.42 millimeters");
    EXPECT_EQ(circle["Area"], "78.54 square millimeters");

    // An empty unit leaves the bare number: a quarter of the circle, 5 * pi / 2 = 7.85.
    auto arc = properties_of(pick_at(drawing, 55, 0.1), "");
    EXPECT_EQ(arc["Type"], "ARC");
    EXPECT_EQ(arc["End angle"], "90.00 degrees");
    EXPECT_EQ(arc["Length"], "7.85");
    EXPECT_EQ(arc.count("Area"), 0U);

    auto square = properties_of(pick_at(drawing, 8, 28));
    EXPECT_EQ(square["Vertices"], "4");
    EXPECT_EQ(square["Closed"], "yes");
    EXPECT_EQ(square["Vertex 3"], "(10.00, 30.00, 0.00)");
    // Includes the closing side from the last vertex to the first; the three sides between listed
    // vertices would give 30.
    EXPECT_EQ(square["Length"], "40.00 millimeters");
    EXPECT_EQ(square["Area"], "100.00 square millimeters");

    // Half a circle of radius 5.
    auto bulged = properties_of(pick_at(drawing, 25, 15));
    EXPECT_EQ(bulged["Length"], "15.71 millimeters");
    EXPECT_EQ(bulged["Closed"], "no");

    auto text = properties_of(pick_at(drawing, 72, 29));
    EXPECT_EQ(text["Text"], "Door A");
    EXPECT_EQ(text["Insertion point"], "(70.00, 30.00, 0.00)");

    // The click lands on the attribute's text, but the insert that owns it is picked, and the
    // attribute appears as a row named after its tag.
    auto insert = properties_of(pick_at(drawing, 81, -6));
    EXPECT_EQ(insert["Type"], "INSERT");
    EXPECT_EQ(insert["Attribute DOOR"], "d-101");

    auto hatch = properties_of(pick_at(drawing, 115, 5));
    EXPECT_EQ(hatch["Area"], "100.00 square millimeters");
    EXPECT_EQ(hatch["Fill"], "solid");
}
