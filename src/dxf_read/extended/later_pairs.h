#pragma once

// Pair reading shared by the readers of later entity types.

#include "dxf_read/dxf_reader.h"

#include <string>

template <class On_pair> bool DXF_Reader::read_pairs_with(On_pair on_pair)
{
    for (;;) {
        const std::int32_t code = next_group_code();
        if (code == 0) {
            // The 0 pair starts the next entity: the entities loop reads it next.
            pair_pushed_back_ = true;
            return true;
        }
        if (code < 0)
            return false;
        try {
            take_common_group(code);
            on_pair(code);
        } catch (const Unconvertible_value&) {
            // Counted; the field keeps what it had.
        }
    }
}

// The groups every later entity has: layer, colour and extrusion.
struct Later_common {
    std::string layer;
    std::int32_t colour = 0;
    Point3D extrusion{0, 0, 1};

    // True when the code was one of these groups (its value then taken).
    bool take(const DXF_Reader& reader, std::int32_t code)
    {
        switch (code) {
        case 8:
            layer.assign(reader.current_value_view());
            return true;
        case 62:
            colour = reader.value_as_integer();
            return true;
        case 210:
            extrusion.x = reader.value_as_real();
            return true;
        case 220:
            extrusion.y = reader.value_as_real();
            return true;
        case 230:
            extrusion.z = reader.value_as_real();
            return true;
        default:
            return false;
        }
    }
};

// Sets one coordinate of one of the points by a code 10 to 13, 20 to 23, 30
// to 33 (first to fourth point); other codes are left.
template <std::size_t N>
bool take_point_group(const DXF_Reader& reader, std::int32_t code, Point3D (&points)[N])
{
    const std::int32_t which = code % 10;
    const std::int32_t axis = code / 10;
    if (code < 10 || code > 39 || which >= static_cast<std::int32_t>(N))
        return false;
    Point3D& p = points[which];
    (axis == 1 ? p.x : axis == 2 ? p.y : p.z) = reader.value_as_real();
    return true;
}
