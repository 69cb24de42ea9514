#pragma once

#include "platform/errors.h"

#include <cstdint>
#include <string>

// An error met while reading a DXF file. The reader raises and catches these
// itself and shows their text to the user. A line number of 0 or more is
// appended to the text on a line of its own; a negative one adds nothing.
class DXF_read_exception : public Exception {
public:
    DXF_read_exception(const std::string& message, std::int64_t line_number);
};
