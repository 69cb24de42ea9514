#pragma once

#include "platform/text_output.h"

#include <cstddef>
#include <memory>
#include <string>

// Writes a file so that nothing is lost when writing fails: the text goes to a
// new temporary file in the target's folder, and commit() renames it over the
// target only after every byte is written and the file is closed. Without a
// successful commit the temporary file is removed and an existing file of the
// target's name stays as it was.
class Replacing_file_output : public Text_output {
public:
    // Throws Io_error when the temporary file cannot be created.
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

    std::string target_path_;
    std::string temporary_path_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool committed_ = false;
};
