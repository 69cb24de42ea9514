#include "platform/file_output.h"

#include "platform/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t buffer_size = 1 << 20;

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

} // namespace

Replacing_file_output::Replacing_file_output(std::string target_path)
    : target_path_(std::move(target_path)), buffer_(std::make_unique<char[]>(buffer_size))
{
    std::string pattern = folder_of(target_path_) + "/.dxfscope-save-XXXXXX";
    fd_ = mkstemp(pattern.data());
    if (fd_ < 0)
        throw io_error_from_errno("Cannot create", target_path_);
    temporary_path_ = pattern;
    struct stat existing {};
    const mode_t mode =
        stat(target_path_.c_str(), &existing) == 0 ? existing.st_mode & 07777 : new_file_mode();
    fchmod(fd_, mode);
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
    if (::close(fd) != 0)
        throw io_error_from_errno("Cannot write", target_path_);
    if (std::rename(temporary_path_.c_str(), target_path_.c_str()) != 0)
        throw io_error_from_errno("Cannot replace", target_path_);
    committed_ = true;
}

void Replacing_file_output::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_path_.empty())
        ::unlink(temporary_path_.c_str());
}
