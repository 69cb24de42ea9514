/*
 * Builds the name and value rows that describe one entity: type, layer, colour and linetype first,
 * then rows that depend on the entity's class, then length and area where the geometry helpers
 * give them. Rows gathers them in order of adding and formats the numbers, so the unit and the
 * decimal separator are applied in one place. The class is found by a chain of dynamic_cast tests
 * in which the first match wins; an entity that matches none simply gets no rows of its own.
 */
#include "tools/entity_properties.h"

#include "database/dxf_layer.h"
#include "database/entity_list.h"
#include "entities/hatch/hatch.h"
#include "entities/insert.h"
#include "entities/later/xline.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "geometry/display_text.h"
#include "tools/shape_geometry.h"
#include "tools/text_search.h"
#include "view/coordinate_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace {

// Holds only views of the unit and the separator, so the strings behind them must outlive it.
// entity_properties keeps it within one call, during which its arguments stay valid.
class Rows {
public:
    Rows(std::string_view unit, std::string_view separator) : unit_(unit), separator_(separator) {}

    void add(std::string name, std::string value) { rows_.push_back({std::move(name), std::move(value)}); }
    std::string number(double value) const { return coordinate_text(value, separator_); }
    std::string length(double value) const
    {
        return unit_.empty() ? number(value) : number(value) + " " + std::string(unit_);
    }
    std::string area(double value) const
    {
        return unit_.empty() ? number(value) : number(value) + " square " + std::string(unit_);
    }
    std::string point(const Point3D& p) const
    {
        return "(" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + ")";
    }
    std::string degrees(double radians) const
    {
        // fmod keeps the sign of its input, so a negative angle is lifted by one turn: -pi/2 gives
        // -90 and then 270, while 5*pi/2 gives 450 and is cut to 90.
        double angle = std::fmod(radians * 180 / std::numbers::pi, 360.0);
        if (angle < 0)
            angle += 360;
        return number(angle) + " degrees";
    }
    // Moves the rows out, so it has to be the last call on the object.
    std::vector<Property_row> take() { return std::move(rows_); }

private:
    std::string_view unit_;
    std::string_view separator_;
    std::vector<Property_row> rows_;
};

// The colour number as filed: an entity by layer or by block has taken its
// layer's number by then, so "as its layer" is all that can be told.
std::string colour_text(const DXF_Entity& entity, const DXF_Layer* layer)
{
    // Indexed by the colour number itself; the empty entry at 0 keeps 1 at "red".
    static const char* const names[] = {"", "red", "yellow", "green", "cyan", "blue", "magenta", "white"};
    std::string text = std::to_string(entity.colinx);
    if (entity.colinx >= 1 && entity.colinx <= 7)
        text += std::string(" (") + names[entity.colinx] + ")";
    // When the screen colour is not the one its number stands for, the RGB value replaces the
    // number and name. Red sits in the low byte, so 0x0000FF is written as #FF0000; the seven
    // characters and the closing zero just fill the buffer.
    if (entity.colour != screen_colour_of(entity.colinx)) {
        char rgb[8];
        std::snprintf(rgb, sizeof rgb, "#%02X%02X%02X", entity.colour & 0xFF, (entity.colour >> 8) & 0xFF,
                      (entity.colour >> 16) & 0xFF);
        text = std::string("true colour ") + rgb;
    }
    // DXF marks a layer that is off by a negative colour number, so the sign is dropped first: a
    // layer with -3 still matches an entity with 3.
    if (layer && entity.colinx == std::abs(layer->layer_colour))
        text += ", as its layer";
    return text;
}

// An override filed under the entity's index goes before the layer's linetype. An empty linetype
// name reads as CONTINUOUS, so an entity without an override on a layer with no named linetype
// gives "BYLAYER (CONTINUOUS)"; without a layer it is plain "BYLAYER".
std::string linetype_text(const Entity_List& list, std::size_t index, const DXF_Layer* layer)
{
    const auto named = [](const std::string& name) {
        return name.empty() ? std::string("CONTINUOUS") : name;
    };
    if (const Line_style_overrides* overrides = list.line_styles())
        if (const Line_style* own = overrides->find(static_cast<std::uint32_t>(index)))
            return display_text(named(own->linetype));
    return layer ? "BYLAYER (" + display_text(named(layer->line_style.linetype)) + ")" : "BYLAYER";
}

