/*
 * Writes layers and their entities to a text output as a sequence of group code and value pairs,
 * ending with EOF. The header measures the extents of all lists before it prints them, and each
 * table that depends on the entities gathers its names first, so that an empty table can be left
 * out. An entity names a linetype only where it differs from its layer's. The LTYPE table and the
 * ENTITIES section make that choice through the same helper, which keeps every name used by an
 * entity listed in the table.
 */
#include "dxf_write/dxf_writer.h"

#include "database/entity_list.h"
#include "dxf_write/general_number.h"
#include "dxf_write/saved_number.h"
#include "entities/entity.h"
#include "entities/insert.h"
#include "entities/styles/line_style.h"
#include "entities/text.h"

#include <charconv>
#include <string>
#include <utility>

namespace {

// Fixed notation with six decimals, right-aligned in ten characters: 1.0 gives
// "  1.000000". to_chars ignores the locale, so the separator is always a point.
std::string aspect_ratio_text(double value)
{
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, so the conversion cannot run out of room.
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    std::string text(digits, result.ptr);
    // Longer numbers are kept whole and simply go beyond the ten columns.
    if (text.size() < 10)
        text.insert(0, 10 - text.size(), ' ');
    return text;
}

// The general form wherever it reads back as the same double; otherwise the
// exact text, so that the extents read back are the ones written.
std::string extent_text(double value)
{
    char buffer[saved_number_capacity];
    const std::string general = general_number_text(value);
    return std::string(buffer, write_saved_number(buffer, value, general));
}

} // namespace

// The output is held by reference and the layers still point to names, lists and styles elsewhere,
// so all of these must outlive the writer.
DXF_Writer::DXF_Writer(Text_output& dxf_file, std::vector<Layer_to_write> layers)
    : dxf_file_(dxf_file), layers_(std::move(layers))
{
}

// The calls follow the order of the sections in the file. No step leaves a result for a later one:
// tables and entities each walk layers_ again.
void DXF_Writer::write_file()
{
    write_header();
    write_tables();
    write_entities();
    write_pair(dxf_file_, 0, "EOF");
}

void DXF_Writer::write_header()
{
    write_pair(dxf_file_, 0, "SECTION");
    write_pair(dxf_file_, 2, "HEADER");
    // The box starts inside out, minimum above maximum, so that real coordinates can replace both
    // corners. With no entities these start values are what the file shows. They are set anew on
    // each call, so an earlier run leaves no trace.
    min_extent = make_point3D(1.0e10, 1.0e10, 1.0e10);
    max_extent = make_point3D(-1.0e10, -1.0e10, -1.0e10);
    for (const Layer_to_write& layer : layers_)
        for (const Entity_List* list : layer.lists)
            list->max_min_extents(max_extent, min_extent);
    write_extent("$EXTMIN", min_extent);
    write_extent("$EXTMAX", max_extent);
    write_pair(dxf_file_, 0, "ENDSEC");
}

void DXF_Writer::write_extent(std::string_view variable, const Point3D& p)
{
    write_pair(dxf_file_, 9, variable);
    write_pair(dxf_file_, 10, extent_text(p.x));
    write_pair(dxf_file_, 20, extent_text(p.y));
    write_pair(dxf_file_, 30, extent_text(p.z));
}

// The linetypes are written ahead of the layers that refer to them by name.
void DXF_Writer::write_tables()
{
    write_pair(dxf_file_, 0, "SECTION");
    write_pair(dxf_file_, 2, "TABLES");
    write_vport_table();
    write_ltype_table();
    write_layer_table();
    write_style_table();
    write_pair(dxf_file_, 0, "ENDSEC");
}

void DXF_Writer::write_vport_table()
{
    write_pair(dxf_file_, 0, "TABLE");
    write_pair(dxf_file_, 2, "VPORT");
    write_pair(dxf_file_, 0, "VPORT");
    write_pair(dxf_file_, 2, "*ACTIVE");
    // The view points into a temporary string that lives until the end of this statement.
    write_pair(dxf_file_, 41, std::string_view(aspect_ratio_text(aspect_ratio)));
    write_pair(dxf_file_, 0, "ENDTAB");
}

