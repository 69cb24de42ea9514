// What the extended reading makes is saved so that it reads back: numbers
// that overflowed when placed are dropped with a message instead of being
// written as NaN, and MTEXT escapes of control characters never end up raw
// in a saved TEXT.

#include "database/dxf_layer.h"
#include "database/dxf_object.h"
#include "database/entity_list.h"
#include "database/selection_lists.h"
#include "entities/text.h"
#include "support/dxf_text.h"
#include "support/scripted_prompts.h"
#include "support/string_output.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

// Reads a text, saves the drawing to memory and reads the saved bytes again. The constructor does
// all of it, so a test only compares the fields afterwards.
struct Round_trip {
    explicit Round_trip(const std::string& text)
    {
        Message_list first_messages;
        const auto drawing =
            DXF_Object::create_from_bytes("in.dxf", std::span(text.data(), text.size()), &first_messages);
        // Kept apart from the messages of the second read, so that a test sees only what was told
        // about the original text.
        messages = first_messages.to_vector();
        saved = save(*drawing);
        Message_list again_messages;
        const auto again = DXF_Object::create_from_bytes("saved.dxf", std::span(saved.data(), saved.size()),
                                                         &again_messages);
        // Counted after the first read, so entities it dropped are not included; an equal count
        // after the second read means that saving lost none of the rest.
        entities = count(*drawing);
        entities_read_back = count(*again);
        // The texts come from the drawing read back, so they show what the saved file holds and
        // not what the first read had in memory. Entities of other types fail the cast and are
        // passed over.
        for (const auto& layer : again->layer_lists())
            for (const auto& list : layer->entity_lists())
                for (const auto& entity : list->entities())
                    if (const auto* text_entity = dynamic_cast<const Text_*>(entity.get()))
                        texts.push_back(text_entity->textstr);
    }

    // Saves by way of a selection that holds every entity list of the drawing's listing, and
    // returns the written text instead of making a file.
    static std::string save(const DXF_Object& drawing)
    {
        std::vector<Listing_entry> listing;
        drawing.copy_to_strings(listing);
        selection_lists selection;
        // A listing entry may come without an entity list; such an entry has nothing to add to the
        // selection.
        for (const Listing_entry& entry : listing)
            if (entry.list != nullptr)
                selection.entity_lists.push_back(entry.list);
        String_output output;
        selection.save_to(output);
        return output.written;
    }

    static int count(const DXF_Object& drawing)
    {
        int total = 0;
        for (const auto& layer : drawing.layer_lists())
            for (const auto& list : layer->entity_lists())
                total += list->num_entities();
        return total;
    }

    // As a member it exists before the constructor's body runs, so it is there for both reads and
    // the save between them.
    Scripted_prompts prompts;
    std::vector<std::string> messages;
    std::string saved;
    int entities = 0;
    int entities_read_back = 0;
    std::vector<std::string> texts;
};

// Puts body into a complete ENTITIES section and ends the file. The ordinary LINE behind it leaves
// something to save when body is dropped whole.
std::string entities_section(const std::string& body)
{
    return dxf_text({{0, "SECTION"}, {2, "ENTITIES"}}) + body +
           dxf_text({{0, "LINE"},
                     {8, "0"},
                     {10, "0"},
                     {20, "0"},
                     {11, "1"},
                     {21, "1"},
                     {0, "ENDSEC"},
                     {0, "EOF"}});
}

TEST(ReadBack, WhatOverflowsWhenPlacedIsDroppedWithOneMessage)
{
    // Scaled by 1e300, the coordinates of 1e10 become 1e310, beyond the double limit of about
    // 1.8e308, and so infinite. Turning by 45 degrees then subtracts infinity from infinity for x
    // of the first point, which gives NaN.
    const std::string block = dxf_text({{0, "SECTION"},
                                        {2, "BLOCKS"},
                                        {0, "BLOCK"},
                                        {8, "0"},
                                        {2, "U"},
                                        {10, "0"},
                                        {20, "0"},
                                        {70, "0"},
                                        {0, "LINE"},
                                        {8, "0"},
                                        {10, "1e10"},
                                        {20, "1e10"},
                                        {11, "-1e10"},
                                        {21, "1e10"},
                                        {0, "ENDBLK"},
                                        {0, "ENDSEC"}});
    std::string insert;
    // Three inserts of the same block must share one message that carries their number, not bring
    // three.
    for (int i = 0; i < 3; ++i)
        insert += dxf_text({{0, "INSERT"}, {8, "0"}, {2, "U"}, {41, "1e300"}, {42, "1e300"}, {50, "45"}});
    // Each input is itself within the double range; only the arithmetic leaves it. The MTEXT
    // starts at 1.7e308 with a height of 1e308, so one height further is 2.7e308. The spline's
    // knots run from -1.7e308 to 1.7e308, a span of 3.4e308.
    const struct {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"an insert scaled 1e300 and rotated", block + entities_section(insert),
         "Block U placed beyond the number range (3 times)"},
        {"an MTEXT near the double limit",
         entities_section(dxf_text({{0, "MTEXT"},
                                    {8, "0"},
                                    {10, "1.7e308"},
                                    {20, "1.7e308"},
                                    {40, "1e308"},
                                    {50, "45"},
                                    {1, "Hello world\\Pline two"}})),
         "MTEXT placed beyond the number range"},
        {"a spline over a huge knot range",
         entities_section(dxf_text({{0, "SPLINE"},    {8, "0"},         {70, "8"},        {71, "3"},
                                    {72, "8"},        {73, "4"},        {40, "-1.7e308"}, {40, "-1.7e308"},
                                    {40, "-1.7e308"}, {40, "-1.7e308"}, {40, "1.7e308"},  {40, "1.7e308"},
                                    {40, "1.7e308"},  {40, "1.7e308"},  {10, "0"},        {20, "0"},
                                    {10, "1"},        {20, "1"},        {10, "2"},        {20, "0"},
                                    {10, "3"},        {20, "1"}})),
         "SPLINE placed beyond the number range"},
    };
    for (const auto& c : cases) {
        const Round_trip r(c.text);
        // One message and no other: the LINE beside the dropped entity must be read without
        // complaint.
        EXPECT_EQ(r.messages, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(r.saved.find("NaN"), std::string::npos) << c.what;
        EXPECT_EQ(r.entities_read_back, r.entities) << c.what;
        EXPECT_TRUE(r.prompts.shown.empty()) << c.what;
    }
}

TEST(ReadBack, EscapedControlCharactersOfAnMtextNeverReachTheSavedText)
{
    // The doubled backslashes put the escapes themselves into the input, not the control
    // characters. 000D, 0000 and 0007 vanish without leaving a gap, which joins cd, ef and gh into
    // one word.
    const Round_trip r(entities_section(dxf_text(
        {{0, "MTEXT"}, {8, "0"}, {40, "1"}, {1, "ab\\U+000Acd\\U+000Def\\U+0000gh\\U+0007\\U+0041"}})));
    // The escaped line end starts a line as \P does; the others are dropped.
    // A printable escape stays for the display rule (and R12 readers).
    EXPECT_EQ(r.texts, (std::vector<std::string>{"ab", "cdefgh\\U+0041"}));
    EXPECT_EQ(r.entities_read_back, r.entities);
    EXPECT_TRUE(r.prompts.shown.empty());
}

} // namespace
