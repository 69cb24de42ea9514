#pragma once

#include "database/entity_list.h"
#include "entities/styles/line_style.h"
#include "geometry/point3d.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DXF_Entity;

// Entity list names are compared without regard to (ASCII) letter case.
bool list_names_equal(std::string_view a, std::string_view b);
// The name as list_names_equal sees it: ASCII letters lower-cased.
std::string lower_case_list_name(std::string_view name);

// The layer's name as shown (lists, messages, info): with a code page, its
// bytes read in it and its \U+ and \M+ escapes as their characters (see
// name_with_escapes_shown); without, the bytes themselves, which every place
// that shows them reads by the default display rule.
std::string shown_layer_name(const DXF_Layer& layer);

// Live layers; raised by each construction, lowered by each destruction.
extern std::int32_t layers_in_memory;

// One named layer with its colour and one entity list per entity class. Lists
// are appended in the order their class first reached the layer and never
// reordered; index i is list i's ID. List names are looked up without regard
// to letter case, the first match winning.
class DXF_Layer {
public:
    explicit DXF_Layer(std::string layer_name);
    // Destroys the lists last to first.
    ~DXF_Layer();
    DXF_Layer(const DXF_Layer&) = delete;
    DXF_Layer& operator=(const DXF_Layer&) = delete;

    std::int32_t num_lists() const { return static_cast<std::int32_t>(entity_names_.size()); }

    // Files the entity in the list named after its class, made when missing,
    // and resolves colour numbers 0 and 256 to layer_colour. Always true.
    // With a draw stage (see Entity_List::enter_stage), the entity is filed
    // in that stage.
    bool add_entity_to_layer(std::unique_ptr<DXF_Entity> entity, std::uint32_t stage = 0);

    // Attaches a list under its own name and takes it over. Throws Exception
    // "Attempted to add two lists with same name" when the layer has one of
    // that name (letter case ignored); list is then left with the caller.
    void add_entity_list(std::unique_ptr<Entity_List>&& list);

    // Removes every list whose name equals name exactly. With free_lists they
    // are destroyed; otherwise they are handed back, last to first, still
    // pointing at this layer as their parent.
    std::vector<std::unique_ptr<Entity_List>> delete_list(std::string_view list_name, bool free_lists);

    // Removes list `index` and its name and hands the list back, still
    // pointing at this layer as its parent.
    std::unique_ptr<Entity_List> take_list_at(int index);

    // Destroys every list without entities in one pass; the rest keep their
    // order.
    void remove_empty_lists();

    // Grows the box (upper bound first) over every list; seeds neither point.
    void max_min_extents(Point3D& emax, Point3D& emin) const;

    // The list of that name, made when the layer has none.
    Entity_List& create_or_find_list_type(std::string_view list_name);

    // Index of the first list of that name (letter case ignored), or -1.
    int find_list(std::string_view list_name) const;

    // Parallel sequences: entry i of one names entry i of the other.
    const std::vector<std::string>& entity_names() const { return entity_names_; }
    const std::vector<std::unique_ptr<Entity_List>>& entity_lists() const { return entity_lists_; }

    // The layer name as read, compared exactly, letter case included.
    std::string name;
    // The DXF colour number of the layer's table entry; 0 otherwise. Negative
    // for a layer that is off, and written back so.
    std::int32_t layer_colour = 0;

    // --- What the extended reading adds ---------------------------------------
    // The layer's true colour (group 420, 0x00RRGGBB), or no_true_colour.
    std::int32_t true_colour = -1;
    // Frozen in the file (group 70, bit 1); written back so.
    bool frozen = false;
    // Whether the layer's lists are drawn, tracked and fitted. Off and frozen
    // layers start hidden; the viewer's layer list changes it.
    bool shown = true;
    // The linetype and lineweight of the entities that follow the layer's.
    Line_style line_style;
    // Off (negative colour) or frozen: hidden by the file itself.
    bool hidden_in_file() const { return layer_colour < 0 || frozen; }
    // The code page the name's bytes are in (a conversion library name, as
    // for texts; empty for the default display rule), set by the extended
    // reading only. The name keeps its bytes, so a saved file names the
    // layer as the read one did.
    std::optional<std::string> name_code_page;

private:
    Entity_List& make_list(std::string_view list_name);
    void append(std::unique_ptr<Entity_List> list);
    Entity_List& list_for_class(const char* class_name);
    void forget_lists_of_classes();

    std::vector<std::string> entity_names_;
    std::vector<std::unique_ptr<Entity_List>> entity_lists_;
    // The last name looked up and its index: entities arrive in runs of one
    // class, so most lookups end here. Appends keep it valid (a first match
    // stays first); removals clear it.
    mutable std::string last_name_;
    mutable int last_index_ = -1;
    // The lists entities were filed in, by the address of their class name:
    // each class gives one constant text, so filing an entity finds its list
    // without comparing letters, in the layer itself. Appends keep entries
    // valid; removals clear them.
    struct Class_list {
        const char* class_name;
        Entity_List* list;
    };
    static constexpr std::size_t remembered_classes = 8;
    std::array<Class_list, remembered_classes> class_lists_{};
    std::size_t class_list_count_ = 0;
};
