#pragma once

#include <string>
#include <string_view>

// Texts read from files are kept as their bytes. Where one is shown, it is
// read as UTF-8 when it is valid UTF-8, otherwise as Windows-1252; the result
// is always valid UTF-8.
std::string display_text(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

// Appends the UTF-8 form of one code point.
void append_utf8(std::string& out, char32_t code);
