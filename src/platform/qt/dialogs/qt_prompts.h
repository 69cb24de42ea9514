#pragma once

#include "platform/prompts.h"

// The prompts as Qt dialogs. Every box is modal and has no owner window.
class Qt_prompts : public Prompts {
public:
    Prompt_answer system_message_box(std::string_view title, std::string_view text,
                                     Prompt_buttons buttons, Prompt_icon icon) override;
    void plain_message_box(std::string_view text) override;
    void warning_dialog(std::string_view text) override;
    void pause(int milliseconds) override;
};
