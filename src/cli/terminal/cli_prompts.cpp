#include "cli/terminal/cli_prompts.h"

#include "cli/terminal/terminal_text.h"

#include <cstdio>

Prompt_answer Cli_prompts::system_message_box(std::string_view title, std::string_view text,
                                              Prompt_buttons buttons, Prompt_icon)
{
    show(text);
    if (title == "DXF Read Error")
        ++read_errors_;
    if (strict_ && buttons == Prompt_buttons::ok_cancel) {
        cancelled_ = true;
        return Prompt_answer::cancel;
    }
    return Prompt_answer::ok;
}

void Cli_prompts::plain_message_box(std::string_view text)
{
    show(text);
}

void Cli_prompts::warning_dialog(std::string_view text)
{
    // Only a read that ran out of memory warns: it ended early.
    show(text);
    ++read_errors_;
}

void Cli_prompts::pause(int) {}

void Cli_prompts::reader_warning(std::string_view text)
{
    ++reader_warnings_;
    std::fprintf(stderr, "%s\n", terminal_line(text).c_str());
}

void Cli_prompts::show(std::string_view text)
{
    shown_.emplace_back(text);
    // One line each: a text that spans lines is joined with spaces.
    std::fprintf(stderr, "%s\n", terminal_line(text).c_str());
}
