/*
 * Keeps one bar and a pointer to the installed box, and passes requests on to that box. The bar
 * holds its values even while no box is installed, so they can still be read through bar().
 */
#include "platform/progress.h"

namespace {
Progress_box* installed_box = nullptr;
Thinking_bar the_bar;
} // namespace

void Thinking_bar::set_Max(std::uint16_t value)
{
    // Stored before the box is told, since it reads the new value from the bar it is handed.
    max_ = value;
    if (installed_box != nullptr)
        installed_box->bar_changed(*this);
}

void Thinking_bar::set_Position(std::uint16_t value)
{
    position_ = value;
    if (installed_box != nullptr)
        installed_box->bar_changed(*this);
}

void install_progress_box(Progress_box* box) { installed_box = box; }

void show_thinking(Thinking_anchor anchor, std::string_view message)
{
    if (installed_box != nullptr)
        installed_box->show(anchor, message, false);
}

void show_thinking_bar(Thinking_anchor anchor, std::string_view message)
{
    if (installed_box != nullptr)
        installed_box->show(anchor, message, true);
}

void hide_thinking()
{
    if (installed_box != nullptr)
        installed_box->hide();
}

Thinking_bar& bar() { return the_bar; }
