/*
 * Checks the steps between single pairs and a whole read: finding a section, then reading the
 * header or the tables. read_header() and read_tables() go on from where find_section() stopped,
 * so the tests call that first and require it to succeed. What the reader passes over ends up in a
 * message list, which the tests compare along with layers, extents and aspect ratio. Data that
 * ends too soon gives false, while a malformed number in the classic reading raises
 * DXF_read_exception.
 */
#include "dxf_read/dxf_reader.h"

#include "database/dxf_layer.h"
#include "support/dxf_text.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A reader over a DXF text, with its message list.
struct Reader_fixture {
    // The members are built in the order of their declaration, so the file exists before the
    // reader opens it. The message list comes last, and its address is therefore handed over in
    // the body. The reader keeps using that address, so a fixture must stay where it was built.
    explicit Reader_fixture(const std::string& contents) : file(contents), reader(file.path_string())
    {
        reader.set_message_list(&messages);
    }
    std::vector<std::string> layer_names() const
    {
        std::vector<std::string> names;
        for (const auto& layer : reader.layers())
            names.push_back(layer->name);
        return names;
    }
    Temp_file file;
    DXF_Reader reader;
    Message_list messages;
};

// Compares exactly, with no tolerance; the expected numbers all have an exact binary form.
void expect_point(const Point3D& point, double x, double y, double z)
{
    EXPECT_EQ(point.x, x);
    EXPECT_EQ(point.y, y);
    EXPECT_EQ(point.z, z);
}

// For $EXTMIN the pair after group 10 is the 20 pair, so y is 2.5, and the 30 pair is ignored,
// which leaves z at 0. For $EXTMAX the 20 pair comes too early and is skipped. Variables of other
// names, such as $ACADVER, are not reported.
TEST(DxfHeader, ReadsTheExtents)
{
    Reader_fixture f(dxf_text({{0, "SECTION"},
                               {2, "HEADER"},
                               {9, "$ACADVER"},
                               {1, "AC1009"},
                               {9, "$EXTMIN"},
                               {10, "1.5"},
                               {20, "2.5"},
                               {30, "3.5"},
                               {9, "$EXTMAX"},
                               {20, "9"},
                               {10, "100"},
                               {30, "50"},
                               {0, "ENDSEC"}}));
    ASSERT_TRUE(f.reader.find_section("HEADER"));
    EXPECT_TRUE(f.reader.read_header());
    expect_point(f.reader.get_min_extent(), 1.5, 2.5, 0);
    // x from the 10 pair, y from whatever pair follows it.
    expect_point(f.reader.get_max_extent(), 100, 50, 0);
    EXPECT_TRUE(f.messages.empty());
}

