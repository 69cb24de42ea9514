/*
 * Exercises DXF_Object, the drawing that owns layers, which own lists, which own entities.
 * Drawings are built by hand or read from a small DXF text, from a file and from bytes, and are
 * then compared through their listing: the title, each layer and each list as indented lines.
 * Further tests cover lookups, merging and the removal of what is empty. Ownership is followed
 * through the global counts of objects in memory, which have to return to their earlier values.
 */
#include "database/dxf_object.h"

#include "database/dxf_exception.h"
#include "database/entity_list.h"
#include "entities/entity.h"
#include "entities/line_circle_arc.h"
#include "platform/errors.h"
#include "support/scripted_prompts.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

namespace {

// The member initialisers read the global counts on construction, so a Counters is a snapshot of
// that moment: one is stored before the work, and a fresh Counters{} is compared with it
// afterwards.
struct Counters {
    int entities = entities_in_memory;
    int lists = entity_lists_in_memory;
    int layers = layers_in_memory;
    int objects = DXF_Objects_in_memory;
    bool operator==(const Counters&) const = default;
};

// The x position serves as a label by which line_xs() recognises the line later.
std::unique_ptr<Line_> line_at(double x)
{
    return std::make_unique<Line_>(make_point3D(x, 0, 0), make_point3D(x, 1, 0), 7);
}

// The cast is unchecked, so the list must hold nothing but Line_ entities.
std::vector<double> line_xs(const Entity_List& list)
{
    std::vector<double> xs;
    for (const auto& entity : list.entities())
        xs.push_back(static_cast<const Line_&>(*entity).p1.x);
    return xs;
}

// Reduces the listing to its texts. The indentation carries the level: none for the drawing, two
// spaces for a layer, four for a list.
std::vector<std::string> listing_texts(const DXF_Object& drawing)
{
    std::vector<Listing_entry> entries;
    drawing.copy_to_strings(entries);
    std::vector<std::string> texts;
    for (const Listing_entry& entry : entries)
        texts.push_back(entry.text);
    return texts;
}

// Layer 0 holds one line; WALLS holds a closed polyline of three vertices, then an arc. The
// listing shows the lists in this order of first appearance.
const char* const two_layer_file =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
    "0\nLAYER\n2\n0\n62\n7\n0\nLAYER\n2\nWALLS\n62\n5\n0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
    "0\nPOLYLINE\n8\nWALLS\n66\n1\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n0\n"
    "0\nVERTEX\n10\n1\n20\n1\n0\nSEQEND\n"
    "0\nARC\n8\nWALLS\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n"
    "0\nENDSEC\n0\nEOF\n";

} // namespace

TEST(DXFObject, EmptyDrawingIsUntitledWithZeroExtentsAndAspectOne)
{
    const Counters before;
    {
        // An inner scope, so that the drawing is destroyed before the counts are compared again.
        DXF_Object drawing("");
        EXPECT_EQ(drawing.name, "Untitled");
        EXPECT_EQ(drawing.num_layers(), 0);
        EXPECT_TRUE(points_equal(drawing.get_max_extent(), make_point3D(0, 0, 0)));
        EXPECT_TRUE(points_equal(drawing.get_min_extent(), make_point3D(0, 0, 0)));
        EXPECT_EQ(drawing.aspect_ratio, 1.0);
        EXPECT_EQ(DXF_Objects_in_memory, before.objects + 1);
        EXPECT_EQ(listing_texts(drawing), std::vector<std::string>{"Untitled"});
    }
    EXPECT_EQ(Counters{}, before);
}

