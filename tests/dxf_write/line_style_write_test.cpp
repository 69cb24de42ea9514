// Line styles through a save: the LTYPE table holds the linetypes named,
// layers and entities name theirs (group 6) where they are not by layer, the
// file reads back with the same dashes, and a drawing without line styles is
// written as before.

#include "database/dxf_layer.h"
#include "database/dxf_object.h"
#include "database/entity_list.h"
#include "support/dxf_text.h"
#include "support/scripted_prompts.h"
#include "support/string_output.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace {

std::unique_ptr<DXF_Object> read(const std::string& text, const Read_options& options = {})
{
    Scripted_prompts prompts;
    Message_list messages;
    return DXF_Object::create_from_bytes("drawing.dxf", std::span<const char>(text.data(), text.size()),
                                         &messages, options);
}

std::string saved(const DXF_Object& drawing)
{
    String_output out;
    drawing.save_to(out);
    return out.written;
}

// Layer D is dashed (at $LTSCALE 2); its lines: by layer, DOTTED of their
// own, CONTINUOUS of their own, and by layer with a weight of their own.
std::string source()
{
    return dxf_text({{0, "SECTION"}, {2, "HEADER"}, {9, "$LTSCALE"}, {40, "2"}, {0, "ENDSEC"},
                     {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"},
                     {0, "LTYPE"}, {2, "Dashed"}, {72, "65"}, {73, "2"}, {40, "0.75"}, {49, "0.5"}, {49, "-0.25"},
                     {0, "LTYPE"}, {2, "DOTTED"}, {72, "65"}, {73, "2"}, {40, "0.5"}, {49, "0"}, {49, "-0.5"},
                     {0, "LTYPE"}, {2, "UNUSED"}, {72, "65"}, {73, "2"}, {40, "2"}, {49, "1"}, {49, "-1"},
                     {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"},
                     {0, "LAYER"}, {2, "D"}, {70, "0"}, {62, "1"}, {6, "Dashed"},
                     {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
                     {0, "LINE"}, {8, "D"}, {11, "1"},
                     {0, "LINE"}, {8, "D"}, {6, "DOTTED"}, {11, "2"},
                     {0, "LINE"}, {8, "D"}, {6, "CONTINUOUS"}, {11, "3"},
                     {0, "LINE"}, {8, "D"}, {370, "100"}, {11, "4"},
                     {0, "ENDSEC"}, {0, "EOF"}});
}

const Entity_List& lines_of(const DXF_Object& drawing)
{
    const DXF_Layer* layer = drawing.layer("D");
    EXPECT_NE(layer, nullptr);
    return *layer->entity_lists()[static_cast<std::size_t>(layer->find_list("Line_"))];
}

std::vector<double> dashes_of(const DXF_Object& drawing, std::uint32_t index)
{
    const Entity_List& lines = lines_of(drawing);
    if (lines.line_styles() != nullptr)
        if (const Line_style* own = lines.line_styles()->find(index))
            return own->dashes;
    return drawing.layer("D")->line_style.dashes;
}

TEST(Line_style_write, the_linetypes_named_are_written_and_read_back_the_same)
{
    const std::unique_ptr<DXF_Object> drawing = read(source());
    const std::string text = saved(*drawing);
    // The table holds the linetypes named, as drawn at $LTSCALE 2, and
    // CONTINUOUS, which a line names; not the unused one.
    EXPECT_NE(text.find(crlf_lines({"0", "LTYPE", "2", "CONTINUOUS", "70", "0", "3", "", "72", "65", "73", "0",
                                    "40", "0.000"})),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(crlf_lines({"0", "LTYPE", "2", "Dashed", "70", "0", "3", "", "72", "65", "73", "2", "40",
                                    "1.500", "49", "1.000", "49", "-0.500"})),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(crlf_lines({"2", "DOTTED", "70", "0", "3", "", "72", "65", "73", "2", "40", "1.000", "49",
                                    "0.000", "49", "-1.000"})),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("UNUSED"), std::string::npos);
    // The layer names its linetype; the lines name theirs only where they
    // differ from the layer's.
    EXPECT_NE(text.find(crlf_lines({"2", "D", "62", "1", "6", "Dashed"})), std::string::npos) << text;
    EXPECT_NE(text.find(crlf_lines({"0", "LINE", "8", "D", "6", "DOTTED", "62"})), std::string::npos) << text;
    EXPECT_NE(text.find(crlf_lines({"0", "LINE", "8", "D", "6", "CONTINUOUS", "62"})), std::string::npos);
    std::size_t named = 0;
    for (std::size_t at = text.find("\r\n6\r\n"); at != std::string::npos; at = text.find("\r\n6\r\n", at + 1))
        ++named;
    EXPECT_EQ(named, 3U);
    // No lineweight: it is no group of this file's version.
    EXPECT_EQ(text.find("\r\n370\r\n"), std::string::npos);

    const std::unique_ptr<DXF_Object> back = read(text);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(dashes_of(*back, i), dashes_of(*drawing, i)) << i;
}

TEST(Line_style_write, drawings_without_line_styles_are_written_as_before)
{
    // The classic reading of the same file, and the extended reading of one
    // without linetypes, write no LTYPE table and no group 6.
    for (const std::string& text : {saved(*read(source(), Read_options{.classic = true})),
                                    saved(*read(dxf_text({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"},
                                                          {6, "BYLAYER"}, {11, "1"}, {0, "ENDSEC"}, {0, "EOF"}})))}) {
        EXPECT_EQ(text.find("LTYPE"), std::string::npos) << text;
        EXPECT_EQ(text.find("\r\n6\r\n"), std::string::npos) << text;
    }
}

TEST(Line_style_write, a_merged_drawing_keeps_the_dashes_its_entities_had)
{
    // The same layer solid in the first file and dashed in the second: the
    // second file's lines stay dashed, the first's solid.
    const std::unique_ptr<DXF_Object> first = read(
        dxf_text({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "D"}, {11, "1"}, {0, "ENDSEC"}, {0, "EOF"}}));
    const std::unique_ptr<DXF_Object> second = read(source());
    first->merge_files(*second);
    const std::vector<double> dashed{1.0, 0.5};
    EXPECT_TRUE(dashes_of(*first, 0).empty());
    // Merged last to first: the second file's fourth line comes first.
    EXPECT_EQ(dashes_of(*first, 1), dashed);
    EXPECT_TRUE(dashes_of(*first, 2).empty());
    EXPECT_EQ(dashes_of(*first, 3), (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(dashes_of(*first, 4), dashed);
}

} // namespace
