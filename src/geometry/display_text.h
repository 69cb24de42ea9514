#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts read from files are kept as their bytes. Where one is shown, it is
// read as UTF-8 when it is valid UTF-8, otherwise as Windows-1252; the result
// is always valid UTF-8.
std::string display_text(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

// The code point of the UTF-8 sequence at utf8[i], with i moved past it. A
// malformed sequence gives U+FFFD and moves i past its first byte.
char32_t next_code_point(std::string_view utf8, std::size_t& i);

// Appends the UTF-8 form of one code point.
void append_utf8(std::string& out, char32_t code);
