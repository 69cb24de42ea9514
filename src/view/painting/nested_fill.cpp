/*
 * Gathers the outlines of closed polylines and circles from all the lists as screen points, then
 * fills them together. add_polyline and add_circle append to one shared Rings, and a figure too
 * small to matter adds nothing to it. Curves are replaced by short straight sides before the
 * canvas sees them.
 */
#include "view/painting/nested_fill.h"

#include "database/entity_list.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

namespace {

// A circle's ring has a point every this many pixels of its outline, at
// least a dozen and at most this many.
constexpr double pixels_per_circle_point = 4;
constexpr int most_circle_points = 720;
// Arcs of polylines stay within this part of the polyline's size.
constexpr double arc_tolerance_part = 1.0 / 1000;

// The rings lie end to end in points, and sizes tells how many points belong to each in turn. The
// sizes must add up to the number of points, so a ring's points and its size are added together.
struct Rings {
    std::vector<Screen_point> points;
    std::vector<int> sizes;
};

void add_polyline(Rings& rings, const Polyline_& polyline, coord_convert map_fn)
{
    const int n = polyline.numvertices();
    if (n < 3)
        return;
    const std::size_t before = rings.points.size();
    if (polyline.has_bulges()) {
        Point3D low = polyline.vertex(0);
        Point3D high = low;
        for (int i = 1; i < n; ++i) {
            min_bound(low, polyline.vertex(i));
            max_bound(high, polyline.vertex(i));
        }
        // The diagonal of the box around the vertices sets the tolerance in world units: a box of
        // 300 by 400 has a size of 500, so arcs may stray by 0.5.
        const double size = std::hypot(high.x - low.x, high.y - low.y);
        for (const Point3D& p : polyline.outline_points(size * arc_tolerance_part))
            rings.points.push_back(map_fn(p.x, p.y));
    } else {
        for (int i = 0; i < n; ++i) {
            const Point3D p = polyline.vertex(i);
            rings.points.push_back(map_fn(p.x, p.y));
        }
    }
    // Counted from what was added, as outline_points need not return one point per vertex.
    rings.sizes.push_back(static_cast<int>(rings.points.size() - before));
}

void add_circle(Rings& rings, const Circle_& circle, coord_convert map_fn)
{
    const Screen_point centre = map_fn(circle.p1.x, circle.p1.y);
    // Mapping a point on the rim gives the radius in pixels, whatever the scale of the view.
    const Screen_point edge = map_fn(circle.p1.x + circle.radius, circle.p1.y);
    const double pixels = std::hypot(edge.X - centre.X, edge.Y - centre.Y);
    // Written as a negated test so that a NaN is turned away too, along with circles of less than
    // a pixel in radius.
    if (!(pixels >= 1) || !std::isfinite(pixels))
        return;
    // A radius of 100 pixels gives 157 points; one of 5 gives 7, which is raised to 12.
    const int count = std::clamp(static_cast<int>(2 * std::numbers::pi * pixels / pixels_per_circle_point),
                                 12, most_circle_points);
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * i / count;
        rings.points.push_back(map_fn(circle.p1.x + circle.radius * std::cos(angle),
                                      circle.p1.y + circle.radius * std::sin(angle)));
    }
    rings.sizes.push_back(count);
}

} // namespace

void fill_nested_figures(Canvas& canvas, const std::vector<const Entity_List*>& lists, Screen_colour colour,
                         coord_convert map_fn)
{
    Rings rings;
    for (const Entity_List* list : lists) {
        for (const auto& entity : list->entities()) {
            // Exact classes: faces, bands, hatches, wipeouts and images fill
            // themselves or not at all, and an arc is no closed figure.
            const DXF_Entity& figure = *entity;
            // This is the class the object really has, so a class derived from Polyline_ or
            // Circle_ does not match, as it would with dynamic_cast.
            const std::type_info& type = typeid(figure);
            if (type == typeid(Polyline_)) {
                const auto& polyline = static_cast<const Polyline_&>(*entity);
                if (polyline.closed)
                    add_polyline(rings, polyline, map_fn);
            } else if (type == typeid(Circle_)) {
                add_circle(rings, static_cast<const Circle_&>(*entity), map_fn);
            }
        }
    }
    // One call passes every ring, so the canvas can treat a figure inside another as part of the
    // same fill.
    if (!rings.sizes.empty())
        canvas.fill_rings(rings.points.data(), rings.sizes.data(), static_cast<int>(rings.sizes.size()),
                          colour);
}
