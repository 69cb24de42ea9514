/*
 * Routes the program's prompts through one pointer, which starts at the console object and is
 * never null, so prompts() can always be dereferenced.
 */
#include "platform/prompts.h"

#include <cstdio>

namespace {
Console_prompts console_prompts;
Prompts* installed_prompts = &console_prompts;

void print_line(std::string_view text)
{
    // Written by length, since a string_view need not end in a null byte.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}
} // namespace

Prompt_answer Console_prompts::system_message_box(std::string_view, std::string_view text,
                                                  Prompt_buttons, Prompt_icon)
{
    print_line(text);
    // Nobody is asked, so an ok_cancel question also counts as agreed.
    return Prompt_answer::ok;
}

void Console_prompts::plain_message_box(std::string_view text) { print_line(text); }

void Console_prompts::warning_dialog(std::string_view text) { print_line(text); }

void Console_prompts::pause(int) {}

void install_prompts(Prompts* prompts)
{
    installed_prompts = prompts != nullptr ? prompts : &console_prompts;
}

Prompts& prompts() { return *installed_prompts; }
