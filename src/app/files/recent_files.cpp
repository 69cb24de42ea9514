/*
 * Keeps a list of file names, newest first, without duplicates or more than `most` entries, and
 * carries it to and from the user's settings.
 */
#include "app/files/recent_files.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <filesystem>

namespace {

const char* const organisation = "dxfscope";
const char* const application = "dxfscope";
const char* const recent_key = "files/recent";

} // namespace

Recent_files::Recent_files(const std::vector<std::string>& names)
{
    // Added from the oldest, so the newest end up at the top and are kept.
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        if (!name->empty())
            add(*name);
}

void Recent_files::add(const std::string& name)
{
    // Removing first moves a name already listed to the top instead of listing it twice.
    remove(name);
    names_.insert(names_.begin(), name);
    if (names_.size() > most)
        names_.resize(most);
}

void Recent_files::remove(const std::string& name)
{
    names_.erase(std::remove(names_.begin(), names_.end(), name), names_.end());
}

std::string Recent_files::last_folder() const
{
    if (names_.empty())
        return {};
    // "/a/b.dxf" gives "/a"; a bare file name gives an empty string.
    return std::filesystem::path(names_.front()).parent_path().string();
}

Recent_files load_recent_files()
{
    std::vector<std::string> names;
    for (const QString& name : QSettings(organisation, application).value(recent_key).toStringList())
        names.push_back(name.toStdString());
    // The constructor applies the list's rules to what was stored: empty names are dropped,
    // repeats merged and the oldest surplus cut.
    return Recent_files(names);
}

void save_recent_files(const Recent_files& files)
{
    QStringList names;
    for (const std::string& name : files.names())
        names << QString::fromStdString(name);
    QSettings(organisation, application).setValue(recent_key, names);
}
