/*
 * Exercises saving and searching a selection, which is a set of raw pointers to entity lists owned
 * by a drawing or a layer. The tests fill selection_lists::entity_lists, run an operation and
 * check the result as well as what is left behind. Saves are checked for the order of records in
 * the file and for leaving the drawing unchanged, whether they succeed or throw. Searches are
 * checked for ties, misses and the fate of their output arguments. The last test sends sample
 * drawings through a save and a fresh read.
 */
#include "database/selection_lists.h"

#include "database/dxf_layer.h"
#include "database/dxf_object.h"
#include "database/entity_list.h"
#include "entities/entity.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "platform/errors.h"
#include "support/scripted_prompts.h"
#include "support/string_output.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

namespace {

// Drawing with layers B (Line_, Circle_) and A (Arc_), listed B before A.
struct Two_layer_drawing {
    // The lists are picked by index, which follows the order in which the kinds were added: in B
    // the line makes list 0 and the circle list 1. Reordering the add calls would leave the
    // members pointing at the wrong lists. The reference b is used again after layer A is created,
    // so new_layer must not move existing layers.
    Two_layer_drawing()
    {
        DXF_Layer& b = drawing.new_layer("B", false);
        b.layer_colour = 5;
        b.add_entity_to_layer(std::make_unique<Line_>(make_point3D(0, 0, 0), make_point3D(1, 1, 0), 1));
        b.add_entity_to_layer(std::make_unique<Circle_>(make_point3D(5, 5, 0), 1, 2));
        DXF_Layer& a = drawing.new_layer("A", false);
        a.add_entity_to_layer(std::make_unique<Arc_>(make_point3D(-5, 0, 0), 2, 0, 90, 3));
        b_lines = b.entity_lists()[0].get();
        b_circles = b.entity_lists()[1].get();
        a_arcs = a.entity_lists()[0].get();
    }

    // Flattens the listing to strings that can be compared before and after a save. A list's text
    // gets "@" and its parent layer's name, so a list left attached to another layer shows up even
    // when its position is unchanged.
    std::vector<std::string> listing() const
    {
        std::vector<Listing_entry> entries;
        drawing.copy_to_strings(entries);
        std::vector<std::string> texts;
        for (const auto& entry : entries)
            texts.push_back(entry.text + (entry.list ? "@" + entry.list->parent_layer->name : ""));
        return texts;
    }

    DXF_Object drawing{"plan"};
    // Borrowed from the layers inside drawing, which must outlive any use of them.
    Entity_List* b_lines;
    Entity_List* b_circles;
    Entity_List* a_arcs;
};

// A missing part is recorded as a failure but does not stop the test; npos is then returned, the
// largest size_t, so the caller's comparison still runs.
std::size_t position_of(const std::string& text, const std::string& part)
{
    const std::size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    return at;
}

} // namespace

TEST(SelectionLists, SavesLayersInFirstReachedOrderAndLeavesTheDrawingAsItWas)
{
    Two_layer_drawing d;
    const auto listing_before = d.listing();
    // Counted once the fixture exists, so that any difference afterwards comes from objects the
    // save made and did not release.
    const int lists_before = entity_lists_in_memory, layers_before = layers_in_memory,
              objects_before = DXF_Objects_in_memory;
    selection_lists selection;
    // B is reached first, then A, then B again: the circles must still be written under B, ahead
    // of A's arc.
    selection.entity_lists = {d.b_lines, d.a_arcs, d.b_circles};
    Temp_file target;

    selection.save_to_DXF_file(target.path_string());

    const std::string file = read_whole_file(target.path());
    // Layer B was given colour 5, but the table entries of a saved selection are expected to carry
    // 0; the entities keep their own colours 1, 2 and 3.
    EXPECT_LT(position_of(file, "LAYER\r\n2\r\nB\r\n62\r\n0\r\n"),
              position_of(file, "LAYER\r\n2\r\nA\r\n62\r\n0\r\n"));
    EXPECT_LT(position_of(file, "0\r\nLINE\r\n8\r\nB\r\n62\r\n1\r\n"),
              position_of(file, "0\r\nCIRCLE\r\n8\r\nB\r\n62\r\n2\r\n"));
    EXPECT_LT(position_of(file, "0\r\nCIRCLE\r\n8\r\nB"),
              position_of(file, "0\r\nARC\r\n8\r\nA\r\n62\r\n3\r\n"));
    EXPECT_EQ(d.listing(), listing_before);
    EXPECT_EQ(entity_lists_in_memory, lists_before);
    EXPECT_EQ(layers_in_memory, layers_before);
    EXPECT_EQ(DXF_Objects_in_memory, objects_before);
}

