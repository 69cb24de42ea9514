#include "dxf_write/dxf_writer.h"

#include "database/entity_list.h"
#include "dxf_write/general_number.h"
#include "dxf_write/saved_number.h"
#include "entities/entity.h"
#include "entities/insert.h"
#include "entities/text.h"

#include <charconv>
#include <string>
#include <utility>

namespace {

// Fixed notation with six decimals, right-aligned in ten characters: 1.0 gives
// "  1.000000". to_chars ignores the locale, so the separator is always a point.
std::string aspect_ratio_text(double value)
{
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    std::string text(digits, result.ptr);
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

DXF_Writer::DXF_Writer(Text_output& dxf_file, std::vector<Layer_to_write> layers)
    : dxf_file_(dxf_file), layers_(std::move(layers))
{
}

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

void DXF_Writer::write_tables()
{
    write_pair(dxf_file_, 0, "SECTION");
    write_pair(dxf_file_, 2, "TABLES");
    write_vport_table();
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
        if (layer.true_colour >= 0)
            write_pair(dxf_file_, 420, static_cast<int>(layer.true_colour));
    }
    write_pair(dxf_file_, 0, "ENDTAB");
}

namespace {

// Style name and font of every placed text whose style is not the plain
// one, the first font a name meets.
void collect_style(const Text_& text, std::vector<std::pair<std::string, std::string>>& styles)
{
    if (!text.placement || is_plain_style(*text.placement))
        return;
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
        for (const Entity_List* list : layer.lists)
            for (const auto& entity : list->entities())
                entity->write_to_DXF(dxf_file_, layer.name);
    write_pair(dxf_file_, 0, "ENDSEC");
}
