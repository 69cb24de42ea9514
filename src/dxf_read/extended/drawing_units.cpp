/*
 * Names drawing units and gives their length in millimetres from two tables that share one index,
 * the unit code. An entry added to one table needs its partner at the same place in the other.
 */
#include "dxf_read/extended/drawing_units.h"

#include <array>

namespace {

// By $INSUNITS code.
constexpr std::array<std::string_view, 25> unit_names = {
    "unitless",
    "inches",
    "feet",
    "miles",
    "millimeters",
    "centimeters",
    "meters",
    "kilometers",
    "microinches",
    "mils",
    "yards",
    "angstroms",
    "nanometers",
    "microns",
    "decimeters",
    "decameters",
    "hectometers",
    "gigameters",
    "astronomical units",
    "light years",
    "parsecs",
    "US survey feet",
    "US survey inches",
    "US survey yards",
    "US survey miles",
};

// Millimetres per unit, by the same code; 0 for unitless.
constexpr std::array<double, 25> unit_millimetres = {
    0,
    25.4,
    304.8,
    1609344,
    1,
    10,
    1000,
    1e6,
    25.4e-6,
    0.0254,
    914.4,
    1e-7,
    1e-6,
    1e-3,
    100,
    1e4,
    1e5,
    1e12,
    1.495978707e14,
    9.4607304725808e18,
    3.0856775814913673e19,
    304.8006096,
    25.4000508,
    914.4018288,
    1609347.2187,
};

constexpr std::int32_t inches = 1;
constexpr std::int32_t millimeters = 4;

} // namespace

std::string_view insunits_name(std::int32_t code)
{
    // Codes from 0 to 24 have names; a negative code must be caught before the cast to an unsigned
    // index.
    if (code < 0 || code >= static_cast<std::int32_t>(unit_names.size()))
        return "unknown";
    return unit_names[static_cast<std::size_t>(code)];
}

std::string_view Drawing_units::name() const
{
    // The explicit unit code goes first, even when it is 0 or unknown. Without it a measurement of
    // 0 means inches and another value millimetres; with neither, the answer is "unitless".
    if (insunits)
        return insunits_name(*insunits);
    if (measurement)
        return insunits_name(*measurement == 0 ? inches : millimeters);
    return insunits_name(0);
}

std::optional<double> millimetres_per_unit(std::string_view unit_name)
{
    // Starts at 1, so "unitless" gives no value instead of a factor of 0. Names must match
    // exactly: "feet" gives 304.8, "Feet" nothing.
    for (std::size_t code = 1; code < unit_names.size(); ++code) {
        if (unit_names[code] == unit_name)
            return unit_millimetres[code];
    }
    return std::nullopt;
}
