#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/text_output.h"

// Collects everything written, for byte-for-byte comparisons.
class String_output : public Text_output {
public:
    void write(std::string_view text) override { written.append(text); }
    std::string written;
};

// Takes writes while they fit in `room` bytes, then fails every write as a
// full disk would.
class Failing_output : public Text_output {
public:
    explicit Failing_output(std::size_t room = 0) : remaining_(room) {}
    void write(std::string_view text) override;
    std::string written;

private:
    std::size_t remaining_;
};

// Joins lines with CR LF after each, the way DXF text is written.
std::string crlf_lines(std::initializer_list<std::string_view> lines);
