/*
 * Reads block definitions and draws references to them by filing transformed copies of their
 * entities on the drawing's layers. While blocks are read, entities and references go into the
 * current definition, and the names are resolved afterwards. A reference outside them starts
 * expand_reference, which settles colour, line style and grid cells, then hands each cell to
 * copy_block, which calls expand_reference again for nested references. The counters, the cut flag
 * and the report flags are reader members shared by the whole recursion.
 */
#include "dxf_read/dxf_reader.h"

#include "database/dxf_layer.h"
#include "dxf_read/abstract_entity.h"
#include "dxf_read/extended/blocks/expansion_budget.h"
#include "entities/entity.h"
#include "entities/insert.h"
#include "entities/styles/aci_palette.h"
#include "entities/styles/line_style.h"
#include "entities/support/readable_numbers.h"
#include "entities/support/transformed_copy.h"

#include <cmath>
#include <numbers>
#include <algorithm>

namespace {

// Marks a block as being copied for as long as its copy runs, however the
// copy ends.
class Expanding_mark {
public:
    explicit Expanding_mark(Block_definition& block) : block_(block) { block_.expanding = true; }
    ~Expanding_mark() { block_.expanding = false; }
    // A copied mark would clear the flag at its own end while the first copy was still running.
    Expanding_mark(const Expanding_mark&) = delete;
    Expanding_mark& operator=(const Expanding_mark&) = delete;

private:
    Block_definition& block_;
};

// Entities of every block are read through the one entities loop; this
// switches the loop's filing over to the blocks for the section's length.
class Reading_blocks {
public:
    Reading_blocks(bool& reading, int& current_block) : reading_(reading), current_block_(current_block)
    {
        reading_ = true;
        // No block is open yet, so anything met before the first BLOCK is dropped.
        current_block_ = -1;
    }
    // Resetting in the destructor also covers leaving by an exception, so later entities are not
    // filed into a block.
    ~Reading_blocks()
    {
        reading_ = false;
        current_block_ = -1;
    }
    Reading_blocks(const Reading_blocks&) = delete;
    Reading_blocks& operator=(const Reading_blocks&) = delete;

private:
    bool& reading_;
    int& current_block_;
};

} // namespace

bool DXF_Reader::read_blocks()
{
    bool complete = false;
    {
        const Reading_blocks reading(reading_blocks_, current_block_);
        complete = read_entities();
    }
    // Runs after the filing mode has ended, and also when reading stopped early, so the
    // definitions that were read still get their links.
    blocks_.resolve_references();
    return complete;
}

bool DXF_Reader::read_block_boundary(std::string_view type)
{
    if (type != "BLOCK" && type != "ENDBLK")
        return false;
    abstract_entity staging;
    const bool starts = type == "BLOCK";
    if (!read_entity_pairs(staging))
        raise(starts ? "Error reading Block" : "Error reading Block end");
    // A layout block or a repeated name gives -1, just as ENDBLK does. Entities and references are
    // then dropped until the next BLOCK that opens a definition.
    current_block_ = starts ? blocks_.begin(staging.tag, staging.points[0]) : -1;
    return true;
}

bool DXF_Reader::read_block_entity(std::string_view type)
{
    // BLOCK and ENDBLK count as boundaries only while blocks are being read; elsewhere they fall
    // through to the type checks below.
    if (reading_blocks_ && read_block_boundary(type))
        return true;
    // Dimensions of every kind are drawn by their blocks.
    const bool dimension = type == "DIMENSION" || type == "ARC_DIMENSION" || type == "LARGE_RADIAL_DIMENSION";
    if (!dimension && type != "ACAD_TABLE")
        return false;
    if (!read_block_at_origin(type))
        raise(type == "DIMENSION"       ? "Error reading Dimension entity"
              : type == "ACAD_TABLE"    ? "Error reading Table entity"
              : type == "ARC_DIMENSION" ? "Error reading Arc_dimension entity"
                                        : "Error reading Large_radial_dimension entity");
    return true;
}

