/*
 * Builds a drawing by running a DXF_Reader and taking over its layers, then looks layers up,
 * merges, prunes, lists and saves them. The vector of layers holds the order and the ownership,
 * and a map beside it gives the first position of each name. Code that changes the vector must
 * keep the map in step: append_layer adds one entry, and rebuild_layer_index starts over when the
 * layers are replaced or shifted. Saving hands a DXF_Writer views of the layers, not copies of
 * their entities.
 */
#include "database/dxf_object.h"

#include "database/dxf_exception.h"
#include "database/entity_list.h"
#include "dxf_read/dxf_reader.h"
#include "dxf_write/dxf_writer.h"
#include "entities/entity.h"
#include "platform/file_output.h"

std::int32_t DXF_Objects_in_memory = 0;

namespace {

// The file-name part of a path: what follows the last backslash, colon or
// slash, or the whole text when it has none.
std::string file_name_part(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\:/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

} // namespace

DXF_Object::DXF_Object(const std::string& drawing_name)
    : name(drawing_name.empty() ? "Untitled" : drawing_name)
{
    ++DXF_Objects_in_memory;
}

std::unique_ptr<DXF_Object> DXF_Object::create_from_file(const std::string& file_name,
                                                         Message_list* message_list,
                                                         const Read_options& options)
{
    DXF_Reader reader(file_name);
    return read_with(reader, file_name, message_list, options);
}

std::unique_ptr<DXF_Object> DXF_Object::create_from_bytes(const std::string& file_name,
                                                          std::span<const char> bytes,
                                                          Message_list* message_list,
                                                          const Read_options& options)
{
    DXF_Reader reader(bytes, file_name);
    return read_with(reader, file_name, message_list, options);
}

std::unique_ptr<DXF_Object> DXF_Object::read_with(DXF_Reader& reader, const std::string& file_name,
                                                  Message_list* message_list, const Read_options& options)
{
    reader.set_message_list(message_list);
    reader.set_read_options(options);
    const bool read = reader.read_file();

    // The drawing is made even when read_file returns false; it then has no layers and keeps the
    // whole file_name as its name.
    auto drawing = std::make_unique<DXF_Object>(file_name);
    drawing->blocks_cut = reader.expansion_cut();
    if (read) {
        drawing->name = file_name_part(file_name);
        drawing->max_extent = reader.get_max_extent();
        drawing->min_extent = reader.get_min_extent();
        drawing->aspect_ratio = reader.get_aspect_ratio();
        if (!options.classic)
            drawing->units = std::string(reader.drawing_units().name());
        drawing->header_extents = reader.header_extents();
        if (!options.classic)
            drawing->point_style = {false, reader.point_mode(), reader.point_size(), 0};
        // The layers come in as a whole vector, past append_layer, so the name index has to be
        // built before layer() can find any of them.
        drawing->layer_lists_ = reader.take_layers();
        drawing->rebuild_layer_index();
    }
    return drawing;
}

DXF_Object::~DXF_Object()
{
    // Layers go first to last, each with its lists and their entities.
    for (auto& layer : layer_lists_)
        layer.reset();
    --DXF_Objects_in_memory;
}

int DXF_Object::find_layer_index(const std::string& layer_name) const
{
    const auto found = first_layer_index_.find(layer_name);
    return found == first_layer_index_.end() ? -1 : found->second;
}

DXF_Layer* DXF_Object::layer(const std::string& layer_name) const
{
    const int index = find_layer_index(layer_name);
    // The pointer outlasts growth of the vector, since each layer sits in its own allocation; it
    // ends with the layer.
    return index < 0 ? nullptr : layer_lists_[static_cast<std::size_t>(index)].get();
}

DXF_Layer& DXF_Object::append_layer(std::unique_ptr<DXF_Layer> new_layer)
{
    layer_lists_.push_back(std::move(new_layer));
    const int index = static_cast<int>(layer_lists_.size()) - 1;
    // try_emplace leaves an entry that is there already: with layers of one name at 0 and 3, the
    // index keeps 0. The name is read from the stored layer because new_layer is empty after the
    // move.
    first_layer_index_.try_emplace(layer_lists_.back()->name, index);
    return *layer_lists_.back();
}

void DXF_Object::rebuild_layer_index()
{
    first_layer_index_.clear();
    for (std::size_t i = 0; i < layer_lists_.size(); ++i)
        first_layer_index_.try_emplace(layer_lists_[i]->name, static_cast<int>(i));
}

DXF_Layer& DXF_Object::new_layer(const std::string& layer_name, bool allow_existing)
{
    if (DXF_Layer* existing = layer(layer_name)) {
        if (!allow_existing)
            throw DXF_exception("Attempted to create layer with existing name");
        return *existing;
    }
    return append_layer(std::make_unique<DXF_Layer>(layer_name));
}

DXF_Layer& DXF_Object::create_or_find_layer(const std::string& layer_name)
{
    return new_layer(layer_name, true);
}

void DXF_Object::add_layer(std::unique_ptr<DXF_Layer>&& layer_to_add)
{
    // An rvalue reference moves nothing by itself, so throwing before append_layer leaves the
    // caller's pointer intact.
    if (layer(layer_to_add->name) != nullptr)
        throw DXF_exception("Attempted to add layer with existing name");
    append_layer(std::move(layer_to_add));
}

bool DXF_Object::add_entity_to_layer(std::unique_ptr<DXF_Entity>&& entity, const std::string& layer_name)
{
    DXF_Layer* target = layer(layer_name);
    if (target == nullptr)
        throw DXF_exception("Attempted to add to unnamed layer");
    return target->add_entity_to_layer(std::move(entity));
}

namespace {

// The entity just moved into `list` keeps the line style it had: its own, or
// its former layer's where the new layer's differs.
void keep_merged_line_style(Entity_List& list, const Line_style_overrides* styles, std::uint32_t former_index,
                            const DXF_Layer& former_layer, const DXF_Layer& layer, bool layers_alike)
{
    // An override is stored under the entity's index in its former list, not under the one it has
    // now.
    const Line_style* style = styles != nullptr ? styles->find(former_index) : nullptr;
    if (style == nullptr && layers_alike)
        return;
    if (style == nullptr)
        style = &former_layer.line_style;
    // An entity without an override follows its layer, so a style equal to the new layer's needs
    // none.
    if (*style == layer.line_style)
        return;
    list.set_line_style(static_cast<std::uint32_t>(list.num_entities() - 1), *style);
}

} // namespace

void DXF_Object::merge_files(DXF_Object& other)
{
    for (const auto& other_layer : other.layer_lists_) {
        // Asked before create_or_find_layer, after which the layer exists in either case.
        const bool new_layer = layer(other_layer->name) == nullptr;
        DXF_Layer& target_layer = create_or_find_layer(other_layer->name);
        // A layer made for the merge takes the line style its entities follow.
        if (new_layer)
            target_layer.line_style = other_layer->line_style;
        for (const auto& other_list : other_layer->entity_lists()) {
            Entity_List& target_list = target_layer.create_or_find_list_type(other_list->name);
            const std::unique_ptr<Line_style_overrides> styles = other_list->take_line_styles();
            std::vector<std::unique_ptr<DXF_Entity>> moved = other_list->take_entities();
            const bool layers_alike =
                other_layer->line_style == target_layer.line_style || !class_takes_line_style(target_list.name);
            // Taken from the last entity to the first, as the drawing order
            // of merged files has always been.
            for (std::size_t i = moved.size(); i-- > 0;) {
                // Goes straight to the list, not through DXF_Layer::add_entity_to_layer, so that
                // method's colour step is not run against the target layer. Three entities added
                // to a list of 10 end up with old index 2 at 10, 1 at 11 and 0 at 12.
                target_list.add_entity_to_list(std::move(moved[i]));
                keep_merged_line_style(target_list, styles.get(), static_cast<std::uint32_t>(i), *other_layer,
                                       target_layer, layers_alike);
            }
        }
    }
}

void DXF_Object::remove_empty_layers_and_lists()
{
    // One pass over the layers: a drawing of many empty layers would take
    // quadratic time erasing them one at a time.
    std::size_t kept = 0;
    for (std::size_t l = 0; l < layer_lists_.size(); ++l) {
        // Lists go first, so that a layer holding only empty lists counts as empty below.
        layer_lists_[l]->remove_empty_lists();
        if (layer_lists_[l]->num_lists() == 0) {
            layer_lists_[l].reset();
            continue;
        }
        // While nothing has been dropped, kept equals l and the pointer is moved onto itself. A
        // unique_ptr survives that, so no test is needed here as there is for the strings in
        // DXF_Layer::remove_empty_lists.
        layer_lists_[kept++] = std::move(layer_lists_[l]);
    }
    layer_lists_.resize(kept);
    // Layers behind a dropped one have moved down, so their stored positions are stale.
    rebuild_layer_index();
}

void DXF_Object::copy_to_strings(std::vector<Listing_entry>& strings) const
{
    // Entries point into this drawing, so a listing must be made anew after layers or lists are
    // removed.
    strings.push_back({name, nullptr, nullptr});
    for (const auto& each_layer : layer_lists_) {
        strings.push_back({"  " + shown_layer_name(*each_layer), each_layer.get(), nullptr});
        for (const auto& list : each_layer->entity_lists())
            strings.push_back({"    " + list->name, nullptr, list.get()});
    }
}

void DXF_Object::max_min_extents(Point3D& emax, Point3D& emin) const
{
    // Hidden layers count too, unlike in the free function drawn_extents.
    for (const auto& each_layer : layer_lists_)
        each_layer->max_min_extents(emax, emin);
}

void DXF_Object::save_to_file(const std::string& file_name) const
{
    // If save_to throws, commit is not reached and the file of that name stays as it was.
    Replacing_file_output file(file_name);
    save_to(file);
    file.commit();
}

void DXF_Object::save_to(Text_output& file) const
{
    // The views borrow line styles and lists from the layers, so the drawing must not change until
    // write_file returns. Hidden layers are written as well.
    std::vector<Layer_to_write> layers;
    layers.reserve(layer_lists_.size());
    for (const auto& each_layer : layer_lists_) {
        Layer_to_write view{each_layer->name, each_layer->layer_colour, {}};
        view.line_style = &each_layer->line_style;
        for (const auto& list : each_layer->entity_lists())
            view.lists.push_back(list.get());
        layers.push_back(std::move(view));
    }
    DXF_Writer(file, std::move(layers)).write_file();
}
