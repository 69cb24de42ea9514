#pragma once

#include "platform/file_dialogs.h"

#include <QString>

class QWidget;

// The file dialogs as Qt's own file dialogs, modal over the given window.
// Each dialog remembers the last name chosen in it and opens there again.
class Qt_file_dialogs : public File_dialogs {
public:
    explicit Qt_file_dialogs(QWidget* owner = nullptr) : owner_(owner) {}

    std::optional<File_choice> open_file() override;
    std::optional<File_choice> save_file() override;
    void set_save_file_name(const std::string& file_name) override;
    void start_in(const std::string& folder) override;

    void set_owner(QWidget* owner) { owner_ = owner; }

private:
    QWidget* owner_;
    QString open_name_;
    QString save_name_;
    // The save dialog was given a name to offer: the folder does not replace it.
    bool save_name_given_ = false;
};
