// The extended reading of line styles: the LTYPE table's patterns, $LTSCALE
// and the entities' own scales, linetypes and lineweights by layer, by block
// and of their own, names in any letter case, and the classic reading, which
// reads none of it.

#include "dxf_read/read_fixture.h"
#include "support/dxf_text.h"

#include <string>
#include <vector>

namespace {

std::string section(std::string_view name, const std::string& body)
{
    return dxf_text({{0, "SECTION"}, {2, name}}) + body + dxf_text({{0, "ENDSEC"}});
}

// Linetypes: DASHED 0.5 -0.25; DOTTED a dot and a gap; GAS a dash, a gap
// carrying a text, a gap; LEADGAP starting with a gap. Layers: "0" plain,
// "D" dashed with weight 50, "L" with linetype "dashed" in lower case.
std::string drawing(const std::string& entities, const std::string& blocks = "",
                    std::string_view ltscale = "2", std::string_view lwdefault = "35")
{
    const std::string header =
        section("HEADER", dxf_text({{9, "$LTSCALE"}, {40, ltscale}, {9, "$LWDEFAULT"}, {70, lwdefault}}));
    const std::string ltypes =
        dxf_text({{0, "TABLE"}, {2, "LTYPE"}}) +
        dxf_text({{0, "LTYPE"}, {2, "DASHED"}, {70, "0"}, {3, "__ __"}, {72, "65"}, {73, "2"}, {40, "0.75"},
                  {49, "0.5"}, {74, "0"}, {49, "-0.25"}, {74, "0"}}) +
        dxf_text({{0, "LTYPE"}, {2, "DOTTED"}, {72, "65"}, {73, "2"}, {40, "0.5"}, {49, "0"}, {49, "-0.5"}}) +
        dxf_text({{0, "LTYPE"}, {2, "GAS"}, {72, "65"}, {73, "3"}, {40, "0.95"}, {49, "0.5"}, {74, "0"},
                  {49, "-0.2"}, {74, "2"}, {75, "0"}, {46, "0.1"}, {50, "0"}, {44, "-0.1"}, {45, "-0.05"},
                  {9, "GAS"}, {49, "-0.25"}, {74, "0"}}) +
        dxf_text({{0, "LTYPE"}, {2, "LEADGAP"}, {72, "65"}, {73, "2"}, {40, "1"}, {49, "-0.25"}, {49, "0.75"}}) +
        dxf_text({{0, "ENDTAB"}});
    const std::string layers = dxf_text({{0, "TABLE"}, {2, "LAYER"}}) +
                               dxf_text({{0, "LAYER"}, {2, "0"}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"}}) +
                               dxf_text({{0, "LAYER"}, {2, "D"}, {70, "0"}, {62, "1"}, {6, "DASHED"}, {370, "50"}}) +
                               dxf_text({{0, "LAYER"}, {2, "L"}, {70, "0"}, {62, "1"}, {6, "dashed"}}) +
                               dxf_text({{0, "ENDTAB"}});
    const std::string block_section = blocks.empty() ? std::string() : section("BLOCKS", blocks);
    return header + section("TABLES", ltypes + layers) + block_section + section("ENTITIES", entities) +
           dxf_text({{0, "EOF"}});
}

std::string line(std::string_view layer, std::initializer_list<Dxf_pair> extra = {})
{
    return dxf_text({{0, "LINE"}, {8, layer}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}}) + dxf_text(extra);
}

const DXF_Layer& layer_named(const Read_result& r, const std::string& name)
{
    for (const auto& layer : r.layers)
        if (layer->name == name)
            return *layer;
    ADD_FAILURE() << "no layer " << name;
    static const DXF_Layer none("none");
    return none;
}

// The style entity `index` of the layer's list draws in.
Line_style style_of(const Read_result& r, const std::string& layer_name, const std::string& list_name,
                    std::uint32_t index)
{
    const DXF_Layer& layer = layer_named(r, layer_name);
    const int at = layer.find_list(list_name);
    if (at < 0) {
        ADD_FAILURE() << "no list " << list_name << " in " << layer_name;
        return {};
    }
    const Entity_List& list = *layer.entity_lists()[static_cast<std::size_t>(at)];
    if (list.line_styles() != nullptr)
        if (const Line_style* own = list.line_styles()->find(index))
            return *own;
    return layer.line_style;
}

std::size_t own_styles(const Read_result& r, const std::string& layer_name, const std::string& list_name)
{
    const DXF_Layer& layer = layer_named(r, layer_name);
    const int at = layer.find_list(list_name);
    if (at < 0)
        return 0;
    const Line_style_overrides* own = layer.entity_lists()[static_cast<std::size_t>(at)]->line_styles();
    return own != nullptr ? own->entries().size() : 0;
}

using Dashes = std::vector<double>;

TEST(Line_styles, each_linetype_element_and_the_drawing_scale)
{
    // $LTSCALE 2 scales every pattern; the entity's 48 is kept beside it.
    struct Case {
        const char* what;
        std::string_view linetype;
        Dashes dashes;
    };
    const Case cases[] = {
        {"dash and gap", "DASHED", {1.0, 0.5}},
        {"a dot is a dash of 0", "DOTTED", {0.0, 1.0}},
        {"a text element is the gap it leaves, joined to the next", "GAS", {1.0, 0.9}},
        {"a leading gap closes the pattern", "LEADGAP", {1.5, 0.5}},
        {"names in any letter case", "dAsHeD", {1.0, 0.5}},
        {"continuous in any letter case", "continuous", {}},
        {"a linetype the file lacks is solid", "NOSUCH", {}},
    };
    for (const Case& c : cases) {
        const Read_result r(drawing(line("0", {{6, c.linetype}})));
        const Line_style style = style_of(r, "0", "Line_", 0);
        EXPECT_EQ(style.dashes, c.dashes) << c.what;
        EXPECT_EQ(style.scale, 1) << c.what;
    }
    const Read_result scaled(drawing(line("0", {{6, "DASHED"}, {48, "3"}})));
    EXPECT_EQ(style_of(scaled, "0", "Line_", 0).dashes, (Dashes{1.0, 0.5}));
    EXPECT_EQ(style_of(scaled, "0", "Line_", 0).scale, 3);
}

TEST(Line_styles, by_layer_costs_nothing_and_the_rest_is_kept_per_entity)
{
    const Read_result r(drawing(line("D") + line("D", {{6, "BYLAYER"}}) + line("D", {{6, "Continuous"}}) +
                                line("D", {{370, "100"}}) + line("L") + line("0", {{6, "ByLayer"}})));
    // Layer D: dashed at $LTSCALE 2, weight 50; its first two lines follow it.
    const DXF_Layer& d = layer_named(r, "D");
    EXPECT_EQ(d.line_style.dashes, (Dashes{1.0, 0.5}));
    EXPECT_EQ(d.line_style.lineweight, 50);
    EXPECT_EQ(own_styles(r, "D", "Line_"), 2U);
    EXPECT_TRUE(style_of(r, "D", "Line_", 2).dashes.empty());
    EXPECT_EQ(style_of(r, "D", "Line_", 2).lineweight, 50);
    EXPECT_EQ(style_of(r, "D", "Line_", 3).dashes, (Dashes{1.0, 0.5}));
    EXPECT_EQ(style_of(r, "D", "Line_", 3).lineweight, 100);
    // A layer naming its linetype in lower case finds it.
    EXPECT_EQ(layer_named(r, "L").line_style.dashes, (Dashes{1.0, 0.5}));
    EXPECT_EQ(own_styles(r, "L", "Line_"), 0U);
    EXPECT_EQ(own_styles(r, "0", "Line_"), 0U);
}

TEST(Line_styles, lineweights_by_layer_by_default_and_their_own)
{
    struct Case {
        std::string_view weight;
        std::int32_t expected;
    };
    // On layer D (50); the drawing's default is 35.
    const Case cases[] = {{"-1", 50}, {"-3", 35}, {"-2", 35}, {"0", 0}, {"70", 70}, {"9999", 211}};
    for (const Case& c : cases) {
        const Read_result r(drawing(line("D", {{370, c.weight}})));
        EXPECT_EQ(style_of(r, "D", "Line_", 0).lineweight, c.expected) << c.weight;
    }
    // A layer without a weight has the default.
    const Read_result r(drawing(line("L")));
    EXPECT_EQ(layer_named(r, "L").line_style.lineweight, 35);
}

TEST(Line_styles, by_block_takes_the_references_style_and_by_layer_the_landing_layers)
{
    const std::string blocks = dxf_text({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"}, {20, "0"}}) +
                               line("0", {{6, "BYBLOCK"}, {370, "-2"}}) + line("0") +
                               line("0", {{6, "DOTTED"}}) + dxf_text({{0, "ENDBLK"}, {8, "0"}});
    const std::string inserts =
        dxf_text({{0, "INSERT"}, {8, "L"}, {2, "B"}, {10, "0"}, {20, "0"}, {6, "GAS"}, {370, "80"}}) +
        dxf_text({{0, "INSERT"}, {8, "D"}, {2, "B"}, {10, "0"}, {20, "0"}});
    const Read_result r(drawing(inserts, blocks));
    // On L (dashed): the by-block line takes GAS and 80, the by-layer one is
    // L's, the dotted one its own.
    EXPECT_EQ(style_of(r, "L", "Line_", 0).dashes, (Dashes{1.0, 0.9}));
    EXPECT_EQ(style_of(r, "L", "Line_", 0).lineweight, 80);
    EXPECT_EQ(style_of(r, "L", "Line_", 1).dashes, (Dashes{1.0, 0.5}));
    EXPECT_EQ(style_of(r, "L", "Line_", 2).dashes, (Dashes{0.0, 1.0}));
    // On D, through a reference by layer: the by-block line is D's.
    EXPECT_EQ(style_of(r, "D", "Line_", 0).dashes, (Dashes{1.0, 0.5}));
    EXPECT_EQ(style_of(r, "D", "Line_", 0).lineweight, 50);
}

TEST(Line_styles, a_polylines_style_is_its_own_not_its_vertices)
{
    const std::string polyline =
        dxf_text({{0, "POLYLINE"}, {8, "0"}, {6, "DASHED"}, {66, "1"}, {0, "VERTEX"}, {8, "0"}, {6, "DOTTED"},
                  {10, "0"}, {20, "0"}, {0, "VERTEX"}, {8, "0"}, {10, "1"}, {20, "0"}, {0, "SEQEND"}});
    const Read_result r(drawing(polyline));
    EXPECT_EQ(style_of(r, "0", "Polyline_", 0).dashes, (Dashes{1.0, 0.5}));
}

TEST(Line_styles, the_classic_reading_reads_none)
{
    const Read_result r(drawing(line("D", {{6, "DOTTED"}, {370, "100"}})), {}, classic_reading);
    EXPECT_EQ(layer_named(r, "D").line_style, Line_style{});
    EXPECT_EQ(own_styles(r, "D", "Line_"), 0U);
}

TEST(Line_styles, points_and_texts_take_none)
{
    const Read_result r(drawing(dxf_text({{0, "POINT"}, {8, "0"}, {6, "DASHED"}, {10, "1"}, {20, "1"}}) +
                                dxf_text({{0, "TEXT"}, {8, "0"}, {6, "DASHED"}, {10, "1"}, {20, "1"}, {40, "1"},
                                          {1, "x"}})));
    EXPECT_EQ(own_styles(r, "0", "Point_"), 0U);
    EXPECT_EQ(own_styles(r, "0", "Text_"), 0U);
}

} // namespace
