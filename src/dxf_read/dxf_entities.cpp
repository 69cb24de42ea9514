#include "dxf_read/dxf_reader.h"

#include "database/dxf_layer.h"
#include "dxf_read/abstract_entity.h"
#include "entities/line_circle_arc.h"
#include "entities/insert.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "platform/errors.h"
#include "platform/progress.h"
#include "platform/prompts.h"

#include <new>

bool DXF_Reader::read_entity_pairs(abstract_entity& staging, Block_reference* reference)
{
    // In a block an entity without a colour is by layer; 0 there means by
    // block, the colour of the reference that shows it.
    if (reading_blocks_)
        staging.colour = 256;
    for (;;) {
        const std::int32_t code = next_group_code();
        try {
            switch (code) {
            case 1:
                staging.setstring(current_value_view());
                break;
            case 2:
                staging.settag(current_value_view());
                break;
            case 8:
                staging.setlayer(current_value_view());
                // The layer is looked up once the entity is read; with many
                // layers its slot is rarely in the cache.
                first_layer_index_.prefetch(staging.layer);
                break;
            case 10:
                staging.setx1(value_as_real());
                break;
            case 11:
                staging.setx2(value_as_real());
                break;
            case 12:
                staging.setx3(value_as_real());
                break;
            case 13:
                staging.setx4(value_as_real());
                break;
            case 20:
                staging.sety1(value_as_real());
                break;
            case 21:
                staging.sety2(value_as_real());
                break;
            case 22:
                staging.sety3(value_as_real());
                break;
            case 23:
                staging.sety4(value_as_real());
                break;
            case 30:
                staging.setz1(value_as_real());
                break;
            case 31:
                staging.setz2(value_as_real());
                break;
            case 32:
                staging.setz3(value_as_real());
                break;
            case 33:
                staging.setz4(value_as_real());
                break;
            case 40:
                staging.setradius_or_height(value_as_real());
                break;
            case 50:
                staging.setang1(value_as_real());
                break;
            case 51:
                staging.setang2(value_as_real());
                break;
            case 62:
                staging.setcolour(value_as_integer());
                break;
            case 66:
                staging.setattflag(value_as_integer());
                break;
            case 70:
                staging.setflag_70(value_as_integer());
                break;
            case 0:
                // The 0 pair starts the next entity: the entities loop reads it next.
                pair_pushed_back_ = true;
                return true;
            default:
                if (code < 0)
                    return false;
                if (!options_.classic)
                    read_later_group(staging, code);
                if (reference != nullptr)
                    reference->take_group(code, *this);
                break;
            }
        } catch (const Unconvertible_value&) {
            // Counted; the field keeps what it had.
        }
    }
}

int DXF_Reader::layer_for_entity(const std::string& layer_name)
{
    // Layer "0" of a block stands for the layer of each reference; a file
    // need not list it.
    if (reading_blocks_ && layer_name == "0")
        return block_layer_zero;
    // Entities tend to come in runs on one layer: the last layer found is
    // tried before the index.
    if (last_entity_layer_ >= 0 && layers_[static_cast<std::size_t>(last_entity_layer_)]->name == layer_name)
        return last_entity_layer_;
    const int index = find_layer(layer_name);
    if (index >= 0) {
        last_entity_layer_ = index;
        return index;
    }
    if (!options_.classic) {
        // As other readers do: the layer is made (colour 7), and a layer
        // table read later gives it its colour.
        const int made = add_missing_layer(layer_name, create_missing_layers_);
        layers_made_for_entities_.insert(made);
        return made;
    }
    if (!create_missing_layers_)
        raise("Invalid Layer (" + layer_name + ")");
    // Without a layer table the first entity's layer is made; only one.
    create_missing_layers_ = false;
    return add_layer(layer_name);
}

std::optional<abstract_entity> DXF_Reader::read_entity_and_layer(int& layer_index, Block_reference* reference)
{
    std::optional<abstract_entity> staging(std::in_place);
    if (!read_entity_pairs(*staging, reference))
        return std::nullopt;
    layer_index = layer_for_entity(staging->layer);
    return staging;
}

