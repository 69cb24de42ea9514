/*
 * Checks that MTEXT content comes out as plain lines, with format codes removed, breaks splitting
 * the text and escapes turned into their characters, by comparing the whole list of lines for each
 * input.
 */
#include "dxf_read/extended/mtext_codes.h"

#include <gtest/gtest.h>

TEST(MtextCodes, FormatCodesGoAndLinesSplit)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // A code cut off before its semicolon vanishes, a lone backslash at the end stays, and empty
    // text still gives one empty line.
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
