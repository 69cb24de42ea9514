#pragma once

#include <string_view>

// The user prompts the core may raise: message boxes and the blocking pause.
// The viewer installs Qt dialogs, the command line answers OK and prints the
// text, tests script the answers and record what was shown.

enum class Prompt_buttons { ok, ok_cancel };
enum class Prompt_icon { none, exclamation };
enum class Prompt_answer { ok, cancel };

class Prompts {
public:
    virtual ~Prompts() = default;
    // The system message box: a title, a text, OK or OK and Cancel.
    virtual Prompt_answer system_message_box(std::string_view title, std::string_view text,
                                             Prompt_buttons buttons, Prompt_icon icon) = 0;
    // The toolkit's plain message box: the application's title and one OK button.
    virtual void plain_message_box(std::string_view text) = 0;
    // The warning dialog with one OK button.
    virtual void warning_dialog(std::string_view text) = 0;
    // Blocks the thread for the given time.
    virtual void pause(int milliseconds) = 0;
};

// Answers OK to everything, prints each text as one line on stderr, and does
// not wait. The default until a program installs its own.
class Console_prompts : public Prompts {
public:
    Prompt_answer system_message_box(std::string_view title, std::string_view text,
                                     Prompt_buttons buttons, Prompt_icon icon) override;
    void plain_message_box(std::string_view text) override;
    void warning_dialog(std::string_view text) override;
    void pause(int milliseconds) override;
};

// Answers OK to everything, shows nothing and does not wait: for runs where
// nobody is there to read a box (benchmarks, fuzzing).
class Silent_prompts : public Prompts {
public:
    Prompt_answer system_message_box(std::string_view, std::string_view, Prompt_buttons, Prompt_icon) override
    {
        return Prompt_answer::ok;
    }
    void plain_message_box(std::string_view) override {}
    void warning_dialog(std::string_view) override {}
    void pause(int) override {}
};

// Installs the prompts the core uses (nullptr: back to the console default).
// Not owned.
void install_prompts(Prompts* prompts);
Prompts& prompts();
