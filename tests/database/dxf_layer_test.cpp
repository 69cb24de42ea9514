/*
 * Checks how a DXF_Layer files entities into one list per class, resolves their colours and gives
 * lists away or destroys them. Entities enter through add_entity_to_layer, which finds or makes
 * the list and settles the colour; whole lists enter through add_entity_list, which leaves colours
 * alone. The tests also watch the global counts of layers, lists and entities in memory. Those
 * counts are shared by the whole program, so each test compares them with values it took earlier
 * and not with fixed numbers.
 */
#include "database/dxf_layer.h"

#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

Point3D pt(double x, double y)
{
    return make_point3D(x, y, 0);
}

// The geometry is the same each time because only the colour number and the class matter to the
// callers.
std::unique_ptr<Line_> line(std::int32_t colour)
{
    return std::make_unique<Line_>(pt(0, 0), pt(1, 1), colour);
}

// Six entities of five classes go in. The second line must join the first one's list, which leaves
// the names in the order each class first appeared.
TEST(DxfLayer, FilesEntitiesByTheirOwnClass)
{
    DXF_Layer layer("WALLS");
    EXPECT_TRUE(layer.add_entity_to_layer(line(1)));
    EXPECT_TRUE(layer.add_entity_to_layer(std::make_unique<Arc_>(pt(0, 0), 1, 0, 90, 1)));
    EXPECT_TRUE(layer.add_entity_to_layer(line(2)));
    EXPECT_TRUE(layer.add_entity_to_layer(std::make_unique<Circle_>(pt(0, 0), 1, 1)));
    const Point3D corners[] = {pt(0, 0), pt(1, 0), pt(0, 1)};
    layer.add_entity_to_layer(std::make_unique<Face3D_>(3, corners, 1));
    layer.add_entity_to_layer(std::make_unique<Polyline_>(3, corners, 1, false));

    EXPECT_EQ(layer.entity_names(),
              (std::vector<std::string>{"Line_", "Arc_", "Circle_", "Face3D_", "Polyline_"}));
    // ASSERT, because the loop and the checks after it index the lists and must not run past a
    // shorter vector.
    ASSERT_EQ(layer.num_lists(), 5);
    for (int i = 0; i < layer.num_lists(); ++i) {
        EXPECT_EQ(layer.entity_lists()[i]->name, layer.entity_names()[i]);
        EXPECT_EQ(layer.entity_lists()[i]->parent_layer, &layer);
    }
    EXPECT_EQ(layer.entity_lists()[0]->num_entities(), 2);
    EXPECT_EQ(layer.entity_lists()[1]->num_entities(), 1);
}

TEST(DxfLayer, ResolvesColourNumbers0And256ToTheLayerColour)
{
    DXF_Layer layer("A");
    // Set before the adds, since colours are resolved at the moment an entity is added.
    layer.layer_colour = 5;
    for (std::int32_t colour : {256, 0, 3, 7})
        layer.add_entity_to_layer(line(colour));
    const auto& entities = layer.entity_lists()[0]->entities();
    // 256 (by layer) and 0 (by block) both become the layer's 5, while 3 and 7 are kept.
    const std::int32_t expected[] = {5, 5, 3, 7};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(entities[i]->colinx, expected[i]);
        EXPECT_EQ(entities[i]->colour, DXF_colour_table[static_cast<std::size_t>(expected[i])]);
    }
    layer.layer_colour = 1; // a later change recolours nothing
    EXPECT_EQ(entities[0]->colinx, 5);

    // No colour was ever set on this layer, so it still has 0, and 256 resolves to that.
    DXF_Layer no_table_entry("B");
    no_table_entry.add_entity_to_layer(line(256));
    EXPECT_EQ(no_table_entry.entity_lists()[0]->entities()[0]->colinx, 0);
}

TEST(DxfLayer, ListLookupIgnoresCaseButDeleteDoesNot)
{
    DXF_Layer layer("A");
    // The reference is kept to show by address that the lookup in capitals finds the same list and
    // makes no second one.
    Entity_List& made = layer.create_or_find_list_type("Line_");
    EXPECT_EQ(&layer.create_or_find_list_type("LINE_"), &made);
    EXPECT_EQ(layer.find_list("line_"), 0);
    EXPECT_EQ(layer.find_list("Arc_"), -1);

    // Deleting compares names exactly, so "LINE_" matches nothing and the call leaves the list in
    // place.
    layer.delete_list("LINE_", true);
    EXPECT_EQ(layer.num_lists(), 1);
    layer.delete_list("Line_", true);
    EXPECT_EQ(layer.num_lists(), 0);
    EXPECT_EQ(layer.find_list("Line_"), -1);
    layer.add_entity_to_layer(line(1));
    EXPECT_EQ(layer.find_list("Line_"), 0);
}

