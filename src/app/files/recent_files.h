#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The files loaded last, the latest first, each once, at most `most` of them.
class Recent_files {
public:
    static constexpr std::size_t most = 10;

    Recent_files() = default;
    // Starts from a remembered list: duplicates and empty names are dropped,
    // the rest cut to `most`.
    explicit Recent_files(const std::vector<std::string>& names);

    // The file was loaded: it goes to the top.
    void add(const std::string& name);
    // The file is gone: it leaves the list.
    void remove(const std::string& name);

    const std::vector<std::string>& names() const { return names_; }
    // The folder of the latest file, or nothing when there is none.
    std::string last_folder() const;

private:
    std::vector<std::string> names_;
};

// The remembered list, kept between runs in the viewer's settings.
Recent_files load_recent_files();
void save_recent_files(const Recent_files& files);
