#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Files that are not ASCII DXF but can be told apart by their first bytes:
// binary DXF, DWG and UTF-16 text. Reading them line by line would only end
// in a misleading complaint about missing sections.

// How many leading bytes unreadable_format_message needs to decide.
constexpr std::size_t unreadable_format_prefix = 22;

// The text that tells the user why the file cannot be read, or none when the
// bytes may start an ASCII DXF file.
std::optional<std::string_view> unreadable_format_message(std::string_view leading_bytes);
