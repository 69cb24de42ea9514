// Single-line texts and MTEXT lines of the extended reading: where they are
// drawn (baseline, alignment, rotation, width, slant, mirror, style) and what
// they save. Widths here are the core's estimate (no platform measure): one
// cap height per character of a shape font, 0.8 of one in a TrueType font.

#include "dxf_read/read_fixture.h"
#include "entities/insert.h"
#include "entities/text.h"
#include "support/dxf_text.h"
#include "support/recording_canvas.h"
#include "support/string_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A file with layer A, styles NARROW (shape font, width 0.5) and ITALIC
// (TrueType, fixed height 5, oblique 15, backward), and this ENTITIES body.
std::string drawing(const std::string& entities)
{
    // The table spells one style "narrow" while texts ask for "NARROW", and "italic" is asked for
    // where the table has ITALIC, so finding a style must ignore case. No LINE follows the
    // entities here, unlike in tests that check what survives an entity.
    return dxf_text({{0, "SECTION"}, {2, "TABLES"},    {0, "TABLE"},   {2, "LAYER"},      {0, "LAYER"},
                     {2, "A"},       {62, "1"},        {0, "ENDTAB"},  {0, "TABLE"},      {2, "STYLE"},
                     {0, "STYLE"},   {2, "narrow"},    {41, "0.5"},    {3, "romans.shx"}, {0, "STYLE"},
                     {2, "ITALIC"},  {3, "arial.ttf"}, {40, "5"},      {50, "15"},        {71, "2"},
                     {0, "ENDTAB"},  {0, "ENDSEC"},    {0, "SECTION"}, {2, "ENTITIES"}}) +
           entities + dxf_text({{0, "ENDSEC"}, {0, "EOF"}});
}

const Text_& text_at(const Read_result& r, std::size_t i = 0)
{
    return dynamic_cast<const Text_&>(*r.entities("A", "Text_").at(i));
}

// Serves positions and vectors alike. z is not compared; what names the failing part in the
// output.
void expect_point(const Point3D& actual, double x, double y, const char* what)
{
    EXPECT_NEAR(actual.x, x, 1e-9) << what;
    EXPECT_NEAR(actual.y, y, 1e-9) << what;
}

} // namespace

