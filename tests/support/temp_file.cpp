/*
 * Gives each Temp_file a folder of its own, so that tests running side by side cannot collide even
 * with equal file names.
 */
#include "support/temp_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

Temp_file::Temp_file(std::string_view contents, std::string_view file_name)
{
    // A modifiable string, because mkdtemp replaces the six X characters in place.
    std::string pattern = (std::filesystem::temp_directory_path() / "dxfscope-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    folder_ = pattern;
    path_ = folder_ / std::string(file_name);
    write_whole_file(path_, contents);
}

Temp_file::~Temp_file()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string read_whole_file(const std::filesystem::path& path)
{
    // Binary mode keeps CR LF as it is. A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void write_whole_file(const std::filesystem::path& path, std::string_view contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}
