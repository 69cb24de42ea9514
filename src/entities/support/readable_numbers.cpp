/*
 * Tests an entity's coordinates and sizes for NaN without changing anything. numbers_read_back
 * makes one virtual call, and the keeps_only_numbers of the entity's class tests its fields,
 * directly or through the helpers for texts, polylines and hatches. The first NaN found ends the
 * check with false.
 */
#include "entities/support/readable_numbers.h"

#include "entities/hatch/hatch.h"
#include "entities/insert.h"
#include "entities/later/wide_polyline.h"
#include "entities/later/xline.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"

#include <cmath>

namespace {

bool is_number(const Point3D& p)
{
    // Only NaN fails here: a point at (infinity, 0, 0) passes, while a single NaN coordinate
    // rejects it.
    return !std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z);
}

bool text_read_back(const Text_& text)
{
    if (!is_number(text.p1) || std::isnan(text.height))
        return false;
    const Text_placement* placement = text.placement.get();
    // A text without a placement has nothing more to test. The null test must stay first, since
    // the rest reads through the pointer.
    return placement == nullptr ||
           (is_number(placement->origin) && is_number(placement->along) && is_number(placement->up) &&
            is_number(placement->alignment_point) && !std::isnan(placement->advance) &&
            !std::isnan(placement->width_factor) && !std::isnan(placement->oblique_degrees));
}

bool polyline_read_back(const Polyline_& polyline)
{
    // Cast once, before the loop; the pointer stays null for a polyline that is not a
    // Wide_polyline_, and the width tests are then skipped. With no vertices the result is true.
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
    return entity.keeps_only_numbers();
}

// One check per class, called for every entity filed: a virtual call, not a
// chain of casts.

bool Point_::keeps_only_numbers() const
{
    return is_number(p1);
}

bool Line_::keeps_only_numbers() const
{
    return is_number(p1) && is_number(p2);
}

bool Circle_::keeps_only_numbers() const
{
    return is_number(p1) && !std::isnan(radius);
}

bool Arc_::keeps_only_numbers() const
{
    return is_number(p1) && !std::isnan(radius) && !std::isnan(angle1) && !std::isnan(angle2);
}

bool Text_::keeps_only_numbers() const
{
    return text_read_back(*this);
}

bool Insert_::keeps_only_numbers() const
{
    // An empty attribute slot is skipped, not counted as a failure.
    for (const auto& attribute : attribs)
        if (attribute && !text_read_back(*attribute))
            return false;
    return is_number(p1);
}

bool Polyline_::keeps_only_numbers() const
{
    return polyline_read_back(*this);
}

bool Hatch_::keeps_only_numbers() const
{
    return hatch_read_back(*this);
}

bool Xline_::keeps_only_numbers() const
{
    return is_number(base) && is_number(direction);
}
