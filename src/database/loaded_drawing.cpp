/*
 * Gathers the files read into one drawing and keeps the box that encloses it. Both loaders hand a
 * freshly read DXF_Object to take, which adopts or merges it, so an exception while reading leaves
 * the members untouched. The box comes from the files at load time; refresh_extents later works it
 * out again from the layer lists.
 */
#include "database/loaded_drawing.h"

void Loaded_drawing::load_file(const std::string& file_name, Message_list* message_list,
                               const Read_options& options)
{
    take(DXF_Object::create_from_file(file_name, message_list, options), options.classic);
}

void Loaded_drawing::load_bytes(const std::string& name, std::span<const char> bytes,
                                Message_list* message_list, const Read_options& options)
{
    take(DXF_Object::create_from_bytes(name, bytes, message_list, options), options.classic);
}

namespace {

void grow(std::optional<World_box>& box, const std::optional<World_box>& other)
{
    if (!other)
        return;
    if (!box) {
        box = other;
        return;
    }
    max_bound(box->max, other->max);
    min_bound(box->min, other->min);
}

} // namespace

void Loaded_drawing::refresh_extents()
{
    if (!drawing || classic)
        return;
    std::optional<World_box> box = drawn_extents(drawing->layer_lists());
    if (!box)
        box = header_extents;
    // Nothing drawn and no header box: the last extents stand.
    if (!box)
        return;
    min_extent = box->min;
    max_extent = box->max;
}

void Loaded_drawing::take(std::unique_ptr<DXF_Object> read, bool read_classic)
{
    // Must come before the move below, after which read is null.
    grow(header_extents, read->header_extents);
    last_blocks_cut = read->blocks_cut;
    if (!drawing) {
        classic = read_classic;
        drawing = std::move(read);
        max_extent = drawing->get_max_extent();
        min_extent = drawing->get_min_extent();
        aspect_ratio = drawing->aspect_ratio;
        return;
    }
    // A later file only widens the box; its read_classic is ignored.
    max_bound(max_extent, read->get_max_extent());
    min_bound(min_extent, read->get_min_extent());
    drawing->merge_files(*read);
}
