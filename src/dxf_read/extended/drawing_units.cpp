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

constexpr std::int32_t inches = 1;
constexpr std::int32_t millimeters = 4;

} // namespace

std::string_view insunits_name(std::int32_t code)
{
    if (code < 0 || code >= static_cast<std::int32_t>(unit_names.size()))
        return "unknown";
    return unit_names[static_cast<std::size_t>(code)];
}

std::string_view Drawing_units::name() const
{
    if (insunits)
        return insunits_name(*insunits);
    if (measurement)
        return insunits_name(*measurement == 0 ? inches : millimeters);
    return insunits_name(0);
}