TEST(DXFObject, ReadFromFileIsNamedAfterTheFileAndListsLayersAndLists)
{
    Scripted_prompts prompts;
    // A backslash is an ordinary character in names here, and ends a folder
    // name in drawings that come from elsewhere.
    Temp_file file(two_layer_file, "dxf\\plan.dxf");
    Message_list messages;
    const auto drawing = DXF_Object::create_from_file(file.path_string(), &messages);
    EXPECT_EQ(drawing->name, "plan.dxf");
    EXPECT_EQ(listing_texts(*drawing), (std::vector<std::string>{"plan.dxf", "  0", "    Line_", "  WALLS",
                                                                 "    Polyline_", "    Arc_"}));
    // Besides its text, an entry points to what it stands for: the title to nothing, a layer's
    // line to the layer, a list's line to the list.
    std::vector<Listing_entry> entries;
    drawing->copy_to_strings(entries);
    EXPECT_EQ(entries[0].layer, nullptr);
    EXPECT_EQ(entries[0].list, nullptr);
    EXPECT_EQ(entries[1].layer, drawing->layer("0"));
    EXPECT_EQ(entries[2].list, drawing->layer("0")->entity_lists()[0].get());
}

TEST(DXFObject, ReadFromBytesListsWhatTheFileLists)
{
    Scripted_prompts prompts;
    Temp_file file(two_layer_file, "plan.dxf");
    Message_list file_messages;
    const auto from_file = DXF_Object::create_from_file(file.path_string(), &file_messages);
    Message_list memory_messages;
    // The name carries a folder, and the equal listings below show that it is dropped, leaving
    // "plan.dxf". Going through a string_view keeps the terminating null out of the bytes.
    const auto from_bytes = DXF_Object::create_from_bytes(
        "dxf/plan.dxf", std::span<const char>(std::string_view(two_layer_file)), &memory_messages);
    EXPECT_EQ(listing_texts(*from_bytes), listing_texts(*from_file));
    EXPECT_EQ(memory_messages.to_vector(), file_messages.to_vector());
    EXPECT_TRUE(points_equal(from_bytes->get_max_extent(), from_file->get_max_extent()));
}

TEST(DXFObject, MissingFileThrowsAndLeavesEveryCounterAsItWas)
{
    Scripted_prompts prompts;
    // Supplies a folder that exists, so that only the file itself is missing.
    Temp_file place;
    // Taken after the helpers are set up, just ahead of the call that fails, so that a half-built
    // drawing left behind would show.
    const Counters before;
    Message_list messages;
    EXPECT_THROW(DXF_Object::create_from_file((place.folder() / "none.dxf").string(), &messages), Io_error);
    EXPECT_EQ(Counters{}, before);
}

TEST(DXFObject, LayerLookupsAndTheirErrors)
{
    DXF_Object drawing("site");
    DXF_Layer& walls = drawing.new_layer("WALLS", false);
    // The second argument decides what a taken name means: true returns the existing layer, false
    // throws, as checked further down.
    EXPECT_EQ(&drawing.new_layer("WALLS", true), &walls);
    EXPECT_EQ(&drawing.create_or_find_layer("WALLS"), &walls);
    // Layer names are compared with their case, unlike the names of lists within a layer.
    EXPECT_EQ(drawing.layer("walls"), nullptr);
    EXPECT_EQ(drawing.num_layers(), 1);

    // Fails both when nothing is thrown and when the message differs. An exception of another type
    // is not caught here and fails the whole test.
    auto expect_error = [](auto action, const char* message) {
        try {
            action();
            ADD_FAILURE() << "expected " << message;
        } catch (const DXF_exception& e) {
            EXPECT_STREQ(e.what(), message);
        }
    };
    expect_error([&] { drawing.new_layer("WALLS", false); }, "Attempted to create layer with existing name");
    auto duplicate = std::make_unique<DXF_Layer>("WALLS");
    expect_error([&] { drawing.add_layer(std::move(duplicate)); },
                 "Attempted to add layer with existing name");
    // A refused call must not take ownership: the pointer was only offered by std::move and is
    // still filled. The same holds for the entity below.
    EXPECT_NE(duplicate, nullptr); // still the caller's
    std::unique_ptr<DXF_Entity> entity = line_at(0);
    expect_error([&] { drawing.add_entity_to_layer(std::move(entity), "DOORS"); },
                 "Attempted to add to unnamed layer");
    EXPECT_NE(entity, nullptr);
    // The failed add did not create DOORS on the way.
    EXPECT_EQ(drawing.num_layers(), 1);
}

