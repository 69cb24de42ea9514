/*
 * Drives the free progress functions against a box that records each call as text, then compares
 * the list of events with the expected one. The bar values live outside the box and outlast its
 * removal.
 */
#include "platform/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recording_box : public Progress_box {
public:
    void show(Thinking_anchor, std::string_view message, bool with_bar) override
    {
        events.push_back((with_bar ? "bar:" : "show:") + std::string(message));
    }
    void hide() override { events.push_back("hide"); }
    void bar_changed(const Thinking_bar& bar) override
    {
        events.push_back("bar " + std::to_string(bar.Position()) + "/" + std::to_string(bar.Max()));
    }
    std::vector<std::string> events;
};

} // namespace

TEST(Progress, ForwardsToTheInstalledBoxAndKeepsTheBarValues)
{
    // The box is a local whose address is handed over, so it is uninstalled before the function
    // ends.
    Recording_box box;
    install_progress_box(&box);
    show_thinking_bar(nullptr, "Reading DXF file...");
    // The position is still 0 here, which makes the first bar event read 0/3.
    bar().set_Max(3);
    bar().set_Position(5); // may pass Max
    show_thinking(nullptr, "Saving data");
    hide_thinking();
    install_progress_box(nullptr);
    hide_thinking(); // nothing installed: no effect

    EXPECT_EQ(box.events, (std::vector<std::string>{"bar:Reading DXF file...", "bar 0/3", "bar 5/3",
                                                    "show:Saving data", "hide"}));
    EXPECT_EQ(bar().Position(), 5);
    EXPECT_EQ(bar().Max(), 3);
}