bool DXF_Reader::read_block_at_origin(std::string_view type)
{
    int index = -1;
    const std::optional<abstract_entity> staging = read_entity_and_layer(index);
    if (!staging)
        return false;
    if (staging->tag.empty()) {
        // Nothing to draw: passed over like any type not read.
        report(type);
        // True means the entity was consumed, so the caller does not raise an error for it.
        return true;
    }
    Block_reference reference;
    reference.name = staging->tag;
    reference.colour = staging->colour;
    reference.true_colour = entity_true_colour_;
    if (type == "ACAD_TABLE") {
        // A table's block is drawn from its insertion point, along its
        // horizontal direction (11, 21).
        reference.insertion = staging->points[0];
        reference.extrusion = staging->extrusion;
        const Point3D& direction = staging->points[1];
        // A zero direction has no angle and leaves the rotation at 0. Direction (0, 1) gives 90
        // degrees, which placement turns back into radians.
        if (direction.x != 0 || direction.y != 0)
            reference.rotation_degrees = std::atan2(direction.y, direction.x) * 180 / std::numbers::pi;
    } else {
        reference.at_origin = true;
    }
    show_block(index, std::move(reference));
    return true;
}

// The true colour and line groups come from the reader's state for the entity just read, so this
// must be called before another entity is read.
void DXF_Reader::keep_in_block(int layer_index, std::unique_ptr<DXF_Entity> entity)
{
    if (current_block_ < 0)
        return;
    Block_item item;
    item.layer_index = layer_index;
    item.entity = std::move(entity);
    item.true_colour = entity_true_colour_;
    item.line = entity_line_;
    blocks_.at(current_block_).items.push_back(std::move(item));
}

void DXF_Reader::show_block(int layer_index, Block_reference reference)
{
    // An insert without a block name (as this program writes them) is only
    // its point and attributes; one that is not drawn shows nothing.
    if (reference.name.empty() || entity_in_paper_space_ || entity_invisible_)
        return;
    reference.line = entity_line_;
    if (reading_blocks_) {
        if (current_block_ < 0)
            return;
        Block_item item;
        item.layer_index = layer_index;
        // The item's block_index stays -1 here, since the named block may not have been read yet;
        // resolve_references fills it in.
        item.reference = std::make_unique<Block_reference>(std::move(reference));
        blocks_.at(current_block_).items.push_back(std::move(item));
        return;
    }
    const DXF_Layer& layer = *layers_[static_cast<std::size_t>(layer_index)];
    // A reference in the drawing has nothing around it: the identity transform, its layer's colour
    // as the by-block colour, no outer line style and depth 0.
    expand_reference(reference, blocks_.find(reference.name), Affine_transform{}, layer_index,
                     {layer.layer_colour, layer.true_colour}, nullptr, 0);
}

// Called before the work it counts, for grid cells and entities alike. A 10 by 10 grid of a block
// with two entities counts 100 cells and 200 entities, 300 in all; the first count above the limit
// cuts.
void DXF_Reader::count_expansion()
{
    if (++expanded_copies_ > options_.max_block_copies)
        cut_expansion();
}

// The size is known only once the copy exists, so the total can pass the limit by the copy that
// triggers the cut. copies_made_ counts filed copies alone, without grid cells, and is the number
// the message shows.
void DXF_Reader::count_made_copy(const DXF_Entity& copy)
{
    ++copies_made_;
    expanded_bytes_ += static_cast<long long>(approximate_entity_bytes(copy));
    if (expanded_bytes_ > options_.max_block_bytes)
        cut_expansion();
}

void DXF_Reader::cut_expansion()
{
    // Set before raising, so that later calls of expand_reference return at once.
    expansion_cut_ = true;
    raise("Block references cut at " + std::to_string(copies_made_) + " copies: " + file_name_);
}

void DXF_Reader::report_missing_block(const std::string& name)
{
    if (missing_blocks_reported_.insert(name).second)
        warn("Missing block " + shown_name(name));
}

