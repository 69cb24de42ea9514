#pragma once

#include "platform/prompts.h"

#include <string>
#include <vector>

// The prompts of the command line: each text is printed to stderr as one line
// and kept in order for the report. Warnings that offer Cancel are answered OK,
// or Cancel when strict (the first one then stops the read).
class Cli_prompts : public Prompts {
public:
    explicit Cli_prompts(bool strict) : strict_(strict) {}

    Prompt_answer system_message_box(std::string_view title, std::string_view text, Prompt_buttons buttons,
                                     Prompt_icon icon) override;
    void plain_message_box(std::string_view text) override;
    void warning_dialog(std::string_view text) override;
    void pause(int milliseconds) override;

    // A warning of the extended reading, already in the message list: one
    // line on stderr, counted; it fails a strict run but stops nothing.
    void reader_warning(std::string_view text);
    int reader_warnings() const { return reader_warnings_; }

    // Every text a message box would have shown, in order.
    const std::vector<std::string>& shown() const { return shown_; }
    // A warning was answered Cancel.
    bool cancelled() const { return cancelled_; }
    // How many reads ended early: "DXF Read Error" boxes and warnings (out
    // of memory) shown.
    int read_errors() const { return read_errors_; }

private:
    void show(std::string_view text);

    bool strict_;
    bool cancelled_ = false;
    int read_errors_ = 0;
    int reader_warnings_ = 0;
    std::vector<std::string> shown_;
};
