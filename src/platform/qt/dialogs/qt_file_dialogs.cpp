/*
 * Runs Qt's file dialogs and turns the picked name and type into a File_choice. One list supplies
 * both the dialogs' filters and the lookup of the chosen one, so its order decides filter_index.
 * The names kept between calls are where the next dialog starts.
 */
#include "platform/qt/dialogs/qt_file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace {

const QStringList& file_types()
{
    static const QStringList types = {
        "DXF databases (*.dxf)",
        "Geomview file (*.off)",
        "PSLG (Trianglulation format) (*.poly)",
    };
    return types;
}

std::optional<File_choice> choice_of(const QString& name, const QString& filter)
{
    if (name.isEmpty())
        return std::nullopt;
    // indexOf counts from 0, filter_index from 1: the *.off entry is found at 1 and gives 2. A
    // filter not in the list gives -1 and falls back to 1.
    const auto position = file_types().indexOf(filter);
    return File_choice{name.toStdString(), position < 0 ? 1 : static_cast<int>(position) + 1};
}

} // namespace

std::optional<File_choice> Qt_file_dialogs::open_file()
{
    QString filter = file_types().front();
    const QString name =
        QFileDialog::getOpenFileName(owner_, {}, open_name_, file_types().join(";;"), &filter);
    // Cancelling returns an empty name, which must not wipe the remembered one.
    if (!name.isEmpty())
        open_name_ = name;
    return choice_of(name, filter);
}

std::optional<File_choice> Qt_file_dialogs::save_file()
{
    QString filter = file_types().front();
    const QString name =
        QFileDialog::getSaveFileName(owner_, {}, save_name_, file_types().join(";;"), &filter);
    if (!name.isEmpty()) {
        save_name_ = name;
        save_name_given_ = true;
    }
    return choice_of(name, filter);
}

void Qt_file_dialogs::set_save_file_name(const std::string& file_name)
{
    save_name_ = QString::fromStdString(file_name);
    save_name_given_ = true;
}

void Qt_file_dialogs::start_in(const std::string& folder)
{
    open_name_ = QString::fromStdString(folder);
    // Once a save name was set or chosen, a new folder moves only the open dialog.
    if (!save_name_given_)
        save_name_ = open_name_;
}
