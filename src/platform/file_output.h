#pragma once

#include "platform/text_output.h"

#include <cstddef>
#include <memory>
#include <string>

// Writes a file so that nothing is lost when writing fails: the text goes to a
// new temporary file in the target's folder, and commit() renames it over the
// target only after every byte is written, flushed to disk and the file is
// closed. Without a successful commit the temporary file is removed and an
// existing file of the target's name stays as it was.
//
// A symbolic link is followed: the file it names is replaced and the link
// stays. The replacement keeps the old file's permission bits, without setuid,
// setgid and sticky. A target that exists but is not a regular file (a
// device, FIFO or socket, directly or through links), or that is reached
// through an open file's entry (/dev/stdout), is written in place, never
// replaced.
class Replacing_file_output : public Text_output {
public:
    // Throws Io_error when the target cannot be written: a temporary file
    // cannot be created, the target is a read-only file (no write permission
    // for its user, or none for anybody), or an in-place target cannot be
    // opened.
    explicit Replacing_file_output(std::string target_path);
    ~Replacing_file_output() override;
    Replacing_file_output(const Replacing_file_output&) = delete;
    Replacing_file_output& operator=(const Replacing_file_output&) = delete;

    void write(std::string_view text) override;
    // Flushes, closes and renames the temporary file over the target.
    void commit();

    const std::string& temporary_path() const { return temporary_path_; }

private:
    void flush();
    void write_through(const char* data, std::size_t size);
    void discard();
    void open_in_place();
    void create_temporary(const std::string& replaced_path);
    void sync_folder() const;

    std::string target_path_;
    std::string replaced_path_; // the regular file (or new name) the rename replaces
    std::string temporary_path_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool committed_ = false;
    bool in_place_ = false;
};
