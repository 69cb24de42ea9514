// MTEXT layout with the core's width estimate (no platform measure): a
// shape font's character is one cap height wide.

#include "dxf_read/extended/mtext/mtext_layout.h"

#include <gtest/gtest.h>

namespace {

// Parses and lays out in one go. The starting format takes its height from the settings, so text
// without a \H code has the height the layout is told of.
Mtext_layout lay_out(const char* text, Mtext_settings settings = {})
{
    Mtext_format initial;
    initial.height = settings.height;
    return lay_out_mtext(parse_mtext(text, initial), settings);
}

// Expected text and place of one run. y is the baseline: runs of different heights on one line
// share it, and a first line of height 1 attached at the top has it at -1.
struct Run_at {
    const char* text;
    double x;
    double y;
};

void expect_runs(const Mtext_layout& layout, std::initializer_list<Run_at> expected)
{
    // A failed ASSERT returns from this helper only; that is enough to keep the indexing below
    // inside layout.runs.
    ASSERT_EQ(layout.runs.size(), expected.size());
    std::size_t i = 0;
    for (const Run_at& e : expected) {
        const Mtext_run& run = layout.runs[i++];
        EXPECT_EQ(run.text, e.text);
        EXPECT_NEAR(run.x, e.x, 1e-9) << e.text;
        EXPECT_NEAR(run.y, e.y, 1e-9) << e.text;
    }
}

// Baseline distance for text of height 1: a second line stands at -1 - 5/3, about -2.667.
constexpr double spacing = 5.0 / 3.0;

} // namespace

TEST(MtextLayout, LinesRunsAndTheirPlaces)
{
    Mtext_settings wrapped;
    wrapped.reference_width = 9;
    Mtext_settings centred;
    centred.attachment = 5; // middle centre
    Mtext_settings indented;
    indented.reference_width = 10;
    struct Case {
        const char* name;
        const char* text;
        Mtext_settings settings;
        // The list does not own its elements. They live as long as the cases array that is
        // initialised with them, so a Case must not be copied to outlive it.
        std::initializer_list<Run_at> runs;
    };
    const Case cases[] = {
        {"one run per format, spaces kept inside",
         "ab {\\C1;cd} ef",
         {},
         {{"ab ", 0, -1}, {"cd", 3, -1}, {" ef", 5, -1}}},
        {"wrap at the width, breaking spaces go",
         "one two three",
         wrapped,
         {{"one two", 0, -1}, {"three", 0, -1 - spacing}}},
        {"a taller run sets its line's height",
         "a{\\H2;B}\\Pc",
         {},
         {{"a", 0, -2}, {"B", 1, -2}, {"c", 0, -2 - spacing}}},
        {"\\A: middle and top in a taller line",
         "{\\H3;X}\\A1;m\\A2;t",
         {},
         {{"X", 0, -3}, {"m", 3, -2}, {"t", 4, -1}}},
        {"attachment middle centre",
         "ab\\Pabcd",
         centred,
         {{"ab", -1, -1 + (1 + spacing) / 2}, {"abcd", -2, -1 + (1 + spacing) / 2 - spacing}}},
        {"paragraph alignment overrides the attachment's", "\\pqr;ab", indented, {{"ab", 8, -1}}},
        {"indents: first line, then left",
         "\\pi1,l2;aaaa bbbb",
         indented,
         {{"aaaa", 3, -1}, {"bbbb", 2, -1 - spacing}}},
        {"a tab goes to the next stop",
         "a\tb\\P\\pt6;c\td",
         {},
         {{"a", 0, -1}, {"b", 4, -1}, {"c", 0, -1 - spacing}, {"d", 6, -1 - spacing}}},
        {"lines switched on by codes", "\\Lab\\l\\Ocd", {}, {{"%%uab", 0, -1}, {"%%ocd", 2, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_runs(lay_out(c.text, c.settings), c.runs);
    }
}

TEST(MtextLayout, StacksAreSmallPartsWithTheirBar)
{
    const Mtext_layout line = lay_out("\\S1/23;");
    ASSERT_EQ(line.runs.size(), 2u);
    // Upper part over the lower one, both 0.7 high, centred on the wider.
    EXPECT_NEAR(line.runs[0].format.height, 0.7, 1e-9);
    // The narrower part gets half the difference on its left: (1.4 - 0.7) / 2 = 0.35.
    EXPECT_NEAR(line.runs[0].x, 0.7 / 2, 1e-9);
    EXPECT_GT(line.runs[0].y, line.runs[1].y + 0.7);
    ASSERT_EQ(line.bars.size(), 1u);
    EXPECT_NEAR(line.bars[0].x2 - line.bars[0].x1, 1.4, 1e-9);
    EXPECT_EQ(line.bars[0].y1, line.bars[0].y2);

    // The separator decides the bar: ^ stacks without one, # tilts it and moves the second part to
    // the right.
    EXPECT_TRUE(lay_out("\\S1^2;").bars.empty());
    const Mtext_layout slanted = lay_out("\\S1#2;");
    ASSERT_EQ(slanted.bars.size(), 1u);
    EXPECT_GT(slanted.bars[0].y2, slanted.bars[0].y1);
    EXPECT_GT(slanted.runs[1].x, slanted.runs[0].x);
}

TEST(MtextLayout, ColumnsFillInTurn)
{
    Mtext_settings settings;
    settings.columns.count = 2;
    settings.columns.width = 5;
    settings.columns.gutter = 1;
    // Two lines need 1 + 5/3, about 2.67; a third would need 4.33.
    settings.columns.height = 3; // two lines a column
    const Mtext_layout full = lay_out("aa\\Pbb\\Pcc\\Pdd", settings);
    ASSERT_EQ(full.runs.size(), 4u);
    EXPECT_EQ(full.runs[2].column, 1);
    // The second column starts after one width and one gutter, 5 + 1, and its first baseline is
    // back at the top.
    EXPECT_NEAR(full.runs[2].x, 6, 1e-9);
    EXPECT_NEAR(full.runs[2].y, -1, 1e-9);
    ASSERT_EQ(full.columns.size(), 2u);
    EXPECT_NEAR(full.columns[1].left, 6, 1e-9);
    EXPECT_NEAR(full.columns[1].right, 11, 1e-9);
    // The bottom follows the set height, not the last baseline at about -2.67.
    EXPECT_NEAR(full.columns[0].bottom, -3, 1e-9);

    // \N starts the next column early; the last column takes what is left.
    const Mtext_layout forced = lay_out("aa\\Nbb\\Pcc\\Pdd", settings);
    // bb, cc and dd need 4.33 of a height of 3, but with a count of 2 there is no further column
    // to move to.
    EXPECT_EQ(forced.runs[1].column, 1);
    EXPECT_EQ(forced.runs[3].column, 1);
}
