#pragma once

#include "database/drawn_extents.h"
#include "database/dxf_layer.h"
#include "dxf_read/message_list.h"
#include "dxf_read/read_options.h"
#include "geometry/point3d.h"
#include "platform/canvas.h"
#include "platform/text_output.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class DXF_Entity;
class DXF_Reader;
class Entity_List;

// Live drawing objects; raised by each construction, lowered by each destruction.
extern std::int32_t DXF_Objects_in_memory;

// One entry of a drawing's listing: the text shown and the object it stands
// for. The drawing's own entry carries neither object, a layer entry its
// layer, an entity-list entry its list. Not owned.
struct Listing_entry {
    std::string text;
    DXF_Layer* layer = nullptr;
    Entity_List* list = nullptr;
};

// One drawing in memory: a name, the layers in order with their entity lists,
// and the extents and viewport aspect ratio it was read with. Layer names are
// compared exactly, letter case included; lookups find the first match.
class DXF_Object {
public:
    // An empty drawing; an empty name becomes "Untitled".
    explicit DXF_Object(const std::string& drawing_name = {});
    // Reads a file. The reader reports its own reading errors (and keeps what
    // it read before them); a file that cannot be opened throws Io_error and
    // no drawing results.
    static std::unique_ptr<DXF_Object> create_from_file(const std::string& file_name,
                                                        Message_list* message_list,
                                                        const Read_options& options = {});
    // Reads bytes in memory the way a file of them is read; file_name names
    // the drawing.
    static std::unique_ptr<DXF_Object> create_from_bytes(const std::string& file_name,
                                                         std::span<const char> bytes,
                                                         Message_list* message_list,
                                                         const Read_options& options = {});
    ~DXF_Object();
    DXF_Object(const DXF_Object&) = delete;
    DXF_Object& operator=(const DXF_Object&) = delete;

    std::int32_t num_layers() const { return static_cast<std::int32_t>(layer_lists_.size()); }
    DXF_Layer* layer(const std::string& layer_name) const;
    // Throws DXF_exception "Attempted to create layer with existing name" when
    // the name is taken and allow_existing is false.
    DXF_Layer& new_layer(const std::string& layer_name, bool allow_existing);
    DXF_Layer& create_or_find_layer(const std::string& layer_name);
    // Takes the layer over; throws DXF_exception "Attempted to add layer with
    // existing name" (the layer then stays with the caller).
    void add_layer(std::unique_ptr<DXF_Layer>&& new_layer);
    // Throws DXF_exception "Attempted to add to unnamed layer" when no layer
    // has that name (the entity then stays with the caller).
    bool add_entity_to_layer(std::unique_ptr<DXF_Entity>&& entity, const std::string& layer_name);

    // Moves every entity of other into this drawing: layers and lists found or
    // made by name, each list's entities appended in reverse order. other keeps
    // its layers and lists, all empty.
    void merge_files(DXF_Object& other);
    // Destroys lists without entities, then layers without lists.
    void remove_empty_layers_and_lists();
    // Appends the listing: the name, each layer indented by two spaces, each of
    // its lists by four.
    void copy_to_strings(std::vector<Listing_entry>& strings) const;

    Point3D get_max_extent() const { return max_extent; }
    Point3D get_min_extent() const { return min_extent; }
    // Grows the box (upper bound first) over every layer; seeds neither point.
    void max_min_extents(Point3D& emax, Point3D& emin) const;

    // Writes every layer as a DXF file; the target is replaced only when the
    // whole file is written. Throws Io_error.
    void save_to_file(const std::string& file_name) const;
    void save_to(Text_output& file) const;

    const std::vector<std::unique_ptr<DXF_Layer>>& layer_lists() const { return layer_lists_; }

    std::string name;
    Point3D max_extent{};
    Point3D min_extent{};
    double aspect_ratio = 1.0;
    // The unit the coordinates are in ("millimeters", ...), as the extended
    // reading finds it; empty after the classic reading.
    std::string units;
    // The header's own box, when it gave a usable one (extended reading).
    std::optional<World_box> header_extents;
    // How points are marked: the header's $PDMODE and $PDSIZE in the
    // extended reading, the classic cross otherwise.
    Point_style point_style;
    // Block references made more than the read's budget, and the rest of
    // them were cut: the drawing is incomplete.
    bool blocks_cut = false;

private:
    static std::unique_ptr<DXF_Object> read_with(DXF_Reader& reader, const std::string& file_name,
                                                 Message_list* message_list, const Read_options& options);

    int find_layer_index(const std::string& layer_name) const;
    DXF_Layer& append_layer(std::unique_ptr<DXF_Layer> layer);
    void rebuild_layer_index();

    std::vector<std::unique_ptr<DXF_Layer>> layer_lists_;
    // First index of each layer name, so lookups stay fast with many layers.
    std::unordered_map<std::string, int> first_layer_index_;
};
