/*
 * Saves the selected lists as a DXF file and searches them for the entity near or around a point.
 * A save runs from save_to_DXF_file through save_to, where group_by_layer turns the flat selection
 * into per-layer records for DXF_Writer. The save and the searches walk entity_lists from front to
 * back, so its order settles both ties and the layout of the file.
 */
#include "database/selection_lists.h"

#include "database/dxf_layer.h"
#include "database/entity_list.h"
#include "dxf_write/dxf_writer.h"
#include "entities/entity.h"
#include "platform/errors.h"
#include "platform/file_output.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

// The selected lists grouped under their layers' names, as the file shows them.
// Layers and list names are found through maps, so the grouping takes time in
// proportion to the lists, however many layers they come from.
std::vector<Layer_to_write> group_by_layer(const std::vector<Entity_List*>& lists, bool keep_layer_colours)
{
    std::vector<Layer_to_write> layers;
    std::unordered_map<std::string_view, std::size_t> layer_at;
    // Per layer, the list names taken so far, lower-cased.
    std::vector<std::unordered_set<std::string>> names_taken;
    for (Entity_List* list : lists) {
        list->saved_layer = list->parent_layer;
        const std::string_view layer_name = list->parent_layer->name;
        // layers.size() is the slot a new name would get; a known name keeps its old one. Lists on
        // layers A, B, A get slots 0, 1, 0. names_taken grows in step with layers, so one slot
        // serves both.
        const auto [found, added] = layer_at.try_emplace(layer_name, layers.size());
        if (added) {
            const DXF_Layer& layer = *list->parent_layer;
            if (keep_layer_colours)
                layers.push_back({layer_name, layer.layer_colour, {}, layer.frozen, layer.true_colour,
                                  &layer.line_style});
            else
                layers.push_back({layer_name, 0, {}});
            names_taken.emplace_back();
        }
        if (!names_taken[found->second].insert(lower_case_list_name(list->name)).second)
            throw Exception("Attempted to add two lists with same name");
        layers[found->second].lists.push_back(list);
    }
    return layers;
}

} // namespace

void selection_lists::save_to_DXF_file(const std::string& file_name)
{
    Replacing_file_output file(file_name);
    save_to(file);
    file.commit();
}

void selection_lists::save_to(Text_output& file)
{
    DXF_Writer(file, group_by_layer(entity_lists, keep_layer_colours)).write_file();
}

void selection_lists::find_closest_2D_point(const Point3D& p, DXF_Entity*& closest_entity,
                                            Point3D& closest_point) const
{
    double best = 1.0e10;
    for (const Entity_List* list : entity_lists) {
        DXF_Entity* candidate = nullptr;
        const double d = list->find_closest_entity_2D(p, candidate);
        // Strictly less keeps the earlier list on a tie: squared distances 9, 4, 4 leave the
        // second list's entity.
        if (d < best && candidate != nullptr) {
            candidate->closest_vertex(p, closest_point);
            closest_entity = candidate;
            best = d;
        }
    }
}

void selection_lists::is_inside_object(const Point3D& p, DXF_Entity*& inside_entity,
                                       Point3D& closest_point) const
{
    // Cleared before the search, so a miss shows only in inside_entity. The caller has to set that
    // to null first, since a real vertex may also lie at the origin.
    closest_point = make_point3D(0, 0, 0);
    for (const Entity_List* list : entity_lists) {
        if (DXF_Entity* found = list->find_containing_entity_2D(p)) {
            found->closest_vertex(p, closest_point);
            inside_entity = found;
            return;
        }
    }
}