void DXF_Reader::file_entity(int layer_index, std::unique_ptr<DXF_Entity> entity)
{
    if (!options_.classic && (drop_entity_not_drawn() || !placeable(*entity, entity_type_)))
        return;
    if (reading_blocks_) {
        keep_in_block(layer_index, std::move(entity));
        return;
    }
    DXF_Layer& layer = *layers_[static_cast<std::size_t>(layer_index)];
    DXF_Entity& filed = *entity;
    const bool by_layer = filed.colinx == 0 || filed.colinx == 256;
    const std::uint32_t stage = options_.classic ? 0 : draw_stage_for(filed);
    layer.add_entity_to_layer(std::move(entity), stage);
    if (!options_.classic) {
        apply_extended_colour(filed, by_layer, entity_true_colour_, layer);
        if (by_layer)
            note_by_layer_on_made_layer(filed, layer_index, entity_true_colour_);
        keep_line_style(layer, filed, entity_line_, nullptr);
    }
}

namespace {

std::unique_ptr<DXF_Entity> build_simple_entity(Simple_entity_kind kind, const abstract_entity& staged)
{
    const auto& p = staged.points;
    switch (kind) {
    case Simple_entity_kind::point:
        return std::make_unique<Point_>(p[0], staged.colour);
    case Simple_entity_kind::text:
        return std::make_unique<Text_>(p[0], staged.string, staged.radius_or_height, staged.colour);
    case Simple_entity_kind::line:
        return std::make_unique<Line_>(p[0], p[1], staged.colour);
    case Simple_entity_kind::circle:
        return std::make_unique<Circle_>(p[0], staged.radius_or_height, staged.colour);
    case Simple_entity_kind::arc:
        return std::make_unique<Arc_>(p[0], staged.radius_or_height, staged.ang1, staged.ang2, staged.colour);
    case Simple_entity_kind::face3d:
        // A triangle repeats its third corner as the fourth.
        return std::make_unique<Face3D_>(points_equal(p[2], p[3]) ? 3 : 4, p.data(), staged.colour);
    }
    return nullptr;
}

} // namespace

bool DXF_Reader::read_simple_entity(Simple_entity_kind kind)
{
    int index = -1;
    const std::optional<abstract_entity> staging = read_entity_and_layer(index);
    if (!staging)
        return false;
    if (!options_.classic && needs_later_placement(kind, *staging))
        file_entity(index, build_placed_entity(kind, *staging));
    else if (!options_.classic && kind == Simple_entity_kind::face3d)
        file_entity(index, build_face_with_edges(*staging));
    else
        file_entity(index, build_simple_entity(kind, *staging));
    return true;
}

bool DXF_Reader::read_insert()
{
    int index = -1;
    Block_reference reference;
    const std::optional<abstract_entity> staging =
        read_entity_and_layer(index, options_.classic ? nullptr : &reference);
    if (!staging)
        return false;
    // The attributes read below are entities of their own: what the extended
    // reading found of the INSERT itself is put back after them.
    const bool invisible = entity_invisible_;
    const bool in_paper_space = entity_in_paper_space_;
    const std::int32_t true_colour = entity_true_colour_;
    // Its attributes' groups must not become its own.
    const Line_groups insert_line = entity_line_;
    bool ok = true;
    std::vector<std::unique_ptr<Attrib_>> attributes;
    if (staging->attflag == 1) {
        for (;;) {
            ok = next_group_code() == 0;
            if (ok && current_value_view() == "ATTRIB") {
                int attribute_index = -1;
                const std::optional<abstract_entity> a = read_entity_and_layer(attribute_index);
                if (!a) {
                    ok = false;
                } else if (attributes.size() < static_cast<std::size_t>(max_insert_attributes)) {
                    attributes.push_back(std::make_unique<Attrib_>(a->points[0], a->string, a->tag,
                                                                   a->radius_or_height, a->colour));
                    if (!options_.classic)
                        place_attribute(*attributes.back(), *a);
                }
                // The ATTRIB ended at a 0 pair, put back: its value decides below.
            } else if (ok && current_value_view() != "SEQEND") {
                // Another entity where an attribute or SEQEND belongs: it is
                // left for the entities loop instead of being swallowed.
                pair_pushed_back_ = true;
                ok = false;
            }
            if (!ok || current_value_view() == "SEQEND")
                break;
        }
        // A SEQEND put back after an attribute is taken now; one met directly
        // has been taken already, and the pair after it is the next entity's.
        if (ok && pair_pushed_back_)
            next_group_code();
        entity_invisible_ = invisible;
        entity_in_paper_space_ = in_paper_space;
        entity_true_colour_ = true_colour;
    }
    entity_line_ = insert_line;
    auto insert = std::make_unique<Insert_>(staging->points[0], staging->colour, attributes);
    // Its block draws it; the insertion cross stands only for a reference
    // without a block (one inside a block is settled when its copy is made).
    if (!options_.classic && !staging->tag.empty())
        insert->block_drawn = reading_blocks_ || blocks_.find(staging->tag) >= 0;
    file_entity(index, std::move(insert));
    if (!options_.classic) {
        reference.name = staging->tag;
        reference.insertion = staging->points[0];
        reference.rotation_degrees = staging->ang1;
        reference.columns = staging->flag_70;
        reference.extrusion = staging->extrusion;
        reference.colour = staging->colour;
        reference.true_colour = true_colour;
        show_block(index, std::move(reference));
    }
    return ok;
}