// Missing extents are no failure here: read_header() returns true and leaves both corners at the
// origin, which read_file() takes as a reason to scan the entities.
TEST(DxfHeader, WithoutExtentsBothStayAtTheOrigin)
{
    Reader_fixture f(
        dxf_text({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"}}));
    ASSERT_TRUE(f.reader.find_section("HEADER"));
    EXPECT_TRUE(f.reader.read_header());
    expect_point(f.reader.get_min_extent(), 0, 0, 0);
    expect_point(f.reader.get_max_extent(), 0, 0, 0);
}

// The data stops between x and y of the corner, and the call returns false without raising.
TEST(DxfHeader, FailsWhenTheDataEnds)
{
    Reader_fixture f(dxf_text({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMAX"}, {10, "1"}}));
    ASSERT_TRUE(f.reader.find_section("HEADER"));
    EXPECT_FALSE(f.reader.read_header());
}

TEST(DxfHeader, ABadExtentNumberRaisesWithItsLine)
{
    Reader_fixture f(dxf_text({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMAX"}, {10, "abc"}, {20, "1"}}));
    f.reader.set_read_options(Read_options{.classic = true});
    ASSERT_TRUE(f.reader.find_section("HEADER"));
    try {
        f.reader.read_header();
        FAIL();
    } catch (const DXF_read_exception& error) {
        EXPECT_STREQ(error.what(),
                     "Invalid Floating point conversion\r\nError occured at or near line number 8");
    }
}

// The 999 pair is passed silently and the 0 pair is listed. EOF does not end the search by itself;
// the end of the data does.
TEST(DxfFindSection, ReportsZeroPairsMetOnTheWay)
{
    Reader_fixture f(dxf_text({{999, "comment"}, {0, "EOF"}}));
    EXPECT_FALSE(f.reader.find_section("HEADER"));
    EXPECT_EQ(f.messages, (std::vector<std::string>{"EOF"}));
}

// The search stops right after the pair 2/BLOCKS, so the next pair is the first one inside that
// section. A caller that wants to look for BLOCKS next must have set a mark and must rewind to it,
// as the name is used up.
TEST(DxfFindSection, AnotherKnownSectionEndsTheSearchHavingConsumedItsName)
{
    Reader_fixture f(dxf_text({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {0, "ENDSEC"}}));
    EXPECT_FALSE(f.reader.find_section("TABLES"));
    EXPECT_EQ(f.reader.next_group_code(), 0);
    EXPECT_EQ(f.reader.current_value(), "BLOCK");
    EXPECT_TRUE(f.messages.empty());
}

// An unknown section name does not end the search. The name itself and the 0 pairs inside that
// section are listed, while the pair of group 1 is not.
TEST(DxfFindSection, PassesOverSectionsOfOtherNames)
{
    Reader_fixture f(dxf_text({{0, "SECTION"},
                               {2, "CLASSES"},
                               {0, "CLASS"},
                               {1, "ACDBDICTIONARYWDFLT"},
                               {0, "ENDSEC"},
                               {0, "SECTION"},
                               {2, "TABLES"},
                               {0, "ENDSEC"}}));
    EXPECT_TRUE(f.reader.find_section("TABLES"));
    EXPECT_EQ(f.messages, (std::vector<std::string>{"CLASSES", "CLASS", "ENDSEC"}));
}

// The pair after 0/SECTION is taken for the name whatever its code. Group 5 names no section, so
// its value is listed and the search goes on to the real HEADER.
TEST(DxfFindSection, ASectionStartWithoutNameIsReported)
{
    Reader_fixture f(dxf_text({{0, "SECTION"}, {5, "1A"}, {0, "SECTION"}, {2, "HEADER"}}));
    EXPECT_TRUE(f.reader.find_section("HEADER"));
    EXPECT_EQ(f.messages, (std::vector<std::string>{"1A"}));
}

// Wraps the pairs in a TABLES section. Tests of data that ends too soon build their text by hand,
// as the ENDSEC added here would complete it.
std::string tables(std::initializer_list<Dxf_pair> contents)
{
    return dxf_text({{0, "SECTION"}, {2, "TABLES"}}) + dxf_text(contents) + dxf_text({{0, "ENDSEC"}});
}

// A repeated name makes a second layer with its own colour, and the indexes of the others do not
// shift. A negative colour is kept with its sign.
TEST(DxfTables, LayersInFileOrderWithColoursAndDuplicates)
{
    Reader_fixture f(tables({{0, "TABLE"},
                             {2, "LAYER"},
                             {70, "4"},
                             {0, "LAYER"},
                             {2, "0"},
                             {70, "0"},
                             {62, "7"},
                             {6, "CONTINUOUS"},
                             {0, "LAYER"},
                             {2, "1"},
                             {62, "1"},
                             {0, "LAYER"},
                             {2, "WALLS"},
                             {62, "-7"},
                             {0, "LAYER"},
                             {2, "1"},
                             {62, "3"},
                             {0, "ENDTAB"}}));
    ASSERT_TRUE(f.reader.find_section("TABLES"));
    EXPECT_TRUE(f.reader.read_tables());
    EXPECT_EQ(f.layer_names(), (std::vector<std::string>{"0", "1", "WALLS", "1"}));
    const auto& layers = f.reader.layers();
    EXPECT_EQ(layers[0]->layer_colour, 7);
    EXPECT_EQ(layers[1]->layer_colour, 1);
    EXPECT_EQ(layers[2]->layer_colour, -7);
    EXPECT_EQ(layers[3]->layer_colour, 3);
    // Of the two layers called "1", at indexes 1 and 3, the first is found. The case of letters
    // counts, and -1 means that there is no such layer.
    EXPECT_EQ(f.reader.find_layer("1"), 1);
    EXPECT_EQ(f.reader.find_layer("WALLS"), 2);
    EXPECT_EQ(f.reader.find_layer("walls"), -1);
    EXPECT_TRUE(f.messages.empty());
}

// The second entry has a colour but no name, so it makes no layer. Its colour 1 must not fall to
// A, the layer made just before, which keeps 5.
TEST(DxfTables, AColourInAnEntryWithoutNameChangesNoLayer)
{
    Reader_fixture f(tables({{0, "TABLE"},
                             {2, "LAYER"},
                             {0, "LAYER"},
                             {2, "A"},
                             {62, "5"},
                             {0, "LAYER"},
                             {70, "0"},
                             {62, "1"},
                             {0, "ENDTAB"}}));
    ASSERT_TRUE(f.reader.find_section("TABLES"));
    EXPECT_TRUE(f.reader.read_tables());
    ASSERT_EQ(f.layer_names(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(f.reader.layers()[0]->layer_colour, 5);
}

// The name need not come first in an entry, nor the colour after the name. The colour 4 is held
// until DOORS arrives, in contrast to an entry that never gets a name, whose colour is dropped.
TEST(DxfTables, LayerNamesAfterHandleAndSubclassGroups)
{
    Reader_fixture f(tables({{0, "TABLE"},
                             {2, "LAYER"},
                             {5, "2"},
                             {330, "0"},
                             {100, "AcDbSymbolTable"},
                             {70, "2"},
                             {0, "LAYER"},
                             {5, "10"},
                             {330, "2"},
                             {100, "AcDbSymbolTableRecord"},
                             {100, "AcDbLayerTableRecord"},
                             {2, "0"},
                             {70, "0"},
                             {62, "7"},
                             {6, "Continuous"},
                             {0, "LAYER"},
                             {5, "11"},
                             {62, "4"},
                             {330, "2"},
                             {100, "AcDbLayerTableRecord"},
                             {2, "DOORS"},
                             {70, "0"},
                             {6, "Continuous"},
                             {0, "ENDTAB"}}));
    ASSERT_TRUE(f.reader.find_section("TABLES"));
    EXPECT_TRUE(f.reader.read_tables());
    ASSERT_EQ(f.layer_names(), (std::vector<std::string>{"0", "DOORS"}));
    EXPECT_EQ(f.reader.layers()[0]->layer_colour, 7);
    EXPECT_EQ(f.reader.layers()[1]->layer_colour, 4); // given before the name
}

// Just the name of the table is listed. The entries, such as DASHED, and their 0 pairs are passed
// over silently until ENDTAB.
TEST(DxfTables, OtherTablesAreReportedOnceByName)
{
    Reader_fixture f(tables({{0, "TABLE"},
                             {2, "LTYPE"},
                             {0, "LTYPE"},
                             {2, "DASHED"},
                             {0, "LTYPE"},
                             {2, "CONTINUOUS"},
                             {0, "ENDTAB"},
                             {0, "TABLE"},
                             {2, "STYLE"},
                             {0, "ENDTAB"}}));
    ASSERT_TRUE(f.reader.find_section("TABLES"));
    EXPECT_TRUE(f.reader.read_tables());
    EXPECT_EQ(f.messages, (std::vector<std::string>{"LTYPE", "STYLE"}));
    EXPECT_TRUE(f.reader.layers().empty());
}

// Group 41 counts from the *ACTIVE entry onwards. Before it, an entry like SIDE is listed by name
// and its 3 is ignored; after it, the name LATER is not listed, but its 0.5 replaces the 2.
// Without an active entry the ratio stays 1.
TEST(DxfTables, ViewportAspectRatio)
{
    const struct {
        const char* name;
        std::string contents;
        double aspect_ratio;
        std::vector<std::string> messages;
    } cases[] = {
        {"no entries", tables({{0, "TABLE"}, {2, "VPORT"}, {70, "0"}, {0, "ENDTAB"}}), 1.0, {}},
        {"active",
         tables({{0, "TABLE"}, {2, "VPORT"}, {0, "VPORT"}, {2, "*ACTIVE"}, {41, "1.5"}, {0, "ENDTAB"}}),
         1.5,
         {}},
        {"other entry first",
         tables({{0, "TABLE"},
                 {2, "VPORT"},
                 {0, "VPORT"},
                 {2, "SIDE"},
                 {41, "3"},
                 {0, "VPORT"},
                 {2, "*ACTIVE"},
                 {41, "2"},
                 {0, "ENDTAB"}}),
         2.0,
         {"SIDE"}},
        {"no active entry",
         tables({{0, "TABLE"}, {2, "VPORT"}, {0, "VPORT"}, {2, "SIDE"}, {41, "3"}, {0, "ENDTAB"}}),
         1.0,
         {"SIDE"}},
        {"the last 41 wins",
         tables({{0, "TABLE"},
                 {2, "VPORT"},
                 {0, "VPORT"},
                 {2, "*ACTIVE"},
                 {41, "2"},
                 {0, "VPORT"},
                 {2, "LATER"},
                 {41, "0.5"},
                 {0, "ENDTAB"}}),
         0.5,
         {}},
    };
    // A new fixture for each case keeps ratio and messages from carrying over, and the name of the
    // case is added to a failure.
    for (const auto& c : cases) {
        Reader_fixture f(c.contents);
        ASSERT_TRUE(f.reader.find_section("TABLES")) << c.name;
        EXPECT_TRUE(f.reader.read_tables()) << c.name;
        EXPECT_EQ(f.reader.get_aspect_ratio(), c.aspect_ratio) << c.name;
        EXPECT_EQ(f.messages, c.messages) << c.name;
    }
}

// The first text ends inside a layer entry, the second right after 0/TABLE, before the table has a
// name. Both give false rather than an exception.
TEST(DxfTables, FailWhenTheDataEnds)
{
    for (const auto& contents :
         {dxf_text({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "A"}}),
          dxf_text({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}})}) {
        Reader_fixture f(contents);
        ASSERT_TRUE(f.reader.find_section("TABLES"));
        EXPECT_FALSE(f.reader.read_tables());
    }
}

TEST(DxfTables, ABadLayerColourRaises)
{
    Reader_fixture f(
        tables({{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "A"}, {62, "red"}, {0, "ENDTAB"}}));
    f.reader.set_read_options(Read_options{.classic = true});
    ASSERT_TRUE(f.reader.find_section("TABLES"));
    EXPECT_THROW(f.reader.read_tables(), DXF_read_exception);
    // The layer is added as soon as its name is read, before the colour is converted, so A is
    // still there after the exception.
    EXPECT_EQ(f.layer_names(), (std::vector<std::string>{"A"}));
}

// The names L0 to L999 each occur twice, at i and at i + 1000. L999 must give 999 and not 1999, so
// the first one has to win even among many layers. L1000 is never made, since i % 1000 stops at
// 999.
TEST(DxfTables, FindLayerStaysExactWithManyLayers)
{
    std::string entries;
    for (int i = 0; i < 2000; ++i)
        entries += dxf_text({{0, "LAYER"}, {2, "L" + std::to_string(i % 1000)}});
    Reader_fixture f(dxf_text({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}}) + entries +
                     dxf_text({{0, "ENDTAB"}, {0, "ENDSEC"}}));
    ASSERT_TRUE(f.reader.find_section("TABLES"));
    EXPECT_TRUE(f.reader.read_tables());
    EXPECT_EQ(f.reader.layers().size(), 2000u);
    EXPECT_EQ(f.reader.find_layer("L999"), 999);
    EXPECT_EQ(f.reader.find_layer("L0"), 0);
    EXPECT_EQ(f.reader.find_layer("L1000"), -1);
}

} // namespace
