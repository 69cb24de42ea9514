// Finding texts: TEXT, MTEXT lines and attribute values, letter case
// ignored, as shown, stepped through in reading order.

#include "dxf_read/read_fixture.h"
#include "support/dxf_text.h"
#include "tools/small_drawing.h"
#include "tools/text_search.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> shown_hits(const std::vector<Text_hit>& hits)
{
    std::vector<std::string> texts;
    for (const Text_hit& hit : hits)
        texts.push_back(hit.shown);
    return texts;
}

std::vector<Entity_List*> lists_of(const Read_result& read)
{
    std::vector<Entity_List*> lists;
    for (const auto& layer : read.layers)
        for (const auto& list : layer->entity_lists())
            lists.push_back(list.get());
    return lists;
}

// A TEXT with a diameter code, an MTEXT of two lines with underline codes
// and an invisible-free attribute value, as the extended reading reads them.
const std::string labels = dxf_text({
    {0, "SECTION"}, {2, "ENTITIES"},
    {0, "TEXT"},    {8, "0"},
    {10, "0"},      {20, "0"},
    {40, "2"},      {1, "Bolt %%c12 door"},
    {0, "MTEXT"},   {8, "0"},
    {10, "0"},      {20, "50"},
    {40, "2"},      {1, "\\LFront DOOR\\l\\Pback Door"},
    {0, "TEXT"},    {8, "0"},
    {10, "30"},     {20, "50"},
    {40, "2"},      {1, "Window"},
    {0, "ENDSEC"},  {0, "EOF"},
});

} // namespace

TEST(TextSearch, FoldsLetterCaseOfLatinGreekAndCyrillic)
{
    EXPECT_EQ(folded_text("DOOR Ärger ŁÓDŹ ΘΥΡΑ ДВЕРЬ"), folded_text("door ärger łódź θυρα дверь"));
    EXPECT_NE(folded_text("door"), folded_text("doors"));
    // A byte that starts no whole sequence stays itself.
    EXPECT_EQ(folded_text("A\xE2"), (std::u32string{U'a', 0xE2}));
}

TEST(TextSearch, FindsShownTextsOfEveryKindInReadingOrder)
{
    const Read_result read(labels);
    const auto lists = lists_of(read);
    EXPECT_EQ(shown_hits(find_texts(lists, "door")),
              (std::vector<std::string>{"Front DOOR", "back Door", "Bolt \u230012 door"}));
    // The codes are searched as shown, not as written.
    EXPECT_EQ(shown_hits(find_texts(lists, "\u230012")).size(), 1U);
    EXPECT_TRUE(find_texts(lists, "%%c").empty());
    EXPECT_TRUE(find_texts(lists, "\\L").empty());
    EXPECT_TRUE(find_texts(lists, "").empty());
    EXPECT_TRUE(find_texts(lists, "roof").empty());

    const Small_drawing drawing;
    const auto in_small = find_texts(drawing.lists, "D");
    EXPECT_EQ(shown_hits(in_small), (std::vector<std::string>{"Door A", "d-101"}));
    // Each hit is centred on its letters' box.
    EXPECT_NEAR(in_small[1].centre.y, (in_small[1].box[0].y + in_small[1].box[2].y) / 2, 1e-9);
    EXPECT_GT(in_small[0].box[2].x, in_small[0].box[0].x);
}

TEST(TextSearch, EnterStepsThroughTheHitsRoundAndRound)
{
    const Read_result read(labels);
    Text_search search;
    EXPECT_EQ(search.next(), nullptr);
    EXPECT_EQ(search.position(), 0);
    search.start(find_texts(lists_of(read), "DOOR"));
    ASSERT_EQ(search.count(), 3);
    EXPECT_EQ(search.current(), nullptr);
    std::vector<std::string> steps;
    for (int i = 0; i < 4; ++i)
        steps.push_back(search.next()->shown);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"Front DOOR", "back Door", "Bolt \u230012 door", "Front DOOR"}));
    EXPECT_EQ(search.position(), 1);
    EXPECT_EQ(search.previous()->shown, "Bolt \u230012 door");
    EXPECT_EQ(search.position(), 3);
    EXPECT_EQ(search.current()->shown, "Bolt \u230012 door");
    search.clear();
    EXPECT_EQ(search.count(), 0);
    EXPECT_EQ(search.previous(), nullptr);
}