TEST(DxfLayer, DeleteWithAndWithoutFreeing)
{
    DXF_Layer layer("A");
    layer.add_entity_to_layer(line(1));
    layer.add_entity_to_layer(line(1));
    layer.add_entity_to_layer(std::make_unique<Circle_>(pt(0, 0), 1, 1));
    const std::int32_t lists = entity_lists_in_memory;
    const std::int32_t entities = entities_in_memory;

    // With false the list is handed to the caller alive: the count of lists stays the same, and
    // the list still points to its former layer.
    auto kept = layer.delete_list("Circle_", false);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->parent_layer, &layer);
    EXPECT_EQ(entity_lists_in_memory, lists);
    EXPECT_EQ(layer.entity_names(), (std::vector<std::string>{"Line_"}));

    // With true the list and its two lines are destroyed, so nothing comes back and the counts
    // fall by 1 and 2.
    EXPECT_TRUE(layer.delete_list("Line_", true).empty());
    EXPECT_EQ(entity_lists_in_memory, lists - 1);
    EXPECT_EQ(entities_in_memory, entities - 2);
    EXPECT_EQ(layer.num_lists(), 0);

    // Entities of the classes whose lists went get new lists.
    layer.add_entity_to_layer(std::make_unique<Circle_>(pt(0, 0), 1, 1));
    layer.add_entity_to_layer(line(1));
    // The new circle went into a fresh list; the one given away still holds just its own.
    EXPECT_EQ(kept[0]->num_entities(), 1);
    EXPECT_EQ(layer.entity_names(), (std::vector<std::string>{"Circle_", "Line_"}));
    // This first call removes nothing, as both lists hold an entity. Once the circle is taken out,
    // the second call drops its list, so the next circle gets a new one behind Line_.
    layer.remove_empty_lists();
    layer.entity_lists()[0]->take_entities();
    layer.remove_empty_lists();
    layer.add_entity_to_layer(std::make_unique<Circle_>(pt(0, 0), 1, 1));
    EXPECT_EQ(layer.entity_names(), (std::vector<std::string>{"Line_", "Circle_"}));
}

TEST(DxfLayer, AddEntityListRefusesASecondListOfTheSameName)
{
    DXF_Layer layer("A");
    layer.add_entity_to_layer(line(1));
    auto other = std::make_unique<Entity_List>("line_");
    try {
        layer.add_entity_list(std::move(other));
        FAIL();
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Attempted to add two lists with same name");
    }
    // std::move only offers the pointer. The layer throws before taking it, so the caller keeps
    // its list, still without a parent.
    ASSERT_NE(other, nullptr); // still the caller's
    EXPECT_EQ(other->parent_layer, nullptr);
    EXPECT_EQ(layer.num_lists(), 1);

    auto arcs = std::make_unique<Entity_List>("Arc_");
    arcs->add_entity_to_list(std::make_unique<Arc_>(pt(0, 0), 1, 0, 90, 256));
    // Taken before the move, which leaves arcs empty.
    Entity_List* attached = arcs.get();
    layer.layer_colour = 3;
    layer.add_entity_list(std::move(arcs));
    EXPECT_EQ(layer.entity_names(), (std::vector<std::string>{"Line_", "Arc_"}));
    EXPECT_EQ(attached->parent_layer, &layer);
    EXPECT_EQ(attached->entities()[0]->colinx, 256); // not recoloured
}

TEST(DxfLayer, ExtentsAndDestruction)
{
    const std::int32_t layers = layers_in_memory;
    const std::int32_t lists = entity_lists_in_memory;
    const std::int32_t entities = entities_in_memory;
    {
        DXF_Layer layer("A");
        EXPECT_EQ(layers_in_memory, layers + 1);
        layer.add_entity_to_layer(std::make_unique<Line_>(pt(-1, 2), pt(3, 4), 1));
        layer.add_entity_to_layer(std::make_unique<Circle_>(pt(10, 10), 1, 1));
        // The extents grow from the values passed in. Starting at the origin, the minimum y stays
        // 0, because the lowest drawn y is 2.
        Point3D emax = pt(0, 0);
        Point3D emin = pt(0, 0);
        layer.max_min_extents(emax, emin);
        EXPECT_TRUE(points_equal(emax, pt(11, 11)));
        EXPECT_TRUE(points_equal(emin, pt(-1, 0)));
    }
    EXPECT_EQ(layers_in_memory, layers);
    EXPECT_EQ(entity_lists_in_memory, lists);
    EXPECT_EQ(entities_in_memory, entities);
}

} // namespace
