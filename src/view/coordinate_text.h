#pragma once

#include <string>
#include <string_view>

// A world coordinate as the panel's read-out shows it: rounded to 9
// significant digits, then written with exactly two decimals; a value whose
// integer part has more than 9 digits is written as d.dddddddd E+dd instead.
// The decimal separator is the user's, passed in; nothing here reads a locale.
std::string coordinate_text(double value, std::string_view decimal_separator);

// "(x, y)" with both coordinates written as above.
std::string coordinate_pair_text(double x, double y, std::string_view decimal_separator);
