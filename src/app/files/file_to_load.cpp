#include "app/files/file_to_load.h"

#include "geometry/display_text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> file_load_problem(const std::string& file_name)
{
    const std::string shown = display_text(file_name);
    // Opened as the reader opens it: a FIFO must not wait for a writer here.
    const int file = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) {
        const int code = errno;
        // A missing file keeps the form's own words.
        if (code == ENOENT)
            return std::string("File not found");
        return "Cannot open " + shown + ": " + std::strerror(code);
    }
    struct stat info = {};
    const bool status_read = ::fstat(file, &info) == 0;
    const int code = errno;
    ::close(file);
    if (!status_read)
        return "Cannot open " + shown + ": " + std::strerror(code);
    if (S_ISDIR(info.st_mode))
        return "Cannot open " + shown + ": " + std::strerror(EISDIR);
    if (!S_ISREG(info.st_mode))
        return "Cannot open " + shown + ": not a regular file";
    return std::nullopt;
}