void add_text_rows(Rows& rows, const Text_& text)
{
    rows.add("Text", shown_text(text));
    rows.add("Height", rows.number(text.height));
    // The style is known only through the placement, so a text without one gets no such row.
    if (text.placement)
        rows.add("Style", display_text(text.placement->style));
}

void add_shape_rows(Rows& rows, const DXF_Entity& entity)
{
    if (const auto* insert = dynamic_cast<const Insert_*>(&entity)) {
        rows.add("Insertion point", rows.point(insert->p1));
        // An attribute slot may be null; it is passed over without a row.
        for (int i = 0; i < insert->num_attribs; ++i)
            if (const Attrib_* attrib = insert->attribs[static_cast<std::size_t>(i)].get())
                rows.add("Attribute " + display_text(attrib->tagstr), shown_text(*attrib));
    } else if (const auto* text = dynamic_cast<const Text_*>(&entity)) {
        // The placement's origin goes before p1, which serves only when there is no placement.
        rows.add("Insertion point", rows.point(text->placement ? text->placement->origin : text->p1));
        add_text_rows(rows, *text);
    } else if (const auto* line = dynamic_cast<const Line_*>(&entity)) {
        rows.add("Start", rows.point(line->p1));
        rows.add("End", rows.point(line->p2));
        // Measured in the x-y plane, z left out. atan2 gives -pi to pi and degrees() brings that
        // to a full turn: from (0, 0) to (0, -5) reads as 270 degrees.
        rows.add("Angle", rows.degrees(std::atan2(line->p2.y - line->p1.y, line->p2.x - line->p1.x)));
    } else if (const auto* circle = dynamic_cast<const Circle_*>(&entity)) {
        rows.add("Centre", rows.point(circle->p1));
        rows.add("Radius", rows.length(circle->radius));
        // Arcs come through the circle's branch, so they get centre and radius first and then
        // their two angles.
        if (const auto* arc = dynamic_cast<const Arc_*>(circle)) {
            rows.add("Start angle", rows.degrees(arc->angle1));
            rows.add("End angle", rows.degrees(arc->angle2));
        }
    } else if (const auto* point = dynamic_cast<const Point_*>(&entity)) {
        rows.add("Position", rows.point(point->p1));
    } else if (const auto* polyline = dynamic_cast<const Polyline_*>(&entity)) {
        rows.add("Vertices", std::to_string(polyline->numvertices()));
        rows.add("Closed", polyline->closed ? "yes" : "no");
        // The count above is the full one; only the list is cut. A polyline of 40 vertices gets
        // rows "Vertex 1" to "Vertex 12".
        const int shown = std::min(polyline->numvertices(), listed_vertices);
        for (int i = 0; i < shown; ++i)
            rows.add("Vertex " + std::to_string(i + 1), rows.point(polyline->vertex(i)));
    } else if (const auto* hatch = dynamic_cast<const Hatch_*>(&entity)) {
        rows.add("Fill", hatch->fill == Hatch_::Fill::solid ? std::string("solid")
                                                            : display_text(hatch->pattern_name));
        rows.add("Loops", std::to_string(hatch->loops.size()));
    } else if (const auto* xline = dynamic_cast<const Xline_*>(&entity)) {
        rows.add("Base point", rows.point(xline->base));
        rows.add("Direction", rows.point(xline->direction));
    }
}

} // namespace

// index must be this entity's own place in list, because the linetype override is looked up by the
// index and not by the entity.
std::vector<Property_row> entity_properties(const DXF_Entity& entity, const Entity_List& list,
                                            std::size_t index, std::string_view unit,
                                            std::string_view decimal_separator)
{
    Rows rows(unit, decimal_separator);
    const DXF_Layer* layer = list.parent_layer;
    rows.add("Type", entity.proper_name());
    rows.add("Layer", layer ? display_text(layer->name) : std::string());
    rows.add("Colour", colour_text(entity, layer));
    rows.add("Linetype", linetype_text(list, index, layer));
    add_shape_rows(rows, entity);
    // An empty result means the entity has no such measure and adds no row; a measure of zero
    // still gets one.
    if (const auto length = entity_length(entity))
        rows.add("Length", rows.length(*length));
    if (const auto area = entity_area(entity))
        rows.add("Area", rows.area(*area));
    return rows.take();
}