void DXF_Writer::write_layer_table()
{
    write_pair(dxf_file_, 0, "TABLE");
    write_pair(dxf_file_, 2, "LAYER");
    for (const Layer_to_write& layer : layers_) {
        write_pair(dxf_file_, 0, "LAYER");
        write_pair(dxf_file_, 2, layer.name);
        if (layer.frozen)
            write_pair(dxf_file_, 70, 1);
        write_pair(dxf_file_, 62, static_cast<int>(layer.colour));
        // Zero is a real colour, black, so only negative values mean that there is none.
        if (layer.true_colour >= 0)
            write_pair(dxf_file_, 420, static_cast<int>(layer.true_colour));
        // A missing style and an empty linetype both mean solid, and then the layer gets no group
        // 6.
        if (layer.line_style != nullptr && !layer.line_style->linetype.empty())
            write_pair(dxf_file_, 6, std::string_view(layer.line_style->linetype));
    }
    write_pair(dxf_file_, 0, "ENDTAB");
}

namespace {

// Stands in for a layer without a style, so the comparisons below need no null case. It lives as
// long as the program, which lets style_of return a reference.
const Line_style solid_layer_style;

const Line_style& style_of(const Layer_to_write& layer)
{
    return layer.line_style != nullptr ? *layer.line_style : solid_layer_style;
}

// The name an entity's group 6 gives, when its linetype is not its layer's.
std::string_view linetype_to_name(const Line_style& style, const Line_style& layer_style)
{
    // An empty result means that the entity needs no group 6. A solid entity on a dashed layer
    // must say CONTINUOUS, since without the group it would take over the layer's dashes. The view
    // returned may point into style, which must stay alive while it is used.
    if (same_linetype_name(style.linetype, layer_style.linetype))
        return {};
    return style.linetype.empty() ? std::string_view("CONTINUOUS") : std::string_view(style.linetype);
}

// Calls use(style) for each entity of the list whose linetype the file must
// name, with the entity's index.
template <class Use>
void for_each_own_linetype(const Entity_List& list, const Line_style& layer_style, Use use)
{
    // A list without overrides has no entity with a linetype of its own to report.
    const Line_style_overrides* overrides = list.line_styles();
    if (overrides == nullptr)
        return;
    for (const auto& entry : overrides->entries()) {
        const Line_style& style = overrides->styles()[entry.style];
        if (!linetype_to_name(style, layer_style).empty())
            use(entry.index, style);
    }
}

// Solid has no name of its own to store, so it is noted in the flag instead. For the others a
// pointer is kept, not a copy, so the styles must stay in place until the table is written.
void add_linetype(std::vector<const Line_style*>& named, bool& continuous_named, const Line_style& style)
{
    if (style.linetype.empty()) {
        continuous_named = true;
        return;
    }
    for (const Line_style* each : named)
        if (same_linetype_name(each->linetype, style.linetype))
            return;
    named.push_back(&style);
}

} // namespace

void DXF_Writer::write_ltype_table()
{
    // The first pattern met under each name, as it draws at scale 1: an
    // entity's own scale is no group of this file's version.
    std::vector<const Line_style*> named;
    bool continuous_named = false;
    for (const Layer_to_write& layer : layers_) {
        // A solid layer is skipped because the layer table writes no linetype for it. CONTINUOUS
        // enters the table through entities that return to solid on a layer with another linetype.
        if (!style_of(layer).linetype.empty())
            add_linetype(named, continuous_named, style_of(layer));
        for (const Entity_List* list : layer.lists)
            for_each_own_linetype(*list, style_of(layer), [&](std::uint32_t, const Line_style& style) {
                add_linetype(named, continuous_named, style);
            });
    }
    if (named.empty() && !continuous_named)
        return;
    write_pair(dxf_file_, 0, "TABLE");
    write_pair(dxf_file_, 2, "LTYPE");
    const auto write_entry = [this](std::string_view name, const std::vector<double>& dashes) {
        write_pair(dxf_file_, 0, "LTYPE");
        write_pair(dxf_file_, 2, name);
        write_pair(dxf_file_, 70, 0);
        write_pair(dxf_file_, 3, "");
        write_pair(dxf_file_, 72, 65);
        write_pair(dxf_file_, 73, static_cast<int>(dashes.size()));
        // The pattern length adds up dashes and gaps before the gaps get their minus sign: lengths
        // 5 and 2.5 give 7.5 in group 40, then 5 and -2.5 in group 49. Group 73 must equal the
        // number of 49 groups that follow.
        double total = 0;
        for (const double length : dashes)
            total += length;
        write_pair(dxf_file_, 40, total);
        // Dashes (and dots, 0) positive, gaps negative.
        for (std::size_t i = 0; i < dashes.size(); ++i)
            write_pair(dxf_file_, 49, i % 2 == 0 ? dashes[i] : -dashes[i]);
    };
    // With no dashes the entry has count 0, length 0 and no group 49.
    if (continuous_named)
        write_entry("CONTINUOUS", {});
    for (const Line_style* style : named)
        write_entry(style->linetype, style->dashes);
    write_pair(dxf_file_, 0, "ENDTAB");
}