bool DXF_Reader::read_polyline()
{
    abstract_entity staging;
    if (!read_entity_pairs(staging))
        return false;
    const int index = layer_for_entity(staging.layer);
    // Its vertices' groups must not become its own.
    const Line_groups polyline_line = entity_line_;

    // One record serves every vertex, so a vertex without a coordinate keeps
    // the one of the vertex before it.
    abstract_entity vertex;
    std::vector<Point3D>& vertices = polyline_vertices_;
    std::vector<double>& bulges = polyline_bulges_;
    vertices.clear();
    bulges.clear();
    // The extended reading's: each vertex's widths, the polyline's own
    // (40, 41) where the vertex gives none.
    std::vector<double> widths;
    // And each vertex's flags and numbers, for meshes.
    std::vector<Mesh_vertex> mesh_vertices;
    bool ended_by_seqend = true;
    for (;;) {
        if (next_group_code() < 0)
            return false;
        if (group_code_ == 0 && current_value_view() == "VERTEX") {
            vertex.bulge = 0;
            vertex.radius_or_height = staging.radius_or_height;
            vertex.end_width = staging.end_width;
            vertex.flag_70 = 0;
            vertex.mesh_numbers = {};
            if (!read_entity_pairs(vertex))
                return false;
            vertices.push_back(vertex.points[0]);
            bulges.push_back(vertex.bulge);
            if (!options_.classic) {
                widths.push_back(vertex.radius_or_height);
                widths.push_back(vertex.end_width);
                mesh_vertices.push_back({vertex.points[0], vertex.flag_70, vertex.mesh_numbers});
            }
        } else if (group_code_ == 0 && current_value_view() != "SEQEND") {
            // Another entity where a vertex or SEQEND belongs: the polyline
            // keeps its vertices and that entity is left for the entities loop.
            pair_pushed_back_ = true;
            ended_by_seqend = false;
            break;
        }
        if (current_value_view() == "SEQEND")
            break;
    }
    // The SEQEND put back after a vertex is taken now; a SEQEND read directly
    // (a polyline without vertices) has been taken already.
    entity_line_ = polyline_line;
    bool result = false;
    if (ended_by_seqend)
        result = pair_pushed_back_ ? next_group_code() == 0 : group_code_ == 0;
    if (options_.classic) {
        file_polyline(index, vertices, bulges, staging.colour, (staging.flag_70 & 1) != 0);
        return result;
    }
    if (file_mesh(index, staging, mesh_vertices))
        return result;
    place_polyline_vertices(staging, vertices, bulges);
    // Meshes and 3D polylines have no widths.
    if ((staging.flag_70 & (8 | 16 | 64)) != 0)
        widths.clear();
    file_wide_polyline(index, vertices, bulges, std::move(widths), staging.colour,
                       (staging.flag_70 & 1) != 0);
    return result;
}

