#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A file in a fresh temporary folder, removed with the folder when the object
// goes. Tests write small DXF texts through it.
class Temp_file {
public:
    explicit Temp_file(std::string_view contents = {}, std::string_view file_name = "test.dxf");
    ~Temp_file();
    Temp_file(const Temp_file&) = delete;
    Temp_file& operator=(const Temp_file&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::string path_string() const { return path_.string(); }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

std::string read_whole_file(const std::filesystem::path& path);
void write_whole_file(const std::filesystem::path& path, std::string_view contents);
