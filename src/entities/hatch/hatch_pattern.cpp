/*
 * Cuts a family of parallel lines down to the pieces that lie inside a set of closed rings and a
 * rectangular window. pattern_segments measures rings and window across the lines' unit normal to
 * find which line numbers can matter, intersects those lines with the ring edges, pairs the sorted
 * crossings by the odd-even rule and hands the clipped spans to append_dashes. One work count runs
 * through both functions, so edge tests and dash steps draw on a single allowance. family_spacing
 * and lines_across use the same normal to tell how dense a family is.
 */
#include "entities/hatch/hatch_pattern.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Edge tests and dash steps one call may take, besides its pieces: a large
// boundary crossed by many lines stops here rather than taking minutes.
constexpr std::size_t max_work = 20'000'000;

double dot(const Point3D& a, const Point3D& b)
{
    return a.x * b.x + a.y * b.y;
}

Point3D along_line(const Point3D& origin, const Point3D& along, double t)
{
    return make_point3D(origin.x + along.x * t, origin.y + along.y * t, 0);
}

// The unit normal of the family's lines, or (0, 0) when they have none.
Point3D unit_normal(const Hatch_line_family& family)
{
    const double length = std::hypot(family.along.x, family.along.y);
    // Written as a negation so that NaN fails too; the zero normal then makes the spacing 0, which
    // the callers take as no family.
    if (!(length > 0) || !std::isfinite(length))
        return {};
    return make_point3D(-family.along.y / length, family.along.x / length, 0);
}

// The parameter range along the line (origin + t * along) that lies in the
// window; empty (low > high) when none.
void window_range(const Plane_box& window, const Point3D& origin, const Point3D& along, double& low,
                  double& high)
{
    // Starts unbounded and is narrowed by one axis at a time. For a window 0..10 by 0..5, origin
    // (-2, 1) and along (2, 0), x gives 1..6 and y leaves that alone.
    low = -std::numeric_limits<double>::infinity();
    high = std::numeric_limits<double>::infinity();
    const double starts[2] = {origin.x, origin.y};
    const double steps[2] = {along.x, along.y};
    const double lows[2] = {window.left, window.bottom};
    const double highs[2] = {window.right, window.top};
    for (int axis = 0; axis < 2; ++axis) {
        if (steps[axis] == 0) {
            if (starts[axis] < lows[axis] || starts[axis] > highs[axis]) {
                // An empty range stays empty: the other axis can raise low and lower high, not the
                // reverse.
                low = 1;
                high = 0;
            }
            continue;
        }
        double a = (lows[axis] - starts[axis]) / steps[axis];
        double b = (highs[axis] - starts[axis]) / steps[axis];
        if (a > b)
            std::swap(a, b);
        low = std::max(low, a);
        high = std::min(high, b);
    }
}

// Splits [t0, t1] of one line into its dashes and dots; false when the work
// allowance runs out.
bool append_dashes(const Hatch_line_family& family, const Point3D& origin, double t0, double t1,
                   std::size_t max_segments, std::size_t& work, std::vector<Pattern_segment>& out)
{
    double period = 0;
    for (const double dash : family.dashes)
        period += std::fabs(dash);
    // Dots alone have period 0 and would never advance the position, so such a line is drawn
    // continuous, as is one without dashes.
    if (family.dashes.empty() || !(period > 0) || !std::isfinite(period)) {
        out.push_back({along_line(origin, family.along, t0), along_line(origin, family.along, t1)});
        return out.size() < max_segments;
    }
    // Backs up to the start of a period so dashes keep their phase from the line's origin, not
    // from the boundary. With dashes {3, -1} and t from 5 to 10, it starts at 4 and gives 5..7 and
    // 8..10.
    double position = std::floor(t0 / period) * period;
    while (position <= t1) {
        for (const double dash : family.dashes) {
            if (++work > max_work || out.size() >= max_segments)
                return false;
            const double end = position + std::fabs(dash);
            // A dash is clipped to the span and dropped when it merely touches an end; a dot
            // exactly on an end is kept.
            if (dash > 0 && end > t0 && position < t1)
                out.push_back({along_line(origin, family.along, std::max(position, t0)),
                               along_line(origin, family.along, std::min(end, t1))});
            else if (dash == 0 && position >= t0 && position <= t1)
                out.push_back(
                    {along_line(origin, family.along, position), along_line(origin, family.along, position)});
            position = end;
        }
    }
    return true;
}

} // namespace

// Projects the offset on the normal, so a shift along the lines does not count: along (1, 0) with
// offset (5, 2) gives 2.
double family_spacing(const Hatch_line_family& family)
{
    const Point3D normal = unit_normal(family);
    const double spacing = std::fabs(dot(family.offset, normal));
    return std::isfinite(spacing) ? spacing : 0;
}

