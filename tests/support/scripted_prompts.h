#pragma once

#include "platform/prompts.h"

#include <deque>
#include <string>
#include <vector>

// Test double for the user prompts: installs itself for its lifetime, answers
// OK/Cancel boxes from a script (OK once the script runs out), records every
// box in order, and never waits.
class Scripted_prompts : public Prompts {
public:
    enum class Kind { system, plain, warning };
    struct Shown {
        Kind kind;
        std::string title; // empty for the plain box and the warning dialog
        std::string text;
        Prompt_buttons buttons;
        Prompt_icon icon;
    };

    explicit Scripted_prompts(std::deque<Prompt_answer> answers = {});
    ~Scripted_prompts() override;
    Scripted_prompts(const Scripted_prompts&) = delete;
    Scripted_prompts& operator=(const Scripted_prompts&) = delete;

    Prompt_answer system_message_box(std::string_view title, std::string_view text, Prompt_buttons buttons,
                                     Prompt_icon icon) override;
    void plain_message_box(std::string_view text) override;
    void warning_dialog(std::string_view text) override;
    void pause(int milliseconds) override;

    // Every text shown, in order, whatever the kind of box.
    std::vector<std::string> texts() const;

    std::vector<Shown> shown;
    std::vector<int> pauses;

private:
    std::deque<Prompt_answer> answers_;
};
