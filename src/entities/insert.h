#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "entities/text.h"

// A block reference: its insertion point, its colour and the attribute values
// that followed it in the file. Block definitions are not read.
class Insert_ : public Point_ {
public:
    static constexpr int max_attribs = 4;

    // Takes the attributes, in order, out of `attributes` (which must hold no
    // null). More than four raise Exception("This version only handles 3
    // ATTRIBs") before anything is taken or constructed.
    Insert_(const Point3D& p, std::int32_t col, std::span<std::unique_ptr<Attrib_>> attributes);
    ~Insert_() override;

    // Also the attributes': 256 takes the layer's colour, 0 the insert's own.
    void resolve_colour(std::int32_t layer_colour) override;
    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    // With its block drawn the reference is its block and attributes: no
    // cross, and the insertion point is no part of its box.
    void max_min_extents(Point3D& emax, Point3D& emin) const override;
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    std::string details() const override;
    const char* class_name() const override { return "Insert_"; }
    bool keeps_only_numbers() const override;

    int num_attribs = 0;
    // Its block's entities are drawn in its place (extended reading).
    bool block_drawn = false;
    std::array<std::unique_ptr<Attrib_>, max_attribs> attribs;
};
