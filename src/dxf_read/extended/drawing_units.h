#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The unit a drawing's coordinates are in, as its header gives it: $INSUNITS,
// or where that is missing $MEASUREMENT (0 imperial: inches, 1 metric:
// millimeters). Coordinates are never scaled by it.
struct Drawing_units {
    std::optional<std::int32_t> insunits;
    std::optional<std::int32_t> measurement;

    // "millimeters", "inches", ...; "unitless" when the header tells
    // nothing, "unknown" for a code no unit has.
    std::string_view name() const;
};

// The name of an $INSUNITS code, as name() gives it.
std::string_view insunits_name(std::int32_t code);

// How many millimetres one unit of that name is ("inches": 25.4); nothing for
// "unitless", "unknown" and names no unit has.
std::optional<double> millimetres_per_unit(std::string_view unit_name);
