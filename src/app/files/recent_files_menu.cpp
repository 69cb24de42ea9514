/*
 * Keeps the menu in step with a list of files. The constructor reads the saved list and builds the
 * entries; later a load or a missing file changes the list, saves it and builds them again from
 * scratch. A chosen entry passes its full path to on_open and leaves the list alone, so the order
 * changes only when file_loaded or file_missing is called.
 */
#include "app/files/recent_files_menu.h"

#include "geometry/display_text.h"

#include <QAction>

#include <filesystem>

Recent_files_menu::Recent_files_menu(QWidget* parent)
    : QMenu("Open &Recent", parent), files_(load_recent_files())
{
    setObjectName("Recent_files_menu");
    rebuild();
}

void Recent_files_menu::file_loaded(const std::string& name)
{
    files_.add(name);
    changed();
}

void Recent_files_menu::file_missing(const std::string& name)
{
    files_.remove(name);
    changed();
}

void Recent_files_menu::changed()
{
    save_recent_files(files_);
    rebuild();
}

// Each entry shows the file's name with its place in the list as the key,
// and the whole path as its tip.
void Recent_files_menu::rebuild()
{
    clear();
    int number = 0;
    for (const std::string& name : files_.names()) {
        ++number;
        const QString shown_name =
            QString::fromStdString(display_text(std::filesystem::path(name).filename().string()));
        // The ampersand marks the key that picks the entry: "&3" for the third, and "1&0" for the
        // tenth, which reads 10 and answers to 0. The list's limit of ten keeps higher numbers
        // from arising.
        const QString key = number < 10 ? QString("&%1").arg(number) : QString("1&0");
        QAction* entry = addAction(key + "  " + shown_name);
        entry->setToolTip(QString::fromStdString(name));
        entry->setStatusTip(QString::fromStdString(name));
        // The name is captured by value, since the loop's reference points into a list that later
        // loads change.
        connect(entry, &QAction::triggered, this, [this, name] {
            if (on_open)
                on_open(name);
        });
    }
    setEnabled(!files_.names().empty());
    setToolTipsVisible(true);
}
