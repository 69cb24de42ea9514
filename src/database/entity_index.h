#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <memory>
#include <vector>

class DXF_Entity;

// Where the entities of one list can leave pixels, so that a paint passes over
// those that cannot reach the visible area. Entities are grouped by place into
// a tree of boxes; a paint looks at the boxes, not at the entities.
//
// A box holds its entities' world extents (circles and arcs whole, inserts
// with their attributes) and the tallest and longest text among them: text
// reaches a number of pixels that depends on the zoom, so it is added when the
// tree is looked at. Every mark, pen width and rounding fits inside a fixed
// pixel margin. Entities whose extents are not finite are always painted.
//
// The view must map each axis on its own and in one direction (a zoom and a
// pan, never a rotation), as every view of the drawing does.
class Entity_index {
public:
    explicit Entity_index(const std::vector<std::unique_ptr<DXF_Entity>>& entities);

    // True when every entity may reach the area: no need to look further.
    bool all_may_reach(coord_convert map_fn, const Pixel_area& area) const;
    // Appends the indices of the entities that may reach the area, ascending
    // (the drawing order).
    void entities_reaching(coord_convert map_fn, const Pixel_area& area,
                           std::vector<std::uint32_t>& out) const;

    std::size_t entity_count() const { return entity_count_; }

private:
    struct Reach {
        double min_x, min_y, max_x, max_y;
        double text_height;        // the tallest text's world height, or 0
        std::uint32_t text_length; // the longest text's bytes, or 0
    };
    struct Node {
        Reach reach;
        std::uint32_t first; // first child node, or first entry of order_ for a leaf
        std::uint32_t count; // children or entries
        bool leaf;
    };

    bool node_may_reach(const Node& node, coord_convert map_fn, const Pixel_area& area) const;
    void collect(const Node& node, coord_convert map_fn, const Pixel_area& area,
                 std::vector<std::uint32_t>& out) const;

    std::size_t entity_count_ = 0;
    std::vector<std::uint32_t> order_;  // entity indices, leaf by leaf
    std::vector<Node> nodes_;           // root last
    std::vector<std::uint32_t> always_; // entities without finite extents
};
