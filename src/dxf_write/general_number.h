#pragma once

#include <string>

// The header's number form: rounded to 15 significant digits, trailing zeros
// dropped, fixed notation for decimal exponents -3 to 15 (0.0001 ... 1E15
// exclusive), otherwise d.dddE<exp>. Always a point, whatever the locale.
std::string general_number_text(double value);