// One layer name exists in both drawings, one differs only in case and one belongs to a layer
// without lists, so the merge has to join, add and copy an empty layer.
TEST(DXFObject, MergeAppendsInReverseOrderAndKeepsLayerNamesExact)
{
    DXF_Object drawing("first");
    drawing.new_layer("0", false).add_entity_to_layer(line_at(-1)); // X
    drawing.new_layer("WALLS", false);
    auto other_owner = std::make_unique<DXF_Object>("second");
    // Gives the merge and the checks a plain reference, while the owner is kept so that it can be
    // destroyed early below.
    DXF_Object& other = *other_owner;
    DXF_Layer& other_zero = other.new_layer("0", false);
    other_zero.layer_colour = 3;
    for (double x : {1.0, 2.0, 3.0}) // A, B, C
        other_zero.add_entity_to_layer(line_at(x));
    other.new_layer("walls", false).add_entity_to_layer(line_at(9));
    other.new_layer("NOLISTS", false);

    // A merge moves entities and makes no copies, so this count must be the same afterwards.
    const int entities_before = entities_in_memory;
    drawing.merge_files(other);

    // The drawing's own line stays first; those of the other follow from last to first, 3, 2, 1.
    EXPECT_EQ(line_xs(*drawing.layer("0")->entity_lists()[0]), (std::vector<double>{-1, 3, 2, 1}));
    EXPECT_EQ(listing_texts(drawing), (std::vector<std::string>{"first", "  0", "    Line_", "  WALLS",
                                                                "  walls", "    Line_", "  NOLISTS"}));
    EXPECT_EQ(drawing.layer("walls")->layer_colour, 0);
    // other keeps its layers and lists, all empty.
    EXPECT_EQ(listing_texts(other),
              (std::vector<std::string>{"second", "  0", "    Line_", "  walls", "    Line_", "  NOLISTS"}));
    EXPECT_EQ(other.layer("0")->entity_lists()[0]->num_entities(), 0);
    EXPECT_EQ(entities_in_memory, entities_before);
    // Had the merge left an entity with its old owner, this would destroy it and the count would
    // fall.
    other_owner.reset(); // destroys only empty lists and layers
    EXPECT_EQ(entities_in_memory, entities_before);

    // WALLS never got a list and NOLISTS came without one, so both go, while "walls" with its line
    // stays.
    drawing.remove_empty_layers_and_lists();
    EXPECT_EQ(listing_texts(drawing),
              (std::vector<std::string>{"first", "  0", "    Line_", "  walls", "    Line_"}));
    EXPECT_EQ(drawing.layer("WALLS"), nullptr);
}

TEST(DXFObject, RemovingEmptyListsAndLayersKeepsTheRestInOrder)
{
    DXF_Object drawing("d");
    DXF_Layer& a = drawing.new_layer("A", false);
    a.add_entity_to_layer(line_at(0));
    a.create_or_find_list_type("Arc_");
    a.create_or_find_list_type("Circle_");
    // The layer has a list but no entity, so it can go only once that list has been removed.
    drawing.new_layer("B", false).create_or_find_list_type("Line_");
    drawing.new_layer("C", false).add_entity_to_layer(line_at(1));
    const int lists_before = entity_lists_in_memory;
    const int layers_before = layers_in_memory;

    drawing.remove_empty_layers_and_lists();

    EXPECT_EQ(listing_texts(drawing),
              (std::vector<std::string>{"d", "  A", "    Line_", "  C", "    Line_"}));
    // The three are Arc_ and Circle_ on A and Line_ on B; B, then without lists, is the one layer
    // that goes.
    EXPECT_EQ(entity_lists_in_memory, lists_before - 3);
    EXPECT_EQ(layers_in_memory, layers_before - 1);
    // C has moved from index 2 to 1, and the lookup by name must follow it.
    EXPECT_EQ(&drawing.create_or_find_layer("C"), drawing.layer_lists()[1].get());

    // Deleting lists changes each layer but not the vector of layers, so the loop over it stays
    // valid.
    for (const auto& layer : drawing.layer_lists())
        layer->delete_list("Line_", true);
    drawing.remove_empty_layers_and_lists();
    EXPECT_EQ(drawing.num_layers(), 0);
}