TEST(SelectionLists, EmptySelectionWritesTheBareFile)
{
    selection_lists selection;
    String_output out;
    selection.save_to(out);
    // Group 0 would start a layer entry and group 2 names the table, so these two checks together
    // expect a LAYER table whose header is followed directly by ENDTAB.
    EXPECT_EQ(out.written.rfind("0\r\nLAYER\r\n0\r\nENDTAB\r\n"), std::string::npos);
    EXPECT_NE(out.written.find("2\r\nLAYER\r\n0\r\nENDTAB\r\n"), std::string::npos);
    EXPECT_NE(out.written.find("2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"), std::string::npos);
}

TEST(SelectionLists, FailedSavesKeepTheDrawingAndAnExistingFile)
{
    Two_layer_drawing d;
    const auto listing_before = d.listing();
    Temp_file existing("precious", "plan.dxf");
    selection_lists selection;
    selection.entity_lists = {d.b_lines, d.a_arcs};

    EXPECT_THROW(selection.save_to_DXF_file((existing.folder() / "missing" / "x.dxf").string()), Io_error);
    EXPECT_EQ(d.listing(), listing_before);

    // Here the error comes from the output object, through save_to, and not from a path that
    // cannot be opened.
    Failing_output part_way(200);
    EXPECT_THROW(selection.save_to(part_way), Io_error);
    EXPECT_EQ(d.listing(), listing_before);

    // The same list twice stands for a failure inside the selection itself. The target file must
    // keep its text, and the list must be back under layer B, not under a layer made for the save.
    selection.entity_lists = {d.b_lines, d.b_lines};
    try {
        selection.save_to_DXF_file(existing.path_string());
        ADD_FAILURE() << "a list twice must fail";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Attempted to add two lists with same name");
    }
    EXPECT_EQ(read_whole_file(existing.path()), "precious");
    EXPECT_EQ(d.listing(), listing_before);
    EXPECT_EQ(d.b_lines->parent_layer, d.drawing.layer("B"));
}

TEST(SelectionLists, NearestVertexTiesGoToTheEarlierListAndFarPointsChangeNothing)
{
    Two_layer_drawing d;
    selection_lists selection;
    DXF_Entity* found = nullptr;
    Point3D point = make_point3D(7, 7, 7);

    selection.find_closest_2D_point(make_point3D(0, 0, 0), found, point);
    EXPECT_EQ(found, nullptr); // empty selection

    // A second line list, in layer A, whose nearest end is as far from the
    // point as B's line's ends.
    d.drawing.layer("A")->add_entity_to_layer(
        std::make_unique<Line_>(make_point3D(2, 0, 0), make_point3D(9, 9, 0), 4));
    // Layer A already has its arcs as list 0, so the first line added to it opens list 1.
    Entity_List* a_lines = d.drawing.layer("A")->entity_lists()[1].get();
    selection.entity_lists = {a_lines, d.b_lines};
    // From (1, 0, 0) the ends (2, 0, 0), (0, 0, 0) and (1, 1, 0) are all at distance 1, so list
    // order alone decides. The swapped order below must overwrite the result found here.
    selection.find_closest_2D_point(make_point3D(1, 0, 0), found, point);
    EXPECT_EQ(found, a_lines->entities()[0].get());
    EXPECT_TRUE(points_equal(point, make_point3D(2, 0, 0)));

    selection.entity_lists = {d.b_lines, a_lines};
    selection.find_closest_2D_point(make_point3D(1, 0, 0), found, point);
    EXPECT_EQ(found, d.b_lines->entities()[0].get());
    EXPECT_TRUE(points_equal(point, make_point3D(1, 1, 0))); // a line's tie goes to its second end

    DXF_Entity* untouched = nullptr;
    Point3D kept = make_point3D(7, 7, 7);
    // The nearest vertex, (9, 9, 0), is about 199991 away, beyond the reach of the search, so both
    // output arguments keep their values.
    selection.find_closest_2D_point(make_point3D(2e5, 0, 0), untouched, kept);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_TRUE(points_equal(kept, make_point3D(7, 7, 7)));
}

