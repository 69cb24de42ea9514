/*
 * Decides whether an entity's numbers are free of NaN. numbers_read_back finds the entity's type
 * through a chain of dynamic_casts, hands polylines, texts and hatches to a helper each, and tests
 * the simpler types in place. Infinite values pass, since the tests look for NaN alone. Nothing is
 * changed or kept between calls.
 */
#include "entities/readable_numbers.h"

#include "entities/hatch.h"
#include "entities/insert.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "entities/wide_polyline.h"
#include "entities/xline.h"

#include <cmath>

namespace {

bool is_number(const Point3D& p)
{
    return !std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z);
}

bool text_read_back(const Text_& text)
{
    if (!is_number(text.p1) || std::isnan(text.height))
        return false;
    const Text_placement* placement = text.placement.get();
    return placement == nullptr ||
           (is_number(placement->origin) && is_number(placement->along) && is_number(placement->up) &&
            is_number(placement->alignment_point) && !std::isnan(placement->advance) &&
            !std::isnan(placement->width_factor) && !std::isnan(placement->oblique_degrees));
}

bool polyline_read_back(const Polyline_& polyline)
{
    // Cast once ahead of the loop; null for a polyline that is no Wide_polyline_, which skips the
    // width tests. A polyline without bulges passes the bulge test because bulge() then gives 0.
    const auto* wide = dynamic_cast<const Wide_polyline_*>(&polyline);
    for (int i = 0; i < polyline.numvertices(); ++i) {
        if (!is_number(polyline.vertex(i)) || std::isnan(polyline.bulge(i)))
            return false;
        if (wide != nullptr && (std::isnan(wide->start_width(i)) || std::isnan(wide->end_width(i))))
            return false;
    }
    return true;
}

bool hatch_read_back(const Hatch_& hatch)
{
    for (const Hatch_::Loop& loop : hatch.loops)
        for (const Point3D& p : loop.points)
            if (!is_number(p))
                return false;
    // One NaN among a family's points or dash lengths fails the whole hatch, however good its
    // loops are.
    for (const Hatch_line_family& family : hatch.pattern) {
        if (!is_number(family.base) || !is_number(family.along) || !is_number(family.offset))
            return false;
        for (const double dash : family.dashes)
            if (std::isnan(dash))
                return false;
    }
    return true;
}

} // namespace

bool numbers_read_back(const DXF_Entity& entity)
{
    // Also matches classes derived from Polyline_, such as Face3D_, so they need no branch of
    // their own.
    if (const auto* polyline = dynamic_cast<const Polyline_*>(&entity))
        return polyline_read_back(*polyline);
    if (const auto* text = dynamic_cast<const Text_*>(&entity))
        return text_read_back(*text);
    if (const auto* insert = dynamic_cast<const Insert_*>(&entity)) {
        // A null attribute is skipped and does not fail the insert.
        for (const auto& attribute : insert->attribs)
            if (attribute && !text_read_back(*attribute))
                return false;
        return is_number(insert->p1);
    }
    // Tested ahead of Circle_, so that an object which is both has its angles checked too.
    if (const auto* arc = dynamic_cast<const Arc_*>(&entity))
        return is_number(arc->p1) && !std::isnan(arc->radius) && !std::isnan(arc->angle1) &&
               !std::isnan(arc->angle2);
    if (const auto* circle = dynamic_cast<const Circle_*>(&entity))
        return is_number(circle->p1) && !std::isnan(circle->radius);
    if (const auto* line = dynamic_cast<const Line_*>(&entity))
        return is_number(line->p1) && is_number(line->p2);
    if (const auto* point = dynamic_cast<const Point_*>(&entity))
        return is_number(point->p1);
    if (const auto* hatch = dynamic_cast<const Hatch_*>(&entity))
        return hatch_read_back(*hatch);
    if (const auto* xline = dynamic_cast<const Xline_*>(&entity))
        return is_number(xline->base) && is_number(xline->direction);
    // A type that no cast matches counts as readable, so a new entity type needs a branch above to
    // be tested.
    return true;
}
