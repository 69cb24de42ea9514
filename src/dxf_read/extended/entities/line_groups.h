#pragma once

#include <cstdint>
#include <string>

// The line style groups of one entity as the file gives them: 6 the
// linetype's name (empty or BYLAYER: the layer's; BYBLOCK: the block
// reference's), 48 its own linetype scale, 370 its lineweight (hundredths of
// a millimetre; -1 by layer, -2 by block, -3 the drawing's default).
struct Line_groups {
    std::string linetype;
    double scale = 1;
    std::int32_t lineweight = by_layer;

    static constexpr std::int32_t by_layer = -1;
    static constexpr std::int32_t by_block = -2;
    static constexpr std::int32_t by_default = -3;
};