double lines_across(const std::vector<std::vector<Point3D>>& rings, const Hatch_line_family& family)
{
    const double spacing = family_spacing(family);
    if (!(spacing > 0))
        return 0;
    const Point3D normal = unit_normal(family);
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const auto& ring : rings)
        for (const Point3D& p : ring) {
            low = std::min(low, dot(p, normal));
            high = std::max(high, dot(p, normal));
        }
    return high >= low ? (high - low) / spacing : 0;
}

bool pattern_segments(const std::vector<std::vector<Point3D>>& rings, const Hatch_line_family& family,
                      const Plane_box& window, std::size_t max_segments, std::vector<Pattern_segment>& out)
{
    // The spacing as family_spacing gives it, from one normal.
    const Point3D normal = unit_normal(family);
    const double spacing_across = std::fabs(dot(family.offset, normal));
    const double spacing = std::isfinite(spacing_across) ? spacing_across : 0;
    if (!(spacing > 0))
        return true;
    // Line k lies at height base.n + k * offset.n across the normal.
    const double step = dot(family.offset, normal);
    const double base_height = dot(family.base, normal);
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const auto& ring : rings)
        for (const Point3D& p : ring) {
            low = std::min(low, dot(p, normal));
            high = std::max(high, dot(p, normal));
        }
    double window_low = std::numeric_limits<double>::infinity();
    double window_high = -window_low;
    // With slanted lines any corner may be the extreme one, so the four are measured.
    for (const Point3D& corner :
         {make_point3D(window.left, window.bottom, 0), make_point3D(window.right, window.bottom, 0),
          make_point3D(window.left, window.top, 0), make_point3D(window.right, window.top, 0)}) {
        window_low = std::min(window_low, dot(corner, normal));
        window_high = std::max(window_high, dot(corner, normal));
    }
    low = std::max(low, window_low);
    high = std::min(high, window_high);
    if (!(high >= low))
        return true;
    // step keeps its sign, so the order may flip. With step -2, base height 0 and heights 1..7 the
    // quotients are -0.5 and -3.5, giving lines -3 to -1.
    double first = (low - base_height) / step;
    double last = (high - base_height) / step;
    if (first > last)
        std::swap(first, last);
    first = std::ceil(first);
    last = std::floor(last);
    if (!std::isfinite(first) || !std::isfinite(last))
        return false;
    const double along_length2 = dot(family.along, family.along);
    std::size_t edges = 0;
    for (const auto& ring : rings)
        edges += ring.size();
    std::size_t work = 0;
    // Kept from call to call (one per thread): a paint makes a call for
    // every family of every hatch.
    thread_local std::vector<double> crossings;
    thread_local std::vector<double> sides;
    for (double k = first; k <= last; ++k) {
        if (work > max_work)
            return false;
        const Point3D origin =
            make_point3D(family.base.x + k * family.offset.x, family.base.y + k * family.offset.y, 0);
        crossings.clear();
        for (const auto& ring : rings) {
            const std::size_t n = ring.size();
            // Each vertex's side of the line, once for the two edges it ends.
            sides.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                sides[i] = (ring[i].x - origin.x) * normal.x + (ring[i].y - origin.y) * normal.y;
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t j = i + 1 == n ? 0 : i + 1;
                const double sa = sides[i];
                const double sb = sides[j];
                // Half-open: a vertex on the line counts on the positive side.
                if ((sa >= 0) == (sb >= 0))
                    continue;
                const Point3D& a = ring[i];
                const Point3D& b = ring[j];
                // The ends lie on different sides, so the divisor is not zero; sides 3 and -1 put
                // the crossing at 0.75 of the edge.
                const double share = sa / (sa - sb);
                const Point3D at = make_point3D(a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share, 0);
                // Dividing by the squared length gives t in multiples of along, the unit the dash
                // lengths use.
                crossings.push_back(
                    ((at.x - origin.x) * family.along.x + (at.y - origin.y) * family.along.y) /
                    along_length2);
            }
        }
        work += edges + 1;
        // Crossings of the different rings are mixed before pairing, which is what makes holes: 0
        // and 10 from an outer ring with 4 and 6 from an inner one leave 0..4 and 6..10.
        std::sort(crossings.begin(), crossings.end());
        double in_low = 0;
        double in_high = 0;
        window_range(window, origin, family.along, in_low, in_high);
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const double t0 = std::max(crossings[i], in_low);
            const double t1 = std::min(crossings[i + 1], in_high);
            // Drops spans outside the window, including those met by an empty range from
            // window_range.
            if (t1 <= t0)
                continue;
            if (!append_dashes(family, origin, t0, t1, max_segments, work, out))
                return false;
        }
    }
    return true;
}
