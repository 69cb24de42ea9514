#pragma once

#include "app/files/recent_files.h"

#include <QMenu>

#include <functional>
#include <string>

// "Open Recent": the files loaded last, the latest first, remembered between
// runs. Choosing one hands its name to on_open.
class Recent_files_menu : public QMenu {
public:
    explicit Recent_files_menu(QWidget* parent = nullptr);

    // A file was loaded, or was found missing: the list and the menu follow.
    void file_loaded(const std::string& name);
    void file_missing(const std::string& name);

    const Recent_files& files() const { return files_; }

    std::function<void(const std::string& name)> on_open;

private:
    void rebuild();
    void changed();

    Recent_files files_;
};
