// The extended reading of what is drawn and in which colour: invisible and
// paper-space entities, layers missing from the table, true colours and the
// full colour index, and the extents of what is drawn. None of this runs
// when the read options ask for the classic reading.

#include "dxf_read/dxf_reader.h"

#include "database/dxf_layer.h"
#include "entities/insert.h"
#include "entities/styles/aci_palette.h"
#include "entities/support/readable_numbers.h"

#include <typeinfo>

namespace {

constexpr std::int32_t missing_layer_colour = 7;

} // namespace

void DXF_Reader::start_entity()
{
    entity_invisible_ = false;
    entity_in_paper_space_ = false;
    entity_true_colour_ = no_true_colour;
    entity_line_ = Line_groups{};
}

void DXF_Reader::take_common_group(std::int32_t code)
{
    switch (code) {
    case 60:
        entity_invisible_ = value_as_integer() == 1;
        break;
    case 67:
        entity_in_paper_space_ = value_as_integer() == 1;
        break;
    case 420:
        entity_true_colour_ = value_as_integer() & 0xFFFFFF;
        break;
    case 6:
        entity_line_.linetype.assign(current_value_view());
        break;
    case 48:
        entity_line_.scale = value_as_real();
        break;
    case 370:
        entity_line_.lineweight = value_as_integer();
        break;
    default:
        break;
    }
}

bool DXF_Reader::drop_entity_not_drawn()
{
    if (entity_in_paper_space_) {
        if (!paper_space_reported_)
            report("Paper space entities are not drawn");
        paper_space_reported_ = true;
        return true;
    }
    if (entity_invisible_) {
        if (!invisible_reported_)
            report("Invisible entities are not drawn");
        invisible_reported_ = true;
        return true;
    }
    return false;
}

int DXF_Reader::add_missing_layer(const std::string& name, bool without_table)
{
    // Told once, at the end: later entities find the layer made, and a layer
    // table after the entities may still list it.
    const int index = add_layer(name);
    if (!without_table && name != "0")
        missing_layers_to_tell_.push_back(index);
    layers_[static_cast<std::size_t>(index)]->layer_colour = missing_layer_colour;
    return index;
}

void DXF_Reader::note_by_layer_on_made_layer(DXF_Entity& entity, int layer_index, std::int32_t true_colour)
{
    if (!layer_table_read_ && layers_made_for_entities_.count(layer_index) == 1)
        by_layer_on_made_layers_.push_back({&entity, layer_index, true_colour});
}

void DXF_Reader::settle_layers_made_for_entities()
{
    for (const By_layer_entity& noted : by_layer_on_made_layers_) {
        if (layers_made_for_entities_.count(noted.layer_index) == 1)
            continue; // no table listed it: colour 7 stands
        const DXF_Layer& layer = *layers_[static_cast<std::size_t>(noted.layer_index)];
        noted.entity->colinx = 256;
        noted.entity->resolve_colour(layer.layer_colour);
        apply_extended_colour(*noted.entity, true, noted.true_colour, layer);
    }
    by_layer_on_made_layers_.clear();
    for (const int index : missing_layers_to_tell_)
        if (layers_made_for_entities_.count(index) == 1)
            report("Missing layer " + shown_layer_name(*layers_[static_cast<std::size_t>(index)]));
    missing_layers_to_tell_.clear();
}

void DXF_Reader::apply_extended_colour(DXF_Entity& entity, bool by_layer, std::int32_t true_colour,
                                       const DXF_Layer& layer) const
{
    // The colour number is already resolved (by layer and by block) to the
    // number the classic table showed; only the screen colour changes.
    std::int32_t rgb = true_colour >= 0 ? true_colour : by_layer ? layer.true_colour : no_true_colour;
    // Writers give colour 7 as true white too: it still contrasts with the
    // background.
    if (rgb == 0xFFFFFF && entity.colinx == 7)
        rgb = no_true_colour;
    entity.colour = rgb >= 0 ? true_colour_screen(rgb) : aci_screen_colour(entity.colinx);
    // typeid, not a cast: this runs for every entity, and Insert_ has no
    // subclasses.
    if (typeid(entity) == typeid(Insert_)) {
        auto* insert = static_cast<Insert_*>(&entity);
        for (int i = 0; i < insert->num_attribs; ++i) {
            Attrib_& attribute = *insert->attribs[static_cast<std::size_t>(i)];
            attribute.colour = aci_screen_colour(attribute.colinx);
        }
    }
}

void DXF_Reader::finish_extents()
{
    if (extents_usable(min_extent_, max_extent_) &&
        !(points_equal(min_extent_, Point3D{}) && points_equal(max_extent_, Point3D{})))
        header_extents_ = World_box{min_extent_, max_extent_};
    else
        header_extents_.reset();
    std::optional<World_box> box = drawn_extents(layers_);
    if (!box)
        box = header_extents_;
    if (!box)
        box = World_box{};
    min_extent_ = box->min;
    max_extent_ = box->max;
}

bool DXF_Reader::placeable(const DXF_Entity& entity, std::string_view cause)
{
    if (numbers_read_back(entity))
        return true;
    // An MTEXT files a text per run: the entity counts once.
    if (unplaceable_told_line_ != entity_start_line_)
        report_counted(std::string(cause) + " placed beyond the number range");
    unplaceable_told_line_ = entity_start_line_;
    return false;
}

void DXF_Reader::report_counted_messages()
{
    for (const std::string& text : counted_reports_.texts())
        report(text);
    counted_reports_.clear();
}
