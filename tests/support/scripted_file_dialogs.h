#pragma once

#include "platform/file_dialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

// Test double for the file dialogs: each dialog answers from its own script
// (a choice, or nothing for Cancel; Cancel once the script runs out) and the
// names the save dialog was told to keep are recorded.
class Scripted_file_dialogs : public File_dialogs {
public:
    std::optional<File_choice> open_file() override { return next(open_answers); }
    std::optional<File_choice> save_file() override { return next(save_answers); }
    void set_save_file_name(const std::string& file_name) override { kept_save_names.push_back(file_name); }
    void start_in(const std::string& folder) override { start_folders.push_back(folder); }

    std::deque<std::optional<File_choice>> open_answers;
    std::deque<std::optional<File_choice>> save_answers;
    std::vector<std::string> start_folders;
    std::vector<std::string> kept_save_names;

private:
    static std::optional<File_choice> next(std::deque<std::optional<File_choice>>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        std::optional<File_choice> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