TEST(LaterText, TextsArePlacedByBaselineAlignmentAndStyle)
{
    struct Case {
        const char* name;
        std::string groups; // after layer, string "ABCD" and height 2 at (10, 20)
        // Together the three describe the lettering as a frame: a spot x cap heights along and y
        // cap heights up lies at origin + x * along + y * up. Width factor and mirroring change
        // along, slant and turning upside down change up.
        double origin[2];   // the baseline's start
        double along[2];    // one cap height along the baseline
        double up[2];       // one cap height up the letters
    };
    // Shortens the table below, where each case adds its own groups to the same TEXT.
    const auto g = [](std::initializer_list<Dxf_pair> pairs) { return dxf_text(pairs); };
    // "ABCD" is 4 * 2 = 8 wide. With an alignment set, the point (30, 40) counts in place of (10,
    // 20): centred starts at 30 - 4 = 26, right at 30 - 8 = 22. Top lowers the baseline by the
    // height to 38, middle by half of it to 39, and bottom raises it by the descenders' 2/3.
    // Aligned and fit use both points: a span of 16 doubles the natural 8, which aligned applies
    // to width and height and fit to width alone. Backward text starts at 38 and runs back to 30.
    const Case cases[] = {
        {"left on the baseline", "", {10, 20}, {2, 0}, {0, 2}},
        {"centre", g({{72, "1"}, {11, "30"}, {21, "40"}}), {26, 40}, {2, 0}, {0, 2}},
        {"right", g({{72, "2"}, {11, "30"}, {21, "40"}}), {22, 40}, {2, 0}, {0, 2}},
        {"top right", g({{72, "2"}, {73, "3"}, {11, "30"}, {21, "40"}}), {22, 38}, {2, 0}, {0, 2}},
        {"middle left", g({{73, "2"}, {11, "30"}, {21, "40"}}), {30, 39}, {2, 0}, {0, 2}},
        {"bottom", g({{73, "1"}, {11, "30"}, {21, "40"}}), {30, 40 + 2.0 / 3}, {2, 0}, {0, 2}},
        {"MIDDLE", g({{72, "4"}, {11, "30"}, {21, "40"}}), {26, 40 - 0.7}, {2, 0}, {0, 2}},
        {"right, turned 90", g({{50, "90"}, {72, "2"}, {11, "30"}, {21, "40"}}), {30, 32}, {0, 2}, {-2, 0}},
        {"aligned: height from the span", g({{72, "3"}, {11, "10"}, {21, "28"}}), {10, 20}, {0, 2}, {-2, 0}},
        {"aligned: twice the span", g({{72, "3"}, {11, "26"}, {21, "20"}}), {10, 20}, {4, 0}, {0, 4}},
        {"fit: width alone", g({{72, "5"}, {11, "26"}, {21, "20"}}), {10, 20}, {4, 0}, {0, 2}},
        {"width factor", g({{41, "1.5"}}), {10, 20}, {3, 0}, {0, 2}},
        {"oblique 45", g({{51, "45"}}), {10, 20}, {2, 0}, {2, 2}},
        {"backward, right", g({{71, "2"}, {72, "2"}, {11, "30"}, {21, "40"}}), {38, 40}, {-2, 0}, {0, 2}},
        {"upside down", g({{71, "4"}}), {10, 20}, {2, 0}, {0, -2}},
        {"extrusion -Z: seen from below", g({{230, "-1"}}), {-10, 20}, {-2, 0}, {0, 2}},
        {"style's width factor", g({{7, "NARROW"}}), {10, 20}, {1, 0}, {0, 2}},
        {"own width over the style's", g({{7, "NARROW"}, {41, "1"}}), {10, 20}, {2, 0}, {0, 2}},
        {"style's slant and mirror",
         g({{7, "italic"}}),
         {10, 20},
         {-2, 0},
         {-2 * std::tan(15 * M_PI / 180), 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's groups come after the common ones. None repeats a common group, so a case
        // changes just what it names.
        const Read_result r(drawing(
            dxf_text({{0, "TEXT"}, {8, "A"}, {10, "10"}, {20, "20"}, {40, "2"}, {1, "ABCD"}}) + c.groups));
        const Text_& text = text_at(r);
        // Asserted, as the lines below read through the pointer.
        ASSERT_NE(text.placement, nullptr);
        expect_point(text.placement->origin, c.origin[0], c.origin[1], "origin");
        expect_point(text.placement->along, c.along[0], c.along[1], "along");
        expect_point(text.placement->up, c.up[0], c.up[1], "up");
    }
}

TEST(LaterText, StyleHeightServesTextsWithoutOne)
{
    // The TEXT has no 40, so its height comes from the style's fixed 5. In the table of cases
    // above, the text with this style gives its own 2, and that one wins.
    const Read_result r(drawing(dxf_text({{0, "TEXT"}, {8, "A"}, {7, "ITALIC"}, {1, "AB"}})));
    const Text_& text = text_at(r);
    ASSERT_NE(text.placement, nullptr);
    EXPECT_NEAR(text.placement->up.y, 5, 1e-12);
    EXPECT_EQ(text.placement->font, "arial.ttf");
    // The advance is counted in cap heights: two TrueType characters of 0.8 make 1.6, not the 8
    // drawing units they cover at height 5.
    EXPECT_NEAR(text.placement->advance, 1.6, 1e-12);
}

TEST(LaterText, ExtentsAreTheDrawnBox)
{
    // Right-aligned at (30, 40), 4 characters of cap height 2: from x 22 to
    // 30, from the descenders (2/3 below) to the capitals.
    const Read_result r(drawing(
        dxf_text({{0, "TEXT"}, {8, "A"}, {40, "2"}, {1, "ABCD"}, {72, "2"}, {11, "30"}, {21, "40"}})));
    // Starting with the upper corner far below and the lower far above lets the first point
    // replace both; max_min_extents widens what it is given.
    Point3D high{-1e300, -1e300, -1e300};
    Point3D low{1e300, 1e300, 1e300};
    text_at(r).max_min_extents(high, low);
    expect_point(high, 30, 42, "upper");
    expect_point(low, 22, 40 - 2.0 / 3, "lower");
}

TEST(LaterText, ClassicReadingKeepsTextsUnplaced)
{
    // The text asks for right alignment, yet the classic reading works out no placement. Code that
    // uses a text must therefore expect a null placement.
    const Read_result r(
        drawing(dxf_text({{0, "TEXT"}, {8, "A"}, {40, "2"}, {1, "AB"}, {72, "2"}, {11, "30"}})), {},
        Read_options{.classic = true});
    EXPECT_EQ(text_at(r).placement, nullptr);
}

TEST(LaterText, AttributesArePlacedAndInvisibleOnesKept)
{
    // The INSERT names a block that does not exist, and its attributes must be kept all the same.
    // An ATTRIB gives its vertical alignment in 74, where a TEXT uses 73. The first, "V", is one
    // unit wide and high: its right end at x 9 and its top at y 0 put the origin at (8, -1).
    const std::string entities = dxf_text({{0, "INSERT"},
                                           {8, "A"},
                                           {2, "NONE"},
                                           {66, "1"},
                                           {0, "ATTRIB"},
                                           {8, "A"},
                                           {10, "5"},
                                           {40, "1"},
                                           {1, "V"},
                                           {2, "T"},
                                           {72, "2"},
                                           {11, "9"},
                                           {74, "3"},
                                           {0, "ATTRIB"},
                                           {8, "A"},
                                           {1, "W"},
                                           {2, "U"},
                                           {70, "1"},
                                           {0, "SEQEND"}});
    const Read_result r(drawing(entities));
    std::vector<const Attrib_*> attributes;
    // Searches every list on every layer for inserts instead of asking for a list by name. The
    // pointers collected belong to r and are good as long as it is.
    for (const auto& layer : r.layers)
        for (const auto& list : layer->entity_lists())
            for (const auto& entity : list->entities())
                if (const auto* insert = dynamic_cast<const Insert_*>(entity.get()))
                    for (int i = 0; i < insert->num_attribs; ++i)
                        attributes.push_back(insert->attribs[static_cast<std::size_t>(i)].get());
    ASSERT_EQ(attributes.size(), 2u);
    ASSERT_NE(attributes[0]->placement, nullptr);
    // Vertical alignment 74 (top), right end at x 9.
    expect_point(attributes[0]->placement->origin, 8, -1, "origin");
    EXPECT_FALSE(attributes[0]->placement->invisible);
    // The 1 in group 70 hides the attribute. It is kept and marked, not dropped.
    EXPECT_TRUE(attributes[1]->placement->invisible);
}

TEST(LaterText, MtextStopsAtItsEmbeddedObject)
{
    // After the 101 the embedded object uses the codes 10, 20 and 40 again with its own meaning.
    // If reading went on, the text would move to (1000, 1000) and grow to height 500.
    const Read_result r(drawing(dxf_text({{0, "MTEXT"},
                                          {8, "A"},
                                          {10, "1"},
                                          {20, "2"},
                                          {40, "2"},
                                          {1, "AB"},
                                          {101, "Embedded Object"},
                                          {10, "1000"},
                                          {20, "1000"},
                                          {40, "500"}})));
    const Text_& text = text_at(r);
    EXPECT_EQ(text.height, 2);
    ASSERT_NE(text.placement, nullptr);
    // Top left attachment: the first baseline one cap height down.
    expect_point(text.placement->origin, 1, 0, "origin");
}

TEST(LaterText, MtextWrapsAtItsReferenceWidth)
{
    // Width 9 at height 1 holds "one two" (7 characters) but not "one two three".
    const Read_result r(
        drawing(dxf_text({{0, "MTEXT"}, {8, "A"}, {40, "1"}, {41, "9"}, {1, "one two three\\Pfour"}})));
    // Three lines from two causes: "one two three" has 13 characters and wraps before "three", and
    // \P forces the break before "four". The space at the wrap belongs to neither line.
    const auto& lines = r.entities("A", "Text_");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(text_at(r, 0).textstr, "one two");
    EXPECT_EQ(text_at(r, 1).textstr, "three");
    EXPECT_EQ(text_at(r, 2).textstr, "four");
    // Baselines 5/3 of the height apart.
    expect_point(text_at(r, 2).placement->origin, 0, -1 - 2 * 5.0 / 3, "third line");
}

TEST(LaterText, SavedTextsCarryTheirPlacement)
{
    // The style is asked for by the name "NARROW", in other letters than in the table, to see
    // which spelling is saved. The right-bottom alignment makes 11/21 the point that matters.
    const Read_result r(drawing(dxf_text({{0, "TEXT"},
                                          {8, "A"},
                                          {40, "2"},
                                          {1, "AB"},
                                          {50, "30"},
                                          {41, "0.5"},
                                          {72, "2"},
                                          {73, "1"},
                                          {11, "3"},
                                          {21, "4"},
                                          {7, "NARROW"}})));
    String_output out;
    text_at(r).write_to_DXF(out, "A");
    String_output expected;
    // These must stand in the order in which the placement is written, since the comparison is on
    // the text. Using write_pair for both sides keeps the number format the same. The 31 is
    // written though the file had none, and the style name goes out as the text gave it.
    write_pair(expected, 1, "AB");
    write_pair(expected, 50, 30.0);
    write_pair(expected, 41, 0.5);
    write_pair(expected, 72, 2);
    write_pair(expected, 73, 1);
    write_pair(expected, 11, 3.0);
    write_pair(expected, 21, 4.0);
    write_pair(expected, 31, 0.0);
    write_pair(expected, 7, "NARROW");
    // Compares the end of the output alone: what precedes the string, such as layer and height, is
    // not checked here.
    EXPECT_TRUE(out.written.ends_with(expected.written)) << out.written;
}

TEST(LaterText, TextCodesShowTheirCharacters)
{
    const struct {
        const char* bytes;
        const char* shown;
    } cases[] = {
        {"%%uunder%%u and %%Oover", "under and over"},
        {"%%065%%177", "A\u00b1"},
        {"%%0", "%%0"}, // cut: as written
        {"%%x", "%%x"}, // unknown: as written
        {"\\U+00B0C \\U+zz", "\u00b0C \\U+zz"},
        // Windows-1252 bytes beside an escape: the bytes are decoded first.
        {"caf\xE9 \\U+00E9t\xE9", "caf\u00e9 \u00e9t\u00e9"},
        {"a^Ib^Jc^ d^", "a b c^d^"},
        {"100%%%", "100%"},
        // \M+nXXXX: two bytes of double-byte code page n.
        {"\\M+1834F\\M+2A4A4\\M+3B0A1\\M+48861\\M+5D6D0", "グ中가가中"},
        {"\\M+6D6D0 \\M+1zz00 \\M+183", "\\M+6D6D0 \\M+1zz00 \\M+183"}, // no such page, no hex, cut
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_with_codes_shown(c.bytes), c.shown) << c.bytes;
}

TEST(LaterText, OlderFilesShowTextsInTheirCodePage)
{
    // "Привет" in Windows-1251, "日本" in Shift-JIS, "中文" in GBK; from
    // R2007 on the bytes are UTF-8 whatever the code page says.
    const struct {
        const char* version;
        const char* code_page;
        std::string bytes;
        const char* shown;
    } cases[] = {
        {"AC1009", "ANSI_1251", "\xcf\xf0\xe8\xe2\xe5\xf2", "Привет"},
        {"AC1015", "ANSI_932", "\x93\xfa\x96\x7b", "日本"},
        {"AC1018", "ANSI_936", "\xd6\xd0\xce\xc4", "中文"},
        {"AC1009", "ANSI_1252", "45\xb0", "45°"},
        {"AC1032", "ANSI_1251", "45\xc2\xb0", "45°"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code_page);
        // The version and the code page have to come in a HEADER ahead of the tables and entities,
        // so that they are known by the time a text is read. AC1032 is later than R2007, so its
        // ANSI_1251 is ignored and the two bytes \xc2\xb0 are one degree sign.
        const std::string header = dxf_text({{0, "SECTION"},
                                             {2, "HEADER"},
                                             {9, "$ACADVER"},
                                             {1, c.version},
                                             {9, "$DWGCODEPAGE"},
                                             {3, c.code_page},
                                             {0, "ENDSEC"}});
        const Read_result r(header + drawing(dxf_text({{0, "TEXT"}, {8, "A"}, {40, "1"}, {1, c.bytes}})));
        const Text_& text = text_at(r);
        EXPECT_EQ(text.textstr, c.bytes); // kept as read
        ASSERT_NE(text.placement, nullptr);
        // The code page travels with the text's placement, because the text is decoded when it is
        // shown, long after the header was read.
        EXPECT_EQ(text_with_codes_shown(text.textstr, text.placement->code_page), c.shown);
    }
}

TEST(LaterText, LayerAndBlockNamesAreShownInTheFilesCodePageAndKeepTheirBytes)
{
    // Names in the code page, and a \U+ escape for a character the page
    // lacks (as files before R2007 write them).
    const struct {
        const char* version;
        const char* code_page;
        std::string bytes;
        const char* shown;
    } cases[] = {
        {"AC1015", "ANSI_1251", "\xd1\xeb\xee\xe9\\U+03A9", "СлойΩ"},
        {"AC1015", "ANSI_932", "\x90\x7d\x96\xca", "図面"},
        {"AC1018", "ANSI_936", "\xcd\xbc\xb2\xe3", "图层"},
        {"AC1032", "ANSI_1251", "\xd0\xa1\xd0\xbb\xd0\xbe\xd0\xb9", "Слой"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code_page);
        // Written out in full instead of using drawing(), because here the layer name itself is
        // under test. The same bytes serve as the layer in the table, the layer of both entities
        // and the name of a block that does not exist.
        const std::string file =
            dxf_text({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, c.version}, {9, "$DWGCODEPAGE"},
                      {3, c.code_page}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"},
                      {2, "LAYER"}, {0, "LAYER"}, {2, c.bytes}, {62, "1"}, {0, "ENDTAB"}, {0, "ENDSEC"},
                      {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, c.bytes}, {10, "0"}, {20, "0"},
                      {11, "1"}, {21, "1"}, {0, "INSERT"}, {8, c.bytes}, {2, c.bytes}, {10, "0"}, {20, "0"},
                      {0, "ENDSEC"}, {0, "EOF"}});
        const Read_result r(file);
        // One layer, so the LINE and the INSERT found the table's layer by its raw bytes. Were one
        // side decoded and the other not, a second layer would appear.
        ASSERT_EQ(r.layers.size(), 1u);
        EXPECT_EQ(r.layers[0]->name, c.bytes); // kept as read, so saved as read
        EXPECT_EQ(shown_layer_name(*r.layers[0]), c.shown);
        // A message is meant to be read, so the block's name appears in it decoded, although the
        // names are compared and kept as bytes.
        EXPECT_NE(std::find(r.messages.begin(), r.messages.end(), std::string("Missing block ") + c.shown),
                  r.messages.end());
        // The classic reading shows the bytes by the default rule, as ever.
        const Read_result classic(file, {}, classic_reading);
        ASSERT_FALSE(classic.layers.empty());
        EXPECT_EQ(shown_layer_name(*classic.layers[0]), c.bytes);
    }
}

// The string literal is split after \xb0 because a hexadecimal escape takes in every hex digit
// that follows, and the C would become part of it.
TEST(LaterText, MtextMixingCodePageBytesWithEscapesShowsBoth)
{
    // Windows-1252 bytes (the default page) beside \U+ escapes and codes
    // the MTEXT reading turns into characters: the bytes are read first.
    const Read_result r(drawing(dxf_text({{0, "MTEXT"}, {8, "A"}, {40, "1"},
                                          {1, "25\xb0" "C\\~\\U+00B1\\~%%d 1\xb5m \\U+2300"}})));
    // Joins what all the text entities show, so the check does not depend on how many pieces the
    // reading makes of the line.
    std::string shown;
    for (const auto& entity : r.entities("A", "Text_")) {
        const auto& text = dynamic_cast<const Text_&>(*entity);
        shown += text_with_codes_shown(text.textstr, text.placement->code_page);
    }
    // A hard space is drawn as a space (the line just never breaks there).
    EXPECT_EQ(shown, "25°C ± ° 1µm ⌀");
}

TEST(LaterText, MtextRunsCarryTheirFormat)
{
    // Each change of format starts a new text, and a closing brace brings back the format from
    // before its opening one. That makes four texts: "r" in colour 1, "B" with height, width,
    // slant and underline, "g" in a true colour, and "x" as the MTEXT began.
    const Read_result r(drawing(dxf_text({{0, "MTEXT"},
                                          {8, "A"},
                                          {40, "1"},
                                          {62, "3"},
                                          {1, "{\\C1;r}{\\H2;\\W0.5;\\Q10;\\LB}{\\c65280;g}x"}})));
    ASSERT_EQ(r.entities("A", "Text_").size(), 4u);
    EXPECT_EQ(text_at(r, 0).textstr, "r");
    EXPECT_EQ(text_at(r, 0).colinx, 1);
    const Text_& big = text_at(r, 1);
    // The MTEXT switch \L is turned into the %%u of single-line texts, so both kinds are
    // underlined by the same drawing code.
    EXPECT_EQ(big.textstr, "%%uB");
    EXPECT_EQ(big.height, 2);
    // One cap height along the baseline is the height 2 times the width factor 0.5, which gives 1.
    expect_point(big.placement->along, 1, 0, "along: height 2, width 0.5");
    // The slant shifts the top of a letter by height * tan(10 degrees), about 0.35, while the up
    // vector's y stays the full height.
    EXPECT_NEAR(big.placement->up.x, 2 * std::tan(10 * 3.14159265358979 / 180), 1e-9);
    EXPECT_EQ(big.placement->oblique_degrees, 10);
    // Blue, green, red from the low byte: 65280 is green.
    EXPECT_EQ(text_at(r, 2).colour, 0x00FF00u);
    // The rest takes the MTEXT's own colour again.
    EXPECT_EQ(text_at(r, 3).colinx, 3);
}

TEST(LaterText, MtextBackgroundRidesOnItsFirstText)
{
    // Fill colour 2, border 1.5: half a cap height around the text's box.
    const Read_result r(drawing(dxf_text(
        {{0, "MTEXT"}, {8, "A"}, {40, "1"}, {41, "6"}, {90, "1"}, {63, "2"}, {45, "1.5"}, {1, "ab\\Pcd"}})));
    // The background belongs to the whole MTEXT but hangs on its first text alone. If the second
    // carried it too, it would be painted over the first line.
    const Text_& first = text_at(r);
    ASSERT_NE(first.placement->decor, nullptr);
    const Text_decor& decor = *first.placement->decor;
    // Four corners going round, so 0 and 2 are opposite. The box is as wide as the reference width
    // 6, not as the text. It reaches from the top at 0 down to the last baseline at -1 - 5/3, and
    // the border of 1.5 adds (1.5 - 1) * 1 = 0.5 on each side.
    ASSERT_EQ(decor.background.size(), 4u);
    expect_point(decor.background[0], -0.5, -1 - 5.0 / 3 - 0.5, "bottom left");
    expect_point(decor.background[2], 6.5, 0.5, "top right");
    EXPECT_FALSE(decor.background_is_window);
    // Red sits in the low byte, so yellow is 0x00FFFF here and not the 0xFFFF00 of the web.
    EXPECT_EQ(decor.background_colour, 0x00FFFFu); // yellow
    EXPECT_EQ(text_at(r, 1).placement->decor, nullptr);
    // The background counts in the extents.
    Point3D emax = make_point3D(-1e300, -1e300, 0), emin = make_point3D(1e300, 1e300, 0);
    // The text "ab" itself ends at x 2 and y 0, so 6.5 and 0.5 can come from the background alone.
    first.max_min_extents(emax, emin);
    EXPECT_NEAR(emax.x, 6.5, 1e-9);
    EXPECT_NEAR(emax.y, 0.5, 1e-9);

    // 3: the window's colour, whatever colour is given.
    const Read_result window(
        drawing(dxf_text({{0, "MTEXT"}, {8, "A"}, {40, "1"}, {90, "3"}, {63, "2"}, {1, "ab"}})));
    EXPECT_TRUE(text_at(window).placement->decor->background_is_window);
}

TEST(LaterText, MtextColumnsComeFromEveryForm)
{
    // Two columns of width 4, gutter 1, two lines high: the third line
    // starts the second column at x 5. The R2018 embedded object, the older
    // extended data and the plain groups give the same.
    const std::string text = "a\\Pb\\Pc";
    // After the 101 the codes have other meanings: 72 is the number of columns, 44 their width, 45
    // the gutter and 41 the column height. In the MTEXT's own groups a 41 would be the reference
    // width, so the two parts must be read apart.
    const std::string embedded = dxf_text({{0, "MTEXT"},
                                           {8, "A"},
                                           {40, "1"},
                                           {1, text},
                                           {101, "Embedded Object"},
                                           {70, "1"},
                                           {71, "1"},
                                           {72, "2"},
                                           {44, "4"},
                                           {45, "1"},
                                           {41, "3"}});
    // Extended data has no codes of its own to spare, so it comes as a key in a 1070 followed by
    // its value, in a 1070 for whole numbers and a 1040 for reals: key 48 with 4 is the column
    // width. The height stands in a separate block with key 46. Reading a value as a key would
    // shift all that follows.
    const std::string xdata = dxf_text({{0, "MTEXT"},
                                        {8, "A"},
                                        {40, "1"},
                                        {1, text},
                                        {1001, "ACAD"},
                                        {1000, "ACAD_MTEXT_COLUMN_INFO_BEGIN"},
                                        {1070, "75"},
                                        {1070, "1"},
                                        {1070, "76"},
                                        {1070, "2"},
                                        {1070, "48"},
                                        {1040, "4"},
                                        {1070, "49"},
                                        {1040, "1"},
                                        {1000, "ACAD_MTEXT_COLUMN_INFO_END"},
                                        {1000, "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN"},
                                        {1070, "46"},
                                        {1040, "3"},
                                        {1000, "ACAD_MTEXT_DEFINED_HEIGHT_END"}});
    // The same keys as in the extended data, 46, 75, 76, 48 and 49, used here directly as group
    // codes.
    const std::string plain = dxf_text({{0, "MTEXT"},
                                        {8, "A"},
                                        {40, "1"},
                                        {46, "3"},
                                        {75, "1"},
                                        {76, "2"},
                                        {48, "4"},
                                        {49, "1"},
                                        {1, text}});
    // At height 1 two lines need 1 + 5/3, about 2.7, which fits the column height 3; a third would
    // need about 4.3. So "c" opens the second column at 4 + 1 = 5, with its baseline one cap
    // height below the top again.
    for (const std::string& entity : {embedded, xdata, plain}) {
        const Read_result r(drawing(entity));
        ASSERT_EQ(r.entities("A", "Text_").size(), 3u) << entity;
        expect_point(text_at(r, 2).placement->origin, 5, -1, "third line");
    }
}

TEST(LaterText, UnderAndOverLinesAreDrawnWhereSwitchedOn)
{
    // "AB%%uCD": the line under CD, from x 2 to 4 (cap height 1, one unit a
    // character), 0.2 below the baseline; 10 pixels a unit.
    const Read_result r(drawing(dxf_text({{0, "TEXT"}, {8, "A"}, {40, "1"}, {1, "AB%%uCD%%u%%oE"}})));
    Recording_canvas canvas;
    // Ten pixels a unit, with y turned over because screens count downwards: the baseline y 0
    // lands on 100 and a point above it on a smaller number.
    const auto map = [](double x, double y) {
        return Screen_point{static_cast<std::int32_t>(std::lround(x * 10)),
                            static_cast<std::int32_t>(std::lround(100 - y * 10))};
    };
    text_at(r).Draw(canvas, map);
    // Looks for a call anywhere in the record, so the test is free of the order in which letters
    // and lines are drawn.
    const auto has = [&](const std::string& call) {
        return std::find(canvas.calls.begin(), canvas.calls.end(), call) != canvas.calls.end();
    };
    EXPECT_TRUE(has("move 20,102") && has("line 40,102")) << ::testing::PrintToString(canvas.calls);
    // "E" is the fifth character, since the codes take no width, so its overline runs from x 4 to
    // 5. It lies 1.2 above the baseline, 0.2 clear of the capitals: 100 - 12 = 88.
    EXPECT_TRUE(has("move 40,88") && has("line 50,88")) << ::testing::PrintToString(canvas.calls);
}

TEST(LaterText, AttributeDefinitionsInTheDrawingShowTheirTag)
{
    // Hidden or not, right-aligned at the top of (9, 0); one in a block
    // shows only through its inserts' attributes.
    const std::string definition = dxf_text({{0, "ATTDEF"},
                                             {8, "A"},
                                             {10, "5"},
                                             {40, "1"},
                                             {1, "value"},
                                             {3, "prompt"},
                                             {2, "TAG"},
                                             {70, "1"},
                                             {72, "2"},
                                             {11, "9"},
                                             {74, "3"}});
    // The tag "TAG" is what gets placed, so its 3 units count and not the 5 of "value": 9 - 3 = 6,
    // with the baseline one cap height below y 0.
    const Read_result r(drawing(definition));
    ASSERT_EQ(r.entities("A", "Text_").size(), 1u);
    const Text_& tag = text_at(r);
    EXPECT_EQ(tag.textstr, "TAG");
    // The definition has the 1 in group 70 that hides an attribute; for the definition's own tag
    // it is not applied.
    EXPECT_FALSE(tag.placement->invisible);
    expect_point(tag.placement->origin, 6, -1, "origin");

    const std::string blocks_section =
        dxf_text({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "B"}, {10, "0"}, {20, "0"}}) +
        definition + dxf_text({{0, "ENDBLK"}, {0, "ENDSEC"}});
    std::string with_block = drawing(dxf_text({{0, "INSERT"}, {8, "A"}, {2, "B"}}));
    // The BLOCKS section goes in front of ENTITIES, so block B is known before the INSERT that
    // uses it. The search text is built by dxf_text like the file itself, so it matches exactly;
    // if it were not found, insert would throw.
    with_block.insert(with_block.find(dxf_text({{0, "SECTION"}, {2, "ENTITIES"}})), blocks_section);
    const Read_result blocks(with_block);
    // The contents are strings such as "A:Text_=1", one for each list, so looking for the class
    // name covers every layer.
    const auto no_text = [](const Read_result& result) {
        for (const std::string& list : result.contents())
            if (list.find("Text_") != std::string::npos)
                return false;
        return true;
    };
    // The INSERT has no ATTRIB, so nothing of the definition may appear: neither its tag nor its
    // default value.
    EXPECT_TRUE(no_text(blocks));

    const Read_result classic(drawing(definition), {}, classic_reading);
    EXPECT_TRUE(no_text(classic));
}
