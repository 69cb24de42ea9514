/*
 * Checks MTEXT parsing at two depths. mtext_lines() reduces a text to plain strings, one per line,
 * with the formatting dropped. parse_mtext() starts from a given format and returns paragraphs
 * made of pieces, each carrying the format in force where it stands, while fonts and paragraph
 * settings are held by the content as a whole. The tables pair short inputs with their results,
 * and first_word() picks out the piece whose format is examined.
 */
#include "dxf_read/extended/mtext/mtext_codes.h"

#include <gtest/gtest.h>

TEST(MtextCodes, FormatCodesGoAndLinesSplit)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Breaks separate lines, so a lone \P gives two empty lines and an empty text gives one. \U+
    // takes exactly four hex digits, which leaves the C of "\U+00B0C" as a letter. A height code
    // cut off by the end of the text vanishes, but a lone final backslash is kept.
    const Case cases[] = {
        {"plain", {"plain"}},
        {"one\\Ptwo\\Pthree", {"one", "two", "three"}},
        {"a\\~b", {"a b"}},
        {"{\\fArial|b1|i0;Bold} {\\H2.5x;big} \\C1;red", {"Bold big red"}},
        {"\\Lunder\\l \\Oover\\o \\Kstrike\\k", {"under over strike"}},
        {"\\S1^2; and \\S3/4; and \\S5#6;", {"1/2 and 3/4 and 5/6"}},
        {"\\U+00B0C \\U+2300", {"\u00b0C \u2300"}},
        {"\\\\ \\{x\\}", {"\\ {x}"}},
        {"\\A1;\\pxqc;\\T1.1;\\Q15;\\W0.8;x\\Ny", {"x", "y"}},
        {"cut \\H2", {"cut "}},
        {"end\\", {"end\\"}},
        {"\\P", {"", ""}},
        {"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mtext_lines(c.text), c.lines) << c.text;
}

namespace {

// The first word of the text's first paragraph.
Mtext_piece first_word(const Mtext_content& content)
{
    // Skips spaces only, so a stacked fraction counts as a word here. A paragraph without any such
    // piece yields a default one.
    for (const Mtext_piece& piece : content.paragraphs.at(0).pieces)
        if (piece.kind != Mtext_piece::Kind::space)
            return piece;
    return {};
}

} // namespace

TEST(MtextCodes, CodesSetTheFormatOfWhatFollows)
{
    struct Case {
        const char* text;
        const char* word; // the first word
        // The lambdas capture nothing, so they convert to plain function pointers. They get the
        // content too, because a piece holds only an index into its fonts.
        void (*check)(const Mtext_piece&, const Mtext_content&);
    };
    // A height other than 1 tells relative from absolute codes: 1.5x gives 3 and 2.5x gives 5,
    // while a piece whose height no code touched shows 2.
    Mtext_format initial;
    initial.height = 2;
    const Case cases[] = {
        {"\\H3;A", "A", [](const Mtext_piece& p, const Mtext_content&) { EXPECT_EQ(p.format.height, 3); }},
        {"\\H1.5x;A", "A", [](const Mtext_piece& p, const Mtext_content&) { EXPECT_EQ(p.format.height, 3); }},
        {"\\H2.5xabc", "abc",
         [](const Mtext_piece& p, const Mtext_content&) { EXPECT_EQ(p.format.height, 5); }},
        {"\\W0.5;A", "A",
         [](const Mtext_piece& p, const Mtext_content&) { EXPECT_EQ(p.format.width_factor, 0.5); }},
        {"\\Q15;A", "A",
         [](const Mtext_piece& p, const Mtext_content&) { EXPECT_EQ(p.format.oblique_degrees, 15); }},
        {"\\T2;A", "A", [](const Mtext_piece& p, const Mtext_content&) { EXPECT_EQ(p.format.tracking, 2); }},
        {"\\C1;A", "A", [](const Mtext_piece& p, const Mtext_content&) { EXPECT_EQ(p.format.colour, 1); }},
        // Blue, green, red from the low byte: 255 is red.
        {"\\c255;A", "A",
         [](const Mtext_piece& p, const Mtext_content&) { EXPECT_EQ(p.format.true_colour, 0xFF0000); }},
        {"\\fArial|b1|i1|c0|p34;A", "A",
         [](const Mtext_piece& p, const Mtext_content& c) {
             // Bold and italic become part of the font's name, while the c and p parts are
             // dropped. \f adds .ttf, but \F in the next row leaves the name as it is.
             EXPECT_EQ(c.fonts.at(p.format.font), "Arial.ttf|b1|i1");
         }},
        {"\\Fromans|c0;A", "A",
         [](const Mtext_piece& p, const Mtext_content& c) {
             EXPECT_EQ(c.fonts.at(p.format.font), "romans");
         }},
        {"\\LA", "A", [](const Mtext_piece& p, const Mtext_content&) { EXPECT_TRUE(p.format.underline); }},
        {"\\OA", "A", [](const Mtext_piece& p, const Mtext_content&) { EXPECT_TRUE(p.format.overline); }},
        {"\\KA", "A", [](const Mtext_piece& p, const Mtext_content&) { EXPECT_TRUE(p.format.strike); }},
        {"\\A2;A", "A", [](const Mtext_piece& p, const Mtext_content&) { EXPECT_EQ(p.format.vertical, 2); }},
        // A group's codes end with it; the format before comes back.
        {"{\\H3;\\C2;}A", "A",
         [](const Mtext_piece& p, const Mtext_content&) {
             EXPECT_EQ(p.format.height, 2);
             // -1 is the colour of a format in which none was set, as in the initial one here.
             EXPECT_EQ(p.format.colour, -1);
         }},
        {"\\S1\\/2#3;", "1/2",
         [](const Mtext_piece& p, const Mtext_content&) {
             // The escaped slash belongs to the upper part, so the stack divides at # into "1/2"
             // and "3".
             EXPECT_EQ(p.kind, Mtext_piece::Kind::stack);
             EXPECT_EQ(p.stacking, '#');
             EXPECT_EQ(p.below, "3");
         }},
        {"\\pi-1,l2,r3,qc,t4,c8;A", "A",
         [](const Mtext_piece&, const Mtext_content& c) {
             // \p codes apply to the paragraph, not to a piece. After t the remaining values are
             // tab stops, and the letter in c8 is left off the stop at 8.
             const Mtext_paragraph_format& f = c.paragraphs[0].format;
             EXPECT_EQ(f.first_indent, -1);
             EXPECT_EQ(f.left, 2);
             EXPECT_EQ(f.right, 3);
             EXPECT_EQ(f.align, 'c');
             EXPECT_EQ(f.tabs, (std::vector<double>{4, 8}));
         }},
        // Unknown or cut codes show as written and hide nothing.
        {"\\Zx", "\\Zx", [](const Mtext_piece& p, const Mtext_content&) { EXPECT_EQ(p.format.height, 2); }},
        {"\\Hx;A", "\\Hx;A",
         [](const Mtext_piece& p, const Mtext_content&) { EXPECT_EQ(p.format.height, 2); }},
        {"\\fArial A", "\\fArial", [](const Mtext_piece&, const Mtext_content&) {}},
        {"\\U+00B0\\M+18140", "\\U+00B0\\M+18140", [](const Mtext_piece&, const Mtext_content&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Mtext_content content = parse_mtext(c.text, initial);
        const Mtext_piece word = first_word(content);
        // This also catches codes that should stay visible: parse_mtext() keeps \U+00B0 as
        // written, whereas mtext_lines() turns it into the sign.
        EXPECT_EQ(word.text, c.word);
        c.check(word, content);
    }
}

TEST(MtextCodes, ParagraphsColumnsSpacesAndTabs)
{
    // \P, ^J and \N each end a paragraph, which makes four: "a b c d", "e", "f" and "g".
    const Mtext_content content = parse_mtext("a\\~b c\td\\Pe^Jf\\Ng", Mtext_format{});
    ASSERT_EQ(content.paragraphs.size(), 4u);
    // Spells a paragraph as one letter per piece: w for a word, t for a tab, h for a hard space
    // and s for the rest. In the first, \~ gives the h and the plain blank the s.
    const auto kinds = [&](std::size_t i) {
        std::string k;
        for (const Mtext_piece& p : content.paragraphs[i].pieces)
            k += p.kind == Mtext_piece::Kind::word  ? 'w'
                 : p.kind == Mtext_piece::Kind::tab ? 't'
                 : p.hard_space                     ? 'h'
                                                    : 's';
        return k;
    };
    EXPECT_EQ(kinds(0), "whwswtw");
    EXPECT_EQ(kinds(1), "w");
    // Only \N moves to a new column, so "g" is marked and "f", which follows ^J, is not.
    EXPECT_TRUE(content.paragraphs[3].new_column);
    EXPECT_FALSE(content.paragraphs[2].new_column);
}
