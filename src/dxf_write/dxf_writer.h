#pragma once

#include "geometry/point3d.h"
#include "platform/text_output.h"

#include <cstdint>
#include <string_view>
#include <vector>

class Entity_List;
struct Line_style;

// One layer as the writer sees it: its name, its colour and the lists to write
// under it, in order. Neither the name nor the lists are owned.
struct Layer_to_write {
    std::string_view name;
    std::int32_t colour = 0;
    std::vector<const Entity_List*> lists;
    // Written as group 70 bit 1 when set; nothing is written otherwise.
    bool frozen = false;
    // The layer's true colour (0x00RRGGBB), written as group 420 after the
    // colour number; nothing is written when negative.
    std::int32_t true_colour = -1;
    // The layer's linetype, written (6) when it is not solid; not owned.
    const Line_style* line_style = nullptr;
};

// Writes layers with their entity lists as a minimal ASCII DXF file: HEADER
// with the extents, TABLES with one VPORT entry, the LTYPE table of the
// linetypes named, the LAYER table and the STYLE table of placed texts,
// ENTITIES,
// EOF. Every line ends in CR LF. The first failed write raises Io_error from
// the output and writing stops there.
class DXF_Writer {
public:
    DXF_Writer(Text_output& dxf_file, std::vector<Layer_to_write> layers);

    void write_file();
    void write_header();
    void write_tables();
    void write_vport_table();
    // The linetypes the layers and entities name (the extended reading's);
    // no table when none does.
    void write_ltype_table();
    void write_layer_table();
    // The styles the placed texts name (the extended reading's texts); no
    // table when no text carries a placement.
    void write_style_table();
    void write_entities();

    // Worked out by write_header over every entity written.
    Point3D min_extent{};
    Point3D max_extent{};
    // Written into the VPORT entry; nothing changes it.
    double aspect_ratio = 1.0;

private:
    void write_extent(std::string_view variable, const Point3D& p);

    Text_output& dxf_file_;
    std::vector<Layer_to_write> layers_;
};
