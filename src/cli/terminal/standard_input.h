#pragma once

#include <cstddef>
#include <string>

// The file name that stands for standard input.
constexpr const char* standard_input_name = "-";

// Standard input is kept in memory (below), so it is bounded: a drawing
// larger than this is given as a file.
constexpr std::size_t max_standard_input_bytes = std::size_t{512} << 20;

// Everything standard input holds, read to its end. The reader goes back to
// earlier points of a file, which a pipe cannot do, so the bytes are kept in
// memory. Throws Io_error with the system's text when a read fails, and one
// that says so when more than limit bytes come.
std::string read_standard_input(std::size_t limit = max_standard_input_bytes);
