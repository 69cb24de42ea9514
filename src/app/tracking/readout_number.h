#pragma once

#include <string>
#include <string_view>

// The tracking read-out's number form: rounded to 7 significant digits,
// trailing zeros dropped and no separator without a fraction; fixed notation
// unless the integer part has more than 7 digits or the magnitude is below
// 0.0001, then "d.dddE-5" style (no plus sign, no leading zeros in the
// exponent). The decimal separator is the one given (the user's).
std::string readout_number_text(double value, std::string_view decimal_separator);