namespace {

// Style name and font of every placed text whose style is not the plain
// one, the first font a name meets.
void collect_style(const Text_& text, std::vector<std::pair<std::string, std::string>>& styles)
{
    if (!text.placement || is_plain_style(*text.placement))
        return;
    // The search keeps the names in the order they are first met, which is also their order in the
    // table.
    for (const auto& style : styles)
        if (style.first == text.placement->style)
            return;
    styles.emplace_back(text.placement->style, text.placement->font);
}

} // namespace

void DXF_Writer::write_style_table()
{
    std::vector<std::pair<std::string, std::string>> styles;
    for (const Layer_to_write& layer : layers_)
        for (const Entity_List* list : layer.lists)
            for (const auto& entity : list->entities()) {
                // Attributes belong to their insert and are reached through it. Only the first
                // num_attribs slots are read.
                if (const auto* text = dynamic_cast<const Text_*>(entity.get()))
                    collect_style(*text, styles);
                else if (const auto* insert = dynamic_cast<const Insert_*>(entity.get()))
                    for (int i = 0; i < insert->num_attribs; ++i)
                        collect_style(*insert->attribs[static_cast<std::size_t>(i)], styles);
            }
    if (styles.empty())
        return;
    write_pair(dxf_file_, 0, "TABLE");
    write_pair(dxf_file_, 2, "STYLE");
    for (const auto& [name, font] : styles) {
        write_pair(dxf_file_, 0, "STYLE");
        write_pair(dxf_file_, 2, std::string_view(name));
        write_pair(dxf_file_, 70, 0);
        // In DXF a style height of zero means that the height is not fixed by the style.
        write_pair(dxf_file_, 40, 0.0);
        write_pair(dxf_file_, 41, 1.0);
        write_pair(dxf_file_, 50, 0.0);
        write_pair(dxf_file_, 71, 0);
        write_pair(dxf_file_, 3, std::string_view(font));
    }
    write_pair(dxf_file_, 0, "ENDTAB");
}

void DXF_Writer::write_entities()
{
    write_pair(dxf_file_, 0, "SECTION");
    write_pair(dxf_file_, 2, "ENTITIES");
    for (const Layer_to_write& layer : layers_)
        for (const Entity_List* list : layer.lists) {
            // The entities whose linetype the file names, in list order.
            std::vector<std::pair<std::uint32_t, std::string_view>> named;
            // The names are views into the list's styles, so the list must not change until its
            // entities are written.
            for_each_own_linetype(*list, style_of(layer), [&](std::uint32_t index, const Line_style& style) {
                named.emplace_back(index, linetype_to_name(style, style_of(layer)));
            });
            std::size_t next = 0;
            const auto& entities = list->entities();
            for (std::size_t k = 0; k < entities.size(); ++k) {
                // named is walked in step with the entities, which needs ascending indexes: an
                // entry out of order would never match and would hold back those behind it. With
                // entries for 2 and 5, entities 0 and 1 pass without a name and entity 2 takes the
                // first.
                if (next < named.size() && named[next].first == k)
                    set_linetype_of_next_entity(named[next++].second);
                entities[k]->write_to_DXF(dxf_file_, layer.name);
                // The name is set outside the entity, so it is cleared after each one; otherwise
                // the next entity could take it over.
                set_linetype_of_next_entity({});
            }
        }
    write_pair(dxf_file_, 0, "ENDSEC");
}
