#pragma once

#include <string>

// The file name that stands for standard input.
constexpr const char* standard_input_name = "-";

// Everything standard input holds, read to its end. The reader goes back to
// earlier points of a file, which a pipe cannot do, so the bytes are kept in
// memory. Throws Io_error with the system's text when a read fails.
std::string read_standard_input();
