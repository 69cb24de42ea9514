#pragma once

#include <string_view>

// Where DXF text goes. write either takes all of the text or throws Io_error;
// after a failure nothing more is expected to succeed.
class Text_output {
public:
    virtual ~Text_output() = default;
    virtual void write(std::string_view text) = 0;
};
