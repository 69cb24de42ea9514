#include "geometry/bulge_arc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The largest distance of a chord's middle from the arc's circle.
double largest_chord_gap(const Bulge_arc& arc, const std::vector<Point3D>& points)
{
    double gap = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point3D middle =
            make_point3D((points[i].x + points[i + 1].x) / 2, (points[i].y + points[i + 1].y) / 2, 0);
        gap = std::max(gap, arc.radius - distance_2D(middle, arc.center));
    }
    return gap;
}

} // namespace

// An ordinary arc follows the caller's tolerance; a bulge near infinity, a
// near-full circle far larger than its chord, is cut within a part of its own
// radius instead of into the most steps there are (100,000 per segment, which
// a file of a few hundred bytes could ask for many times over).
TEST(Append_segment_points, ChordsFollowTheToleranceButNeverPastAPartOfTheRadius)
{
    struct Case {
        double bulge;
        double tolerance;
        std::size_t most_points;
    };
    const Point3D from{0, 0, 0};
    const Point3D to{10, 0, 0};
    for (const Case c : {Case{1, 0.01, 100}, Case{-0.2, 0.001, 100}, Case{4.4e22, 0.01, 720}}) {
        const auto arc = bulge_arc(from, to, c.bulge);
        ASSERT_TRUE(arc);
        std::vector<Point3D> points{from};
        append_segment_points(points, from, to, c.bulge, c.tolerance);
        EXPECT_GT(points.size(), 3u) << c.bulge;
        EXPECT_LE(points.size(), c.most_points) << c.bulge;
        EXPECT_LE(largest_chord_gap(*arc, points), std::max(c.tolerance, arc->radius * 1e-5)) << c.bulge;
        EXPECT_EQ(points.back().x, to.x);
        EXPECT_EQ(points.back().y, to.y);
    }
}
