#pragma once

#include <optional>
#include <string>

// Why a file named for loading cannot be read: "File not found" for a
// missing one, otherwise the system's words with the name shown; nothing
// when it opens as a regular file. Names are the
// file system's bytes, which need not be valid UTF-8.
std::optional<std::string> file_load_problem(const std::string& file_name);