void DXF_Reader::file_polyline(int layer_index, const std::vector<Point3D>& vertices,
                               const std::vector<double>& bulges, std::int32_t colour, bool closed)
{
    const double* bulge_data = bulges.size() == vertices.size() ? bulges.data() : nullptr;
    const auto bulges_from = [&](std::int32_t first) { return bulge_data ? bulge_data + first : nullptr; };
    const auto count = static_cast<std::int32_t>(vertices.size());
    if (count <= max_polyline_vertices) {
        file_entity(layer_index,
                    std::make_unique<Polyline_>(count, vertices.data(), bulges_from(0), colour, closed));
        return;
    }
    // Too long for one polyline: open segments that share no vertex.
    std::int32_t first = 0;
    while (count - first > max_polyline_vertices) {
        file_entity(layer_index, std::make_unique<Polyline_>(max_polyline_vertices, vertices.data() + first,
                                                             bulges_from(first), colour, false));
        first += max_polyline_vertices;
    }
    file_entity(layer_index, std::make_unique<Polyline_>(count - first, vertices.data() + first,
                                                         bulges_from(first), colour, false));
    raise("Polyline contained " + std::to_string(count) + " points : Broken into multiple segments");
}

bool DXF_Reader::read_entity_of_type(std::string_view type)
{
    if (!options_.classic && read_block_entity(type))
        return true;
    if (type == "LINE") {
        if (!read_simple_entity(Simple_entity_kind::line))
            raise("Error reading Line entity");
    } else if (type == "POLYLINE") {
        if (!read_polyline())
            raise("Error reading Polyline entity");
    } else if (type == "ARC") {
        if (!read_simple_entity(Simple_entity_kind::arc))
            raise("Error reading Arc entity");
    } else if (type == "CIRCLE") {
        if (!read_simple_entity(Simple_entity_kind::circle))
            raise("Error reading Circle entity");
    } else if (type == "TEXT") {
        if (!read_simple_entity(Simple_entity_kind::text))
            raise("Error reading Text entity");
    } else if (type == "POINT") {
        if (!read_simple_entity(Simple_entity_kind::point))
            raise("Error reading Point entity");
    } else if (type == "INSERT") {
        if (!read_insert())
            raise("Error reading Insert entity");
    } else if (type == "3DFACE") {
        if (!read_simple_entity(Simple_entity_kind::face3d))
            raise("Error reading 3DFace entity");
    } else {
        return !options_.classic && read_later_entity_of_type(type);
    }
    return true;
}

bool DXF_Reader::read_entities()
{
    for (;;) {
        try {
            if (next_group_code() < 0)
                return false;
            if (group_code_ != 0)
                continue;
            if (current_value_view() == "ENDSEC")
                return true;
            if (reading_blocks_ && current_value_view() == "SECTION") {
                // The BLOCKS section's end left out: the next section ends it.
                report("BLOCKS section without ENDSEC");
                pair_pushed_back_ = true;
                return true;
            }
            start_entity();
            if (!options_.classic && current_value_view() == "EOF") {
                // The section's end left out: the file's end closes it.
                eof_pair_met_ = true;
                return true;
            }
            if (!options_.classic) {
                entity_type_.assign(current_value_view());
                entity_start_line_ = line_number() - 1;
            }
            if (!read_entity_of_type(current_value_view()))
                report(current_value_view());
            if (!options_.classic)
                end_if_data_ended(entity_type_, entity_start_line_);
        } catch (const File_ends_early&) {
            throw;
        } catch (const Unconvertible_value&) {
            // A value outside the pair loops: only its entity is lost.
        } catch (const DXF_read_exception& error) {
            if (!options_.classic)
                end_if_data_ended(entity_type_, entity_start_line_);
            hide_thinking();
            if (prompts().system_message_box("DXF read error warning", error.what(),
                                             Prompt_buttons::ok_cancel,
                                             Prompt_icon::none) == Prompt_answer::cancel)
                throw DXF_read_exception("User aborted", -1);
            show_thinking_bar(nullptr, "Reading DXF file...");
        } catch (const std::bad_alloc&) {
            // Going on entity by entity would only fail again: the driver ends the read.
            throw;
        } catch (const Io_error&) {
            // The file itself failed; no further pass could read anything.
            throw;
        } catch (const std::exception& error) {
            prompts().plain_message_box(error.what());
        }
    }
}