TEST(SelectionLists, InsideSearchTakesTheFirstListWithAFigureOrResetsThePoint)
{
    DXF_Layer layer("L");
    const Point3D outer[] = {make_point3D(0, 0, 0), make_point3D(10, 0, 0), make_point3D(10, 10, 0),
                             make_point3D(0, 10, 0)};
    const Point3D inner[] = {make_point3D(2, 2, 0), make_point3D(4, 2, 0), make_point3D(4, 4, 0),
                             make_point3D(2, 4, 0)};
    // Both polylines go into one list, outer before inner, and the circle opens a second list. The
    // later checks depend on that order.
    layer.add_entity_to_layer(std::make_unique<Polyline_>(4, outer, 1, true));
    layer.add_entity_to_layer(std::make_unique<Polyline_>(4, inner, 1, true));
    layer.add_entity_to_layer(std::make_unique<Circle_>(make_point3D(3, 3, 0), 5, 1));
    selection_lists selection;
    Entity_List* polylines = layer.entity_lists()[0].get();
    Entity_List* circles = layer.entity_lists()[1].get();
    selection.entity_lists = {circles, polylines};

    DXF_Entity* found = nullptr;
    Point3D point;
    selection.is_inside_object(make_point3D(3, 3, 0), found, point);
    EXPECT_EQ(found, circles->entities()[0].get());
    EXPECT_TRUE(points_equal(point, make_point3D(3, 3, 0)));

    // The point (3, 3.5) lies inside both squares; the search stops at the earlier entity and does
    // not look for the tightest fit.
    selection.entity_lists = {polylines};
    selection.is_inside_object(make_point3D(3, 3.5, 0), found, point);
    EXPECT_EQ(found, polylines->entities()[0].get()); // the outer one came first
    EXPECT_TRUE(points_equal(point, make_point3D(0, 0, 0)));

    // A miss moves the point to the origin but leaves found at the previous hit, so found alone
    // cannot tell a caller that nothing was hit.
    point = make_point3D(5, 5, 5);
    selection.is_inside_object(make_point3D(50, 50, 0), found, point);
    EXPECT_EQ(found, polylines->entities()[0].get());
    EXPECT_TRUE(points_equal(point, make_point3D(0, 0, 0)));
}

namespace {

// Every list's name and its entities' descriptions, in listing order.
std::vector<std::string> listing_with_details(const DXF_Object& drawing)
{
    std::vector<Listing_entry> entries;
    drawing.copy_to_strings(entries);
    std::vector<std::string> out;
    for (const Listing_entry& entry : entries) {
        // Entries without a list are skipped, so a layer's own listing text is not part of the
        // comparison.
        if (entry.list == nullptr)
            continue;
        out.push_back(entry.list->parent_layer->name + "/" + entry.text);
        for (const auto& entity : entry.list->entities())
            out.push_back(entity->details());
    }
    return out;
}

} // namespace

TEST(SelectionLists, SavingEveryListReadsBackWithTheSameListsAndDetails)
{
    Scripted_prompts prompts;
    Message_list messages;
    for (const char* name : {"floor_plan.dxf", "flange.dxf", "title_block.dxf"}) {
        const auto drawing =
            DXF_Object::create_from_file(std::string(DXFSCOPE_SAMPLES) + "/" + name, &messages);
        // An empty list has no entities to write and could not come back from the file, so it is
        // removed before the two listings are compared.
        drawing->remove_empty_layers_and_lists();
        std::vector<Listing_entry> entries;
        drawing->copy_to_strings(entries);
        selection_lists selection;
        for (const Listing_entry& entry : entries)
            if (entry.list != nullptr)
                selection.entity_lists.push_back(entry.list);
        Temp_file saved;
        selection.save_to_DXF_file(saved.path_string());

        const auto read_back = DXF_Object::create_from_file(saved.path_string(), &messages);
        EXPECT_EQ(listing_with_details(*read_back), listing_with_details(*drawing)) << name;
    }
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(prompts.shown.empty()) << prompts.texts().front();
}
