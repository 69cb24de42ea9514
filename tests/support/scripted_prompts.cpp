/*
 * Stands in for the user: boxes are recorded in shown, pauses in pauses, and neither blocks the
 * test. The constructor registers the object with install_prompts and the destructor clears that
 * registration, so the object must live as long as the code under test may prompt.
 */
#include "support/scripted_prompts.h"

Scripted_prompts::Scripted_prompts(std::deque<Prompt_answer> answers) : answers_(std::move(answers))
{
    install_prompts(this);
}

Scripted_prompts::~Scripted_prompts()
{
    install_prompts(nullptr);
}

Prompt_answer Scripted_prompts::system_message_box(std::string_view title, std::string_view text,
                                                   Prompt_buttons buttons, Prompt_icon icon)
{
    shown.push_back({Kind::system, std::string(title), std::string(text), buttons, icon});
    // A box with only OK uses up no answer: a script holding one Cancel keeps it for the first box
    // that offers a choice.
    if (buttons == Prompt_buttons::ok || answers_.empty())
        return Prompt_answer::ok;
    const Prompt_answer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void Scripted_prompts::plain_message_box(std::string_view text)
{
    shown.push_back({Kind::plain, "", std::string(text), Prompt_buttons::ok, Prompt_icon::none});
}

void Scripted_prompts::warning_dialog(std::string_view text)
{
    shown.push_back({Kind::warning, "", std::string(text), Prompt_buttons::ok, Prompt_icon::none});
}

void Scripted_prompts::pause(int milliseconds)
{
    pauses.push_back(milliseconds);
}

std::vector<std::string> Scripted_prompts::texts() const
{
    std::vector<std::string> result;
    for (const auto& box : shown)
        result.push_back(box.text);
    return result;
}
