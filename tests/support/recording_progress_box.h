#pragma once

#include "platform/progress.h"

#include <string>
#include <vector>

// Test double for the progress box: installs itself for its lifetime and
// records "bar:<message>", "show:<message>" and "hide" in order. Bar changes
// are not recorded (one per block read would swamp the record).
class Recording_progress_box : public Progress_box {
public:
    Recording_progress_box() { install_progress_box(this); }
    ~Recording_progress_box() override { install_progress_box(nullptr); }
    Recording_progress_box(const Recording_progress_box&) = delete;
    Recording_progress_box& operator=(const Recording_progress_box&) = delete;

    void show(Thinking_anchor, std::string_view message, bool with_bar) override
    {
        events.push_back((with_bar ? "bar:" : "show:") + std::string(message));
    }
    void hide() override { events.push_back("hide"); }
    void bar_changed(const Thinking_bar&) override {}

    std::vector<std::string> events;
};
