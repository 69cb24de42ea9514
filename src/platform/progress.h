#pragma once

#include <cstdint>
#include <string_view>

// The one progress box of the program. Long operations (reading, saving) run
// without returning to the event loop and keep the user informed through these
// free functions; they forward to whatever box the program installed. Without
// an installed box (command line, tests) they do nothing visible.

// The bar under the message. Min is 0. Position may pass Max: a toolkit bar
// only displays it.
class Thinking_bar {
public:
    std::uint16_t Max() const { return max_; }
    std::uint16_t Position() const { return position_; }
    void set_Max(std::uint16_t value);
    void set_Position(std::uint16_t value);

private:
    std::uint16_t max_ = 100;
    std::uint16_t position_ = 0;
};

// A toolkit widget over whose client area the box is centred; nullptr centres
// the box on the screen. The core never looks inside it.
using Thinking_anchor = void*;

class Progress_box {
public:
    virtual ~Progress_box() = default;
    virtual void show(Thinking_anchor anchor, std::string_view message, bool with_bar) = 0;
    virtual void hide() = 0;
    // The bar's Max or Position changed; the box shows the new values.
    virtual void bar_changed(const Thinking_bar& bar) = 0;
};

// Installs the box the free functions forward to (nullptr: none). Not owned.
void install_progress_box(Progress_box* box);

void show_thinking(Thinking_anchor anchor, std::string_view message);
void show_thinking_bar(Thinking_anchor anchor, std::string_view message);
void hide_thinking();

// The bar of the one progress box.
Thinking_bar& bar();