void DXF_Reader::expand_reference(const Block_reference& reference, int block_index,
                                  const Affine_transform& outer, int landing_layer, Block_colour outer_colour,
                                  const Line_style* outer_line, int depth)
{
    if (expansion_cut_)
        return;
    if (block_index < 0) {
        report_missing_block(reference.name);
        return;
    }
    // This reference, and those copy_block holds to items, must outlast the recursion, so no
    // definition may be added while copies are made.
    Block_definition& block = blocks_.at(block_index);
    // The flag is set only for blocks further up the current chain. If A shows B and B shows A,
    // the second A is skipped and the rest of B is still copied; showing A twice side by side is
    // no loop.
    if (block.expanding) {
        if (!block.loop_reported)
            warn("Block " + shown_name(block.name) + " inserts itself");
        block.loop_reported = true;
        return;
    }
    if (depth >= max_block_depth) {
        if (!depth_reported_)
            warn("Blocks nested deeper than " + std::to_string(max_block_depth) + " cut at " +
                 shown_name(block.name));
        depth_reported_ = true;
        return;
    }
    // By block (0) is the colour of the reference around; by layer (256)
    // that of the layer the copies land on. A true colour of the reference's
    // own goes over either.
    Block_colour colour{reference.colour, no_true_colour};
    if (reference.colour == 0) {
        colour = outer_colour;
    } else if (reference.colour == 256) {
        const DXF_Layer& landing = *layers_[static_cast<std::size_t>(landing_layer)];
        colour = {landing.layer_colour, landing.true_colour};
    }
    // Only the true colour is replaced. A by-block reference inside one of colour 3 keeps number 3
    // for its by-block entities, with its own true colour beside it.
    if (reference.true_colour >= 0)
        colour.true_colour = reference.true_colour;
    // Line styles the same way: what the block's entities drawn by block take.
    const Line_style line =
        resolve_line_style(reference.line, *layers_[static_cast<std::size_t>(landing_layer)], outer_line);

    // Placed after the early returns, so the loop check above sees only marks set by outer calls.
    const Expanding_mark mark(block);
    // Zero or negative counts still draw one cell.
    const std::int32_t rows = std::max(1, reference.rows);
    const std::int32_t columns = std::max(1, reference.columns);
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t column = 0; column < columns; ++column) {
            // Every cell counts, so an empty block in a huge grid ends too.
            count_expansion();
            // The reference's own placement acts first, in the coordinates of the block around it,
            // and outer then carries the result into the drawing.
            const Affine_transform placement = outer.then_after(reference.placement(block.base, column, row));
            if (!placement.finite()) {
                report_counted("Block " + block.name + " placed beyond the number range");
                // Gives up the remaining cells of the grid too, not just this one.
                return;
            }
            copy_block(block, placement, landing_layer, colour, line, depth);
        }
    }
}

void DXF_Reader::copy_block(const Block_definition& block, const Affine_transform& placement,
                            int landing_layer, Block_colour block_colour, const Line_style& block_line,
                            int depth)
{
    for (const Block_item& item : block.items) {
        // Layer "0" in a block is whatever layer the reference lands on.
        const int layer = item.layer_index < 0 ? landing_layer : item.layer_index;
        if (item.entity) {
            count_expansion();
            std::unique_ptr<DXF_Entity> copy = transformed_copy(*item.entity, placement);
            // A copy whose numbers fail this check is dropped alone; the block's other items are
            // still copied.
            if (copy && !numbers_read_back(*copy)) {
                report_counted("Block " + block.name + " placed beyond the number range");
                copy.reset();
            }
            if (copy) {
                std::int32_t true_colour = item.true_colour;
                // Colour 0 is by block. The entity takes the block's colour number, but a true
                // colour of its own goes before the block's.
                if (copy->colinx == 0) {
                    copy->setcolour(block_colour.number);
                    if (true_colour < 0)
                        true_colour = block_colour.true_colour;
                }
                if (auto* insert = dynamic_cast<Insert_*>(copy.get()))
                    insert->block_drawn = item.reference && item.block_index >= 0;
                DXF_Layer& target = *layers_[static_cast<std::size_t>(layer)];
                // The layer takes ownership below and leaves copy empty, so the later steps reach
                // the entity through this reference.
                DXF_Entity& filed = *copy;
                const bool by_layer = filed.colinx == 256;
                const std::uint32_t stage = draw_stage_for(filed);
                target.add_entity_to_layer(std::move(copy), stage);
                apply_extended_colour(filed, by_layer, true_colour, target);
                if (by_layer)
                    note_by_layer_on_made_layer(filed, layer, true_colour);
                keep_line_style(target, filed, item.line, &block_line);
                count_made_copy(filed);
            }
        }
        // Done even when the item's entity was dropped. This block's placement, colour and line
        // style become the outer ones, and the item's layer is where the nested copies land.
        if (item.reference)
            expand_reference(*item.reference, item.block_index, placement, layer, block_colour, &block_line,
                             depth + 1);
    }
}
