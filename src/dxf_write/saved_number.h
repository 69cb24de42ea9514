#pragma once

#include <cstddef>
#include <string_view>

// The text a real number is saved with. The three-decimal form of every
// description is kept wherever it reads back as the very same double, so such
// files keep their bytes; any other value gets the shortest text that reads
// back exactly (plain decimal, or E notation for very large and very small
// magnitudes). Infinities are written as "1E999" and "-1E999", which read back
// as infinities. Always '.', whatever the locale.
constexpr std::size_t saved_number_capacity = 32;

// Writes the text at `out` (room for saved_number_capacity characters) and
// returns one past its end.
char* write_saved_number(char* out, double value);

// As write_saved_number, keeping `usual_text` wherever it reads back as the
// very same double.
char* write_saved_number(char* out, double value, std::string_view usual_text);
