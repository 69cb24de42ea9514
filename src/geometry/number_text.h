#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "geometry/point3d.h"

// The text of one real number, held in place so that writing millions of
// numbers allocates nothing.
class Number_text {
public:
    static constexpr std::size_t capacity = 32;

    std::string_view view() const { return {chars_, length_}; }
    const char* data() const { return chars_; }
    std::size_t size() const { return length_; }

private:
    friend Number_text number_text(double value, int decimals);
    friend Number_text number_text_reference(double value, int decimals);
    char chars_[capacity] = {};
    std::size_t length_ = 0;
};

// value rounded half away from zero to at most 7 significant digits and at
// most `decimals` (0 to 9) decimals, whichever keeps fewer; the half is judged
// on the value's 18-significant-digit decimal expansion. From 10 000 000 on
// (after rounding) the form is scientific ("1.234568E7"), otherwise fixed
// point with exactly `decimals` decimals. Always '.', whatever the locale.
// Non-finite values give "NaN", "INF" and "-INF"; a value that rounds to zero
// has no sign.
Number_text number_text(double value, int decimals);

// The two forms every description and every written DXF number use.
std::string float_to_str(double x);         // 3 decimals
std::string point_to_str(const Point3D& p); // "(x,\ty,\tz)" with 2 decimals each

// The same rounding decided on the 18-digit expansion directly, without the
// fast path; kept so tests can check the two agree.
Number_text number_text_reference(double value, int decimals);
