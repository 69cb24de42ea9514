/*
 * Cuts rings to a box by passing them through its four sides in turn, one side's output being the
 * next one's input. Points stay in doubles between the sides and are rounded once at the end. A
 * ring already inside is copied untouched, and one left with fewer than three points is dropped
 * without an entry in sizes.
 */
#include "platform/ring_clip.h"

#include <algorithm>
#include <cmath>

namespace {

struct Real_point {
    double x;
    double y;
};

// One side of the box: which points it keeps and where an edge crosses it.
struct Box_side {
    int axis;     // 0: x, 1: y
    double limit; // the coordinate of the side
    bool keep_below;

    bool keeps(const Real_point& p) const
    {
        const double v = axis == 0 ? p.x : p.y;
        return keep_below ? v <= limit : v >= limit;
    }
    Real_point crossing(const Real_point& a, const Real_point& b) const
    {
        const double va = axis == 0 ? a.x : a.y;
        const double vb = axis == 0 ? b.x : b.y;
        // One end is kept and the other is not, so va and vb differ and the division holds. From x
        // = 4 to x = 16 with limit 10, t is 0.5.
        const double t = (limit - va) / (vb - va);
        const Real_point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        // The cut coordinate is set to limit itself, so a rounding error in t cannot leave the
        // point off the side.
        return axis == 0 ? Real_point{limit, p.y} : Real_point{p.x, limit};
    }
};

// One step of the polygon cut (each side in turn).
void cut_by_side(const std::vector<Real_point>& in, const Box_side& side, std::vector<Real_point>& out)
{
    out.clear();
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Real_point& current = in[i];
        const Real_point& previous = in[(i + n - 1) % n];
        const bool current_in = side.keeps(current);
        // The crossing goes in before the point itself to keep the ring's order. For the first
        // point the previous one is the last, which closes the ring.
        if (current_in != side.keeps(previous))
            out.push_back(side.crossing(previous, current));
        if (current_in)
            out.push_back(current);
    }
}

Screen_point rounded(const Real_point& p)
{
    return {static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y))};
}

} // namespace

void clip_rings(const Screen_point* points, const int* ring_sizes, int ring_count, const Pixel_area& box,
                Clipped_rings& out)
{
    out.points.clear();
    out.sizes.clear();
    const Box_side sides[4] = {{0, static_cast<double>(box.left), false},
                               {0, static_cast<double>(box.right), true},
                               {1, static_cast<double>(box.top), false},
                               {1, static_cast<double>(box.bottom), true}};
    std::vector<Real_point> ring;
    std::vector<Real_point> cut;
    // A skipped ring still moves points on by its size; a negative size moves it by nothing.
    for (int r = 0; r < ring_count; points += std::max(ring_sizes[r], 0), ++r) {
        const int size = ring_sizes[r];
        if (size < 3)
            continue;
        const bool inside = std::all_of(points, points + size, [&](const Screen_point& p) {
            return p.X >= box.left && p.X <= box.right && p.Y >= box.top && p.Y <= box.bottom;
        });
        if (inside) {
            out.points.insert(out.points.end(), points, points + size);
            out.sizes.push_back(size);
            continue;
        }
        ring.clear();
        for (int i = 0; i < size; ++i)
            ring.push_back({static_cast<double>(points[i].X), static_cast<double>(points[i].Y)});
        for (const Box_side& side : sides) {
            cut_by_side(ring, side, cut);
            ring.swap(cut);
            if (ring.empty())
                break;
        }
        if (ring.size() < 3)
            continue;
        for (const Real_point& p : ring)
            out.points.push_back(rounded(p));
        out.sizes.push_back(static_cast<int>(ring.size()));
    }
}
