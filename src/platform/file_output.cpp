#include "platform/file_output.h"

#include "platform/errors.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t buffer_size = 1 << 20;
constexpr int max_link_hops = 40; // as the system allows in one lookup

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The mode a newly created file would get: rw for everyone, less the umask.
mode_t new_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The path a chain of symbolic links ends at, which need not exist (a dangling
// link names the file to create). A path that is no link is its own end.
std::string end_of_links(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < max_link_hops; ++hop) {
        struct stat status {};
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        char target[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), target, sizeof target - 1);
        if (length < 0)
            throw io_error_from_errno("Cannot follow", path);
        const std::string link_text(target, static_cast<std::size_t>(length));
        current = link_text.front() == '/' ? link_text : folder_of(current) + "/" + link_text;
    }
    errno = ELOOP;
    throw io_error_from_errno("Cannot follow", path);
}

bool names_open_file_entry(const std::string& path)
{
    return path.rfind("/proc/", 0) == 0 || path.rfind("/dev/fd/", 0) == 0;
}

// Whether the path or a link on its way names an already open file
// (/dev/stdout, /proc/self/fd/1): replacing what that reaches would leave the
// open file unwritten, so it is written in place.
bool reaches_an_open_file(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < max_link_hops; ++hop) {
        if (names_open_file_entry(current))
            return true;
        char target[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return false;
        const std::string link_text(target, static_cast<std::size_t>(length));
        current = link_text.front() == '/' ? link_text : folder_of(current) + "/" + link_text;
    }
    return false;
}

bool may_write(const std::string& path, const struct stat& status)
{
    // A file nobody may write is refused even where the user could override it.
    return (status.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
}

} // namespace

Replacing_file_output::Replacing_file_output(std::string target_path)
    : target_path_(std::move(target_path)), buffer_(std::make_unique<char[]>(buffer_size))
{
    struct stat status {};
    const bool exists = stat(target_path_.c_str(), &status) == 0;
    if (exists && (!S_ISREG(status.st_mode) || reaches_an_open_file(target_path_))) {
        open_in_place();
        return;
    }
    if (exists && !may_write(target_path_, status)) {
        errno = EACCES;
        throw io_error_from_errno("Cannot write", target_path_);
    }
    create_temporary(end_of_links(target_path_));
    // The permission bits of the file replaced, but no setuid, setgid or sticky bit.
    const mode_t mode = exists ? status.st_mode & 0777 : new_file_mode();
    fchmod(fd_, mode);
}

void Replacing_file_output::open_in_place()
{
    // Opened through the path as given, so special links (/dev/stdout) work too.
    fd_ = ::open(target_path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0)
        throw io_error_from_errno("Cannot write", target_path_);
    in_place_ = true;
}

void Replacing_file_output::create_temporary(const std::string& replaced_path)
{
    replaced_path_ = replaced_path;
    std::string pattern = folder_of(replaced_path_) + "/.dxfscope-save-XXXXXX";
    fd_ = mkstemp(pattern.data());
    if (fd_ < 0)
        throw io_error_from_errno("Cannot create", target_path_);
    temporary_path_ = pattern;
}

Replacing_file_output::~Replacing_file_output()
{
    if (!committed_)
        discard();
}

void Replacing_file_output::write(std::string_view text)
{
    if (fd_ < 0)
        throw Io_error("Cannot write " + target_path_ + ": the file is closed");
    if (used_ + text.size() > buffer_size) {
        flush();
        if (text.size() > buffer_size) {
            write_through(text.data(), text.size());
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
}

void Replacing_file_output::flush()
{
    const std::size_t size = used_;
    used_ = 0;
    write_through(buffer_.get(), size);
}

void Replacing_file_output::write_through(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw io_error_from_errno("Cannot write", target_path_);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void Replacing_file_output::commit()
{
    flush();
    const int fd = fd_;
    fd_ = -1;
    if (in_place_) {
        if (::close(fd) != 0)
            throw io_error_from_errno("Cannot write", target_path_);
        committed_ = true;
        return;
    }
    // On disk before the rename, so a crash leaves the old file or the whole new one.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        throw io_error_from_errno("Cannot write", target_path_);
    }
    if (::close(fd) != 0)
        throw io_error_from_errno("Cannot write", target_path_);
    if (std::rename(temporary_path_.c_str(), replaced_path_.c_str()) != 0)
        throw io_error_from_errno("Cannot replace", target_path_);
    committed_ = true;
    sync_folder();
}

void Replacing_file_output::sync_folder() const
{
    // The rename itself reaches the disk with the folder; a failure here
    // loses nothing already written.
    const int folder = ::open(folder_of(replaced_path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void Replacing_file_output::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_path_.empty())
        ::unlink(temporary_path_.c_str());
}
