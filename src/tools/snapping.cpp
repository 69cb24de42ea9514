/*
 * Finds the point a click should snap to by offering candidate points, one at a time, to a small
 * search object that remembers the best. Caller-supplied points go first, then those of each
 * nearby entity. Because the search settles distance and ties itself, the code that makes
 * candidates needs no tolerance check of its own.
 */
#include "tools/snapping.h"

#include "database/entity_list.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "geometry/bulge_arc.h"
#include "tools/nearby_entities.h"

#include <cmath>

namespace {

// The best candidate so far; earlier kinds in the enum win ties.
class Snap_search {
public:
    // The best distance starts at the tolerance, so nothing farther away is ever accepted.
    Snap_search(const Point3D& p, double tolerance) : p_(p), best_distance_(tolerance) {}

    void offer(Snap_kind kind, const Point3D& candidate)
    {
        const double distance = distance_2D(p_, candidate);
        // An infinite or NaN coordinate would upset the comparisons below, so such a candidate is
        // dropped.
        if (!std::isfinite(distance))
            return;
        const bool nearer = distance < best_distance_;
        // While nothing is found, a candidate exactly at the tolerance still counts. Later a tie
        // goes only to a kind earlier in the enum; between equal kinds the first one offered
        // stays, so reordering Snap_kind changes what wins.
        const bool as_near_and_stronger =
            distance == best_distance_ && (best_.kind == Snap_kind::none || kind < best_.kind);
        if (nearer || as_near_and_stronger) {
            best_distance_ = distance;
            best_ = {kind, candidate};
        }
    }

    Snap result() const { return best_.kind == Snap_kind::none ? Snap{Snap_kind::none, p_} : best_; }

private:
    Point3D p_;
    double best_distance_;
    Snap best_;
};

Point3D midpoint(const Point3D& a, const Point3D& b)
{
    return make_point3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

void offer_polyline(Snap_search& search, const Polyline_& polyline)
{
    const int n = polyline.numvertices();
    // An open polyline has no segment from its last vertex to the first. With no vertices the loop
    // does not run, which keeps the modulo by n from dividing by zero.
    const int segments = polyline.closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const Point3D from = polyline.vertex(i);
        const Point3D to = polyline.vertex((i + 1) % n);
        const auto arc = bulge_arc(from, to, polyline.bulge(i));
        search.offer(Snap_kind::midpoint, arc ? arc->point_at(0.5) : midpoint(from, to));
    }
}

// The ends are worked out from the angles because the vertex search gives only the centre for
// circles.
void offer_arc_ends(Snap_search& search, const Arc_& arc)
{
    for (double angle : {arc.angle1, arc.angle2})
        search.offer(Snap_kind::vertex, make_point3D(arc.p1.x + arc.radius * std::cos(angle),
                                                     arc.p1.y + arc.radius * std::sin(angle), arc.p1.z));
}

} // namespace

Snap find_snap(const std::vector<Entity_List*>& lists, const Point3D& p, double tolerance,
               std::span<const Point3D> extra_vertices, const Pointer_window* window)
{
    Snap_search search(p, tolerance);
    for (const Point3D& vertex : extra_vertices)
        search.offer(Snap_kind::vertex, vertex);
    for (const Entity_List* list : lists) {
        visit_entities_near(*list, window, [&](const DXF_Entity& entity, std::size_t) {
            // Each entity's nearest vertex, as tracking finds it; a
            // circle's one vertex is its centre.
            if (entity.closest_vertex_square_distance_2D(p) <= tolerance * tolerance) {
                Point3D vertex{};
                entity.closest_vertex(p, vertex);
                // An arc passes this cast too, so its centre is not reported as a vertex, which
                // would win ties it should not.
                search.offer(dynamic_cast<const Circle_*>(&entity) ? Snap_kind::centre : Snap_kind::vertex,
                             vertex);
            }
            if (const auto* line = dynamic_cast<const Line_*>(&entity)) {
                search.offer(Snap_kind::midpoint, midpoint(line->p1, line->p2));
            } else if (const auto* circle = dynamic_cast<const Circle_*>(&entity)) {
                // The centre may have been offered just above; the same point and kind again
                // leaves the result unchanged.
                search.offer(Snap_kind::centre, circle->p1);
                if (const auto* arc = dynamic_cast<const Arc_*>(circle))
                    offer_arc_ends(search, *arc);
            } else if (const auto* polyline = dynamic_cast<const Polyline_*>(&entity)) {
                offer_polyline(search, *polyline);
            }
        });
    }
    return search.result();
}
