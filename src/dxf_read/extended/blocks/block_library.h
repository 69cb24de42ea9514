#pragma once

#include "dxf_read/extended/entities/line_groups.h"
#include "geometry/affine_transform.h"
#include "geometry/point3d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class DXF_Entity;
class DXF_Reader;

// What an INSERT (or a DIMENSION) says of the block it shows and where.
struct Block_reference {
    std::string name;
    Point3D insertion;
    Point3D scale{1, 1, 1};
    double rotation_degrees = 0;
    std::int32_t columns = 1;
    std::int32_t rows = 1;
    double column_spacing = 0;
    double row_spacing = 0;
    Point3D extrusion{0, 0, 1};
    std::int32_t colour = 0;
    // The reference's own true colour (420), or -1: what its by-block
    // entities take.
    std::int32_t true_colour = -1;
    // A dimension's block is drawn where it stands, untransformed.
    bool at_origin = false;
    // Its line style groups: what its block's entities drawn by block take.
    Line_groups line;

    // Stores the value of one group of an INSERT that the staging record has
    // no field for (scales, spacings, rows); others are ignored.
    void take_group(std::int32_t code, const DXF_Reader& reader);

    // Where the cell (column, row) of the grid puts a block whose base point
    // is `base`.
    Affine_transform placement(const Point3D& base, std::int32_t column, std::int32_t row) const;
};

// The colour by-block entities of a copy take: a colour number and a true
// colour (or -1).
struct Block_colour {
    std::int32_t number = 0;
    std::int32_t true_colour = -1;
};

// One entity of a block definition, or a reference to another block, or both
// (an INSERT is an entity and shows its block).
struct Block_item {
    // The layer the entity was read on; -1 for layer "0", whose entities take
    // the layer of the reference that shows them.
    int layer_index = -1;
    std::unique_ptr<DXF_Entity> entity;
    std::unique_ptr<Block_reference> reference;
    // The referenced block, found once every block is read; -1 when missing.
    int block_index = -1;
    // The entity's own true colour (extended reading), or -1.
    std::int32_t true_colour = -1;
    // The entity's line style groups, settled where each copy lands.
    Line_groups line;

    Block_item();
    Block_item(Block_item&&) noexcept;
    Block_item& operator=(Block_item&&) noexcept;
    ~Block_item();
};

struct Block_definition {
    std::string name;
    Point3D base;
    std::vector<Block_item> items;
    // Set while its contents are being copied: meeting it again is a loop.
    bool expanding = false;
    bool loop_reported = false;
};

// The block definitions of one file, found by name without regard to letter
// case. Lives for one read.
class Block_library {
public:
    // True for the blocks that hold the drawing's own spaces (model and
    // paper space, whatever the case or suffix): they are not drawn.
    static bool is_layout_block(std::string_view name);

    // Index of a new definition to fill, or -1 when the name is taken or is
    // a layout's (its entities are then dropped).
    int begin(std::string_view name, const Point3D& base);

    // Index of the block of that name, or -1.
    int find(std::string_view name) const;
    Block_definition& at(int index) { return definitions_[static_cast<std::size_t>(index)]; }

    // Finds the block of every reference inside a block.
    void resolve_references();

    bool empty() const { return definitions_.empty(); }
    void clear();

private:
    std::vector<Block_definition> definitions_;
    std::unordered_map<std::string, int> index_by_name_;
};
