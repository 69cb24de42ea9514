// What the extended reading cannot take whole is told, not dropped silently,
// and small departures from the format lose nothing.

#include "dxf_read/read_fixture.h"
#include "support/dxf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Common tail of the texts below. It closes the ENTITIES section they leave open, and its LINE
// shows that reading went on after the oddity.
const std::string line_and_end =
    dxf_text({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}, {0, "ENDSEC"}, {0, "EOF"}});

TEST(NothingCut, SmallDeparturesFromTheFormatLoseNothing)
{
    const struct {
        const char* what;
        std::string text;
        // Entries have the form layer:type=count. A placed block adds its own entities, so the
        // INSERT of U also yields a Point_.
        std::vector<std::string> contents;
        std::vector<std::string> messages;
    } cases[] = {
        {"a UTF-8 byte order mark before the first pair",
         "\xEF\xBB\xBF" + dxf_text({{0, "SECTION"}, {2, "ENTITIES"}}) + line_and_end,
         {"0:Line_=1"},
         {}},
        {"a BLOCKS section without ENDSEC",
         dxf_text({{0, "SECTION"},
                   {2, "BLOCKS"},
                   {0, "BLOCK"},
                   {2, "U"},
                   {8, "0"},
                   {0, "POINT"},
                   {8, "0"},
                   {0, "ENDBLK"},
                   {0, "SECTION"},
                   {2, "ENTITIES"},
                   {0, "INSERT"},
                   {8, "0"},
                   {2, "U"}}) +
             line_and_end,
         {"0:Insert_=1", "0:Point_=1", "0:Line_=1"},
         {"BLOCKS section without ENDSEC"}},
    };
    for (const auto& c : cases) {
        const Read_result r(c.text);
        EXPECT_EQ(r.contents(), c.contents) << c.what;
        EXPECT_EQ(r.messages, c.messages) << c.what;
        // A departure may leave a message in the list, but it must not stop the user with a
        // prompt.
        EXPECT_TRUE(r.prompts.shown.empty()) << c.what;
    }
    // The classic reading keeps its rule: the mark is no group code.
    EXPECT_FALSE(Read_result(cases[0].text, {}, classic_reading).prompts.shown.empty());
}

TEST(NothingCut, SplineControlPointsPastTheLimitAreReported)
{
    std::string spline = dxf_text({{0, "SECTION"}, {2, "ENTITIES"}, {0, "SPLINE"}, {8, "0"}, {71, "1"}});
    // Counting from 0 to 100000 inclusive gives 100001 points, one more than the limit and so the
    // smallest number that brings the message.
    for (int i = 0; i <= 100'000; ++i)
        spline += dxf_text({{10, std::to_string(i)}, {20, std::to_string(i)}});
    // The SPLINE has no end mark of its own; the 0 group of the LINE that follows closes it.
    const Read_result r(spline + line_and_end);
    // Comparing the whole list also proves that the message comes once.
    EXPECT_EQ(r.messages, std::vector<std::string>{"SPLINE control points past 100000 left out"});
}

} // namespace
