/*
 * Builds polylines and four-cornered faces from short point lists and compares what they report,
 * write as DXF and draw with results worked out by hand. Most cases go through make_polyline; DXF
 * text is collected in a String_output, and drawing calls in a recording canvas. The constructor
 * may close a polyline and drop its last point, so the vertex count can be smaller than the number
 * of points passed in. Where a constructor must throw, the global entities_in_memory is read just
 * before and compared after, because other entities may be alive at the time.
 */
#include "entities/polyline.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "support/recording_canvas.h"
#include "support/string_output.h"
#include "test_views.h"

namespace {

using Calls = std::vector<std::string>;
using Points = std::vector<Point3D>;

const Points unit_square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

// The vertices are whatever the constructor keeps of the points: with closed_flag false, a last
// point equal to the first is dropped and the polyline becomes closed. Pass true to keep such a
// point.
Polyline_ make_polyline(const Points& points, bool closed_flag, std::int32_t col = 1)
{
    return Polyline_(static_cast<int>(points.size()), points.data(), col, closed_flag);
}

} // namespace

TEST(PolylineEntity, ClosesWhenTheLastPointRepeatsTheFirst)
{
    // closed_flag is what the constructor is given, closed what the polyline must report
    // afterwards. They differ when a repeated point does the closing.
    struct Case {
        Points points;
        bool closed_flag;
        bool closed;
        int numvertices;
    };
    // Without the flag, four points whose last equals the first give 3 vertices and a closed
    // polyline. By the same rule a single point is both first and last, so it is dropped and 0
    // remain. With no points there is nothing to compare, and the flag alone decides.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, false, true, 3},
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false, false, 3},
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, true, 3},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, true, true, 3}, // flagged: the repeat stays
        {{{5, 5, 5}}, false, true, 0},                      // one point equals itself
        {{}, false, false, 0},
        {{}, true, true, 0},
    };
    for (const auto& c : cases) {
        const Polyline_ polyline = make_polyline(c.points, c.closed_flag);
        EXPECT_EQ(polyline.closed, c.closed) << c.points.size();
        EXPECT_EQ(polyline.numvertices(), c.numvertices) << c.points.size();
        EXPECT_EQ(polyline.count_points(), c.numvertices);
        // The line count equals the vertex count for open polylines too: the open three-point case
        // expects 3, not the 2 segments between its points.
        EXPECT_EQ(polyline.count_lines(), c.numvertices);
    }
}

TEST(PolylineEntity, WritesVerticesAndSeqend)
{
    String_output open_out;
    make_polyline({{0, 0, 0}, {1, 2, 3}}, false, 4).write_to_DXF(open_out, "P");
    // Group 70 is 8 for an open 3D polyline; being closed adds 1, which gives the 9 in the outputs
    // below.
    EXPECT_EQ(open_out.written,
              crlf_lines({"0",  "POLYLINE", "8",  "P",     "62", "4",     "70", "8",      "0",  "VERTEX",
                          "10", "0.000",    "20", "0.000", "30", "0.000", "0",  "VERTEX", "10", "1.000",
                          "20", "2.000",    "30", "3.000", "0",  "SEQEND"}));

    // Read with its first point repeated at the end: written closed, without the repeat.
    String_output closed_out;
    make_polyline({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, false, 4).write_to_DXF(closed_out, "P");
    EXPECT_EQ(closed_out.written,
              crlf_lines({"0",  "POLYLINE", "8",  "P",     "62", "4",     "70", "9",      "0",  "VERTEX",
                          "10", "0.000",    "20", "0.000", "30", "0.000", "0",  "VERTEX", "10", "1.000",
                          "20", "0.000",    "30", "0.000", "0",  "SEQEND"}));

    // The only point counts as its own repeat, so the polyline is written as closed, with SEQEND
    // straight after the header and no VERTEX.
    String_output single_out;
    make_polyline({{5, 5, 5}}, false, 4).write_to_DXF(single_out, "P");
    EXPECT_EQ(single_out.written,
              crlf_lines({"0", "POLYLINE", "8", "P", "62", "4", "70", "9", "0", "SEQEND"}));
}

TEST(Face3DEntity, WritesFourCornersRepeatingTheThirdOfATriangle)
{
    // The fourth corner differs from the third in x and z, so the triangle below shows which of
    // the two was written.
    const Points quad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    String_output quad_out;
    Face3D_(4, quad.data(), 2).write_to_DXF(quad_out, "F");
    EXPECT_EQ(quad_out.written,
              crlf_lines({"0",  "3DFACE", "8",  "F",     "62", "2",     "10", "0.000", "20", "0.000",
                          "30", "0.000",  "11", "1.000", "21", "0.000", "31", "0.000", "12", "1.000",
                          "22", "1.000",  "32", "0.000", "13", "0.000", "23", "1.000", "33", "1.000"}));

    String_output triangle_out;
    // The count of 3 leaves the array's fourth corner (0, 1, 1) unused. Groups 13, 23 and 33
    // repeat the third, (1, 1, 0), because a 3DFACE always gets four corners here.
    Face3D_(3, quad.data(), 2).write_to_DXF(triangle_out, "F");
    EXPECT_EQ(triangle_out.written,
              crlf_lines({"0",  "3DFACE", "8",  "F",     "62", "2",     "10", "0.000", "20", "0.000",
                          "30", "0.000",  "11", "1.000", "21", "0.000", "31", "0.000", "12", "1.000",
                          "22", "1.000",  "32", "0.000", "13", "1.000", "23", "1.000", "33", "0.000"}));
}

TEST(Face3DEntity, IsAClosedPolylineOfThreeOrFourCorners)
{
    // Five points are supplied so that the refused count of 5 still describes a real array. The
    // first four make a 2 by 2 square, hence the area of 4.000.
    const Points corners = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 1, 0}};
    const Face3D_ face(4, corners.data(), 1);
    EXPECT_TRUE(face.closed);
    EXPECT_EQ(face.proper_name(), "3DFACE");
    EXPECT_EQ(face.details(),
              "Face3D_\r\nClosed\r\nArea 4.000\r\n(0.00,\t0.00,\t0.00)\r\n(2.00,\t0.00,\t0.00)\r\n"
              "(2.00,\t2.00,\t0.00)\r\n(0.00,\t2.00,\t0.00)");
    // The face above is still alive and counted, so the check is for an unchanged number, not
    // zero. A constructor that throws must not leave its entity in the count.
    const std::int32_t before = entities_in_memory;
    EXPECT_THROW(Face3D_(5, corners.data(), 1), Exception);
    EXPECT_THROW(Face3D_(2, corners.data(), 1), Exception);
    EXPECT_EQ(entities_in_memory, before);
}

TEST(PolylineEntity, DescribesClosedWithAreaAndOpenWithout)
{
    // Going round the unit square clockwise gives -1, and details prints the sign as it is.
    const Points clockwise = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    EXPECT_EQ(make_polyline(clockwise, true).details(),
              "Polyline_\r\nClosed\r\nArea -1.000\r\n(0.00,\t0.00,\t0.00)\r\n(0.00,\t1.00,\t0.00)\r\n"
              "(1.00,\t1.00,\t0.00)\r\n(1.00,\t0.00,\t0.00)");
    // The flag keeps this single point, so the text has a vertex line and an area of zero. Without
    // the flag the point would be dropped.
    EXPECT_EQ(make_polyline({{1, 2, 3}}, true).details(),
              "Polyline_\r\nClosed\r\nArea 0.000\r\n(1.00,\t2.00,\t3.00)");
    EXPECT_EQ(make_polyline({{1, 2, 3}, {4, 5, 6}}, false).details(),
              "Polyline_\r\nOpen\r\n(1.00,\t2.00,\t3.00)\r\n(4.00,\t5.00,\t6.00)");
}

TEST(PolylineEntity, AreaIsSignedByTurningDirection)
{
    struct Case {
        Points points;
        bool closed;
        double area;
    };
    // The triangle has legs of 4 and 3, so its area is 4 * 3 / 2 = 6. The same unit square gives 1
    // when closed and 0 when open. The results are small whole numbers, which lets the test
    // compare doubles exactly.
    const Case cases[] = {
        {unit_square, true, 1},  {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, true, -1},
        {unit_square, false, 0}, {{{0, 0, 7}, {4, 0, -7}, {0, 3, 2}}, true, 6}, // z ignored
        {{}, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(make_polyline(c.points, c.closed).area2d(), c.area);
    }
}

TEST(PolylineEntity, InsideTestCountsLeftAndBottomEdgesOnly)
{
    const Polyline_ square = make_polyline(unit_square, true);
    struct Case {
        double x, y;
        bool inside;
    };
    // Points at x = 0 or y = 0 are in, those at x = 1 or y = 1 are out. Squares laid side by side
    // therefore don't both claim a point on their common edge.
    const Case cases[] = {
        {0.5, 0.5, true}, {0, 0.5, true},    {0.5, 0, true},     {1, 0.5, false},
        {0.5, 1, false},  {1.5, 0.5, false}, {-0.5, 0.5, false}, {0, 0, true},
    };
    for (const auto& c : cases) {
        // The z of 99 is far from the square's own 0 and must make no difference.
        EXPECT_EQ(square.is_point_inside_object2D(make_point3D(c.x, c.y, 99)), c.inside) << c.x << "," << c.y;
    }
    // An open outline has no inside, even at the middle of the square. The single point on the
    // next line does become closed, but with no vertices left it can't contain its own position.
    EXPECT_FALSE(make_polyline(unit_square, false).is_point_inside_object2D(make_point3D(0.5, 0.5, 0)));
    EXPECT_FALSE(make_polyline({{5, 5, 5}}, false).is_point_inside_object2D(make_point3D(5, 5, 5)));
}

TEST(PolylineEntity, NearestVertexTiesGoToTheEarlierAndFarPointsLeaveOutAlone)
{
    // Each vertex has its own z, so the copied point shows which vertex was picked. From (1, 1)
    // the squared distances are 2, 2 and 1, and the third vertex wins.
    const Polyline_ polyline = make_polyline({{0, 0, 1}, {2, 0, 2}, {1, 0, 3}}, false);
    Point3D out;
    polyline.closest_vertex(make_point3D(1, 1, 0), out);
    EXPECT_TRUE(points_equal(out, make_point3D(1, 0, 3)));
    polyline.closest_vertex(make_point3D(0.5, 0, 0), out);
    EXPECT_TRUE(points_equal(out, make_point3D(0, 0, 1))); // tie with (1,0): the first wins
    EXPECT_EQ(polyline.closest_vertex_square_distance_2D(make_point3D(0.5, 0, 0)), 0.25);

    // The search only accepts vertices whose squared distance is below a limit of 1e10, that is
    // 100000 units. From x = 200000 the nearest vertex is 199998 away, about 4e10 squared, so out
    // keeps its old value. Callers must set out beforehand or check the distance.
    const Point3D untouched = make_point3D(7, 7, 7);
    out = untouched;
    polyline.closest_vertex(make_point3D(200000, 0, 0), out);
    EXPECT_TRUE(points_equal(out, untouched));
    // The limit itself comes back, not the true distance, and an empty polyline gives the same
    // number. A result of 1e10 therefore means that no vertex was found.
    EXPECT_EQ(polyline.closest_vertex_square_distance_2D(make_point3D(200000, 0, 0)), 1e10);
    EXPECT_EQ(make_polyline({}, false).closest_vertex_square_distance_2D(make_point3D(0, 0, 0)), 1e10);
}

TEST(PolylineEntity, DrawsAPolygonWhenClosedAndAPolylineWhenOpen)
{
    Recording_canvas canvas;
    // The view keeps x and turns y upside down: world (10, 90) becomes pixel (10, 10) and (20, 80)
    // becomes (20, 20).
    make_polyline({{10, 90, 0}, {20, 90, 0}, {20, 80, 0}}, true).Draw(canvas, Test_view{});
    make_polyline({{10, 90, 0}, {20, 90, 0}}, false, 2).Draw(canvas, Test_view{});
    // With no vertices the pen is still set, which is the last call expected below, but no polygon
    // follows.
    make_polyline({}, true).Draw(canvas, Test_view{});
    EXPECT_EQ(canvas.calls, (Calls{"pen 0x0000FF", "polygon 10,10 20,10 20,20", "pen 0x00FFFF",
                                   "polyline 10,10 20,10", "pen 0x0000FF"}));

    canvas.calls.clear();
    make_polyline({{10, 90, 0}, {20, 80, 0}}, false).DrawVertices(canvas, Test_view{});
    // Each vertex gets two crossing strokes that start 2 pixels before it and end 3 past it:
    // around (10, 10) they run from 8,8 to 13,13 and from 8,12 to 13,7.
    EXPECT_EQ(canvas.calls, (Calls{"move 8,8", "line 13,13", "move 8,12", "line 13,7", "move 18,18",
                                   "line 23,23", "move 18,22", "line 23,17"}));
}

TEST(PolylineEntity, HoldsUpTo1024VerticesDrawnThroughOneSharedBuffer)
{
    Points many(1024);
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i] = make_point3D(static_cast<double>(i), 0, 0);
    }
    const Polyline_ largest = make_polyline(many, false);
    const Polyline_ small = make_polyline({{0, 0, 0}, {1, 1, 0}}, false);
    Recording_canvas canvas;
    largest.Draw(canvas, Test_view{});
    // Only the address is kept. Both polylines hand the canvas the same buffer, so the second
    // drawing overwrites the points of the first, and a canvas that needs them later must copy
    // them.
    const Screen_point* first_buffer = canvas.last_points;
    small.Draw(canvas, Test_view{});
    EXPECT_EQ(canvas.last_points, first_buffer);
    EXPECT_EQ(largest.numvertices(), 1024);

    // The 1025th point differs from the first on purpose. A repeat of (0, 0, 0) would be a closing
    // point, not a plain vertex too many.
    many.push_back(make_point3D(0, 1, 0));
    const std::int32_t before = entities_in_memory;
    EXPECT_THROW(make_polyline(many, false), Exception);
    EXPECT_THROW(Polyline_(-1, many.data(), 1, false), Exception);
    EXPECT_EQ(entities_in_memory, before);
}

TEST(PolylineEntity, KeepsUpToFourAttributeValues)
{
    Polyline_ source = make_polyline(unit_square, true);
    // numattrs is one more than the highest index set: index 2 makes it 3, and setting index 0
    // afterwards doesn't lower it.
    source.set_attrib(2, 7.5);
    source.set_attrib(0, 1.5);
    source.set_attrib(4, 9);  // outside 0..3: ignored
    source.set_attrib(-1, 9); // ignored
    EXPECT_EQ(source.numattrs(), 3);
    EXPECT_EQ(source.attrib(2), 7.5);
    EXPECT_EQ(source.attrib(1), 0); // below numattrs, never set

    Polyline_ dest = make_polyline(unit_square, true);
    source.copy_attribs(dest);
    EXPECT_EQ(dest.numattrs(), 3);
    EXPECT_EQ(dest.attrib(0), 1.5);
    EXPECT_EQ(dest.attrib(2), 7.5);

    // From a polyline without values: dest keeps none.
    make_polyline(unit_square, true).copy_attribs(dest);
    // Copying replaces the target's count and doesn't merge: the three values dest held a moment
    // ago are gone.
    EXPECT_EQ(dest.numattrs(), 0);
}

TEST(PolylineEntity, BoxesEveryVertex)
{
    const Polyline_ polyline = make_polyline({{1, 5, -2}, {3, -1, 4}, {2, 2, 9}}, false);
    // max_min_extents widens the box it is given, so the start must be inside out: the maximum
    // very low, the minimum very high. The largest x, y and z come from three different vertices,
    // so looking at one vertex alone would fail.
    Point3D emax = make_point3D(-1e10, -1e10, -1e10);
    Point3D emin = make_point3D(1e10, 1e10, 1e10);
    polyline.max_min_extents(emax, emin);
    EXPECT_TRUE(points_equal(emax, make_point3D(3, 5, 9)));
    EXPECT_TRUE(points_equal(emin, make_point3D(1, -1, -2)));
}

TEST(PolylineEntity, KeepsEveryCoordinateExactlyWhetherItsZsAreEqualOrNot)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The limits are tight: 1.0000000000000002 is the next double after 1, and 2147483.647 is the
    // largest signed 32-bit number of thousandths, with 2147483.648 one step beyond. A compact way
    // of storing vertices must give way to full doubles for such near misses.
    const Points cases[] = {
        {{0.1, 0.2, 5}, {1e15 + 1, -3.75, 5}, {2, 0, 5}},              // one z
        {{0, 0, 1}, {1, 0, 2}, {2, 0, 1}},                             // mixed z
        {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1.0000000000000002}}, // last z differs
        {{0, 0, 0.0}, {1, 0, -0.0}},                                   // zero and negative zero
        {{0, 0, nan}, {1, 0, nan}},
        {{0, 0, 7}},
        // Whole thousandths, and near misses of every kind: more decimals,
        // negative zero, NaN, beyond 32 bits of thousandths, a last vertex off.
        {{12345.678, -0.001, 0}, {99999.999, 0.5, 0}, {-2147483.647, 2147483.647, 0}},
        {{1.0001, 2, 0}, {3, 4, 0}},
        {{1, -0.0, 0}, {3, 4, 0}},
        {{1, 2, 0}, {nan, 4, 0}},
        {{2147483.648, 0, 0}, {1, 1, 0}},
        {{-1e300, 1e-300, 0}, {1, 1, 0}},
        {{1.25, 2.5, 3}, {4.125, 5, 3}, {6, 7, 3}, {8.0005, 9, 3}},
    };
    for (const auto& points : cases) {
        // The flag is set so that no last point is taken as a closing repeat. The case with a
        // single point would otherwise end up with no vertices.
        const Polyline_ polyline = make_polyline(points, true);
        // This has to stop the test on failure, since the loop below uses the polyline's count to
        // index the input points.
        ASSERT_EQ(polyline.numvertices(), static_cast<int>(points.size()));
        for (int i = 0; i < polyline.numvertices(); ++i) {
            const Point3D v = polyline.vertex(i);
            const Point3D& expected = points[static_cast<std::size_t>(i)];
            // Bits are compared because == treats 0.0 and -0.0 as equal and a NaN as different
            // from itself.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(v.x), std::bit_cast<std::uint64_t>(expected.x)) << i;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(v.y), std::bit_cast<std::uint64_t>(expected.y)) << i;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(v.z), std::bit_cast<std::uint64_t>(expected.z)) << i;
        }
    }
}

TEST(PolylineEntity, WritesEachVertexZWhetherShared)
{
    String_output one_z;
    make_polyline({{0, 0, 2.5}, {1, 1, 2.5}}, false, 4).write_to_DXF(one_z, "P");
    EXPECT_EQ(one_z.written,
              crlf_lines({"0",  "POLYLINE", "8",  "P",     "62", "4",     "70", "8",      "0",  "VERTEX",
                          "10", "0.000",    "20", "0.000", "30", "2.500", "0",  "VERTEX", "10", "1.000",
                          "20", "1.000",    "30", "2.500", "0",  "SEQEND"}));

    // The heights differ between corners, yet the area stays 1.000 because it is measured in x and
    // y only.
    const Points corners = {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 3}};
    const Face3D_ face(4, corners.data(), 2);
    EXPECT_EQ(face.details(),
              "Face3D_\r\nClosed\r\nArea 1.000\r\n(0.00,\t0.00,\t1.00)\r\n(1.00,\t0.00,\t2.00)\r\n"
              "(1.00,\t1.00,\t3.00)\r\n(0.00,\t1.00,\t3.00)");
    Point3D emax = make_point3D(-1e10, -1e10, -1e10);
    Point3D emin = make_point3D(1e10, 1e10, 1e10);
    face.max_min_extents(emax, emin);
    EXPECT_TRUE(points_equal(emax, make_point3D(1, 1, 3)));
    EXPECT_TRUE(points_equal(emin, make_point3D(0, 0, 1)));
}

namespace {

// Keeps the points of the last polygon or polyline drawn.
struct Point_capturing_canvas : Recording_canvas {
    void polygon(const Screen_point* points, int count) override { keep(points, count, true); }
    void polyline(const Screen_point* points, int count) override { keep(points, count, false); }
    void keep(const Screen_point* points, int count, bool polygon)
    {
        // The points are copied because the polyline's drawing buffer is reused by the next
        // drawing. Each call replaces the previous points, so tests can share one canvas.
        drawn.assign(points, points + count);
        was_polygon = polygon;
    }
    std::vector<Screen_point> drawn;
    bool was_polygon = false;
};

} // namespace

TEST(PolylineEntity, BulgesMakeArcsInTheDrawingExtentsInsideTestAndFile)
{
    // Two half circles, counter-clockwise: the circle of radius 1 about (1, 0).
    const Points ends = {{0, 0, 0}, {2, 0, 0}};
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means a half circle, and
    // positive turns counter-clockwise. From (0, 0) to (2, 0) that runs below the x axis; the
    // second bulge, for the closing segment, returns above it.
    const double bulges[] = {1, 1};
    const Polyline_ circle(2, ends.data(), bulges, 1, true);
    ASSERT_TRUE(circle.has_bulges());

    // Both vertices lie at y = 0, so a box reaching from -1 to 1 can only come from the arcs.
    Point3D emax = ends[0];
    Point3D emin = ends[0];
    circle.max_min_extents(emax, emin);
    EXPECT_DOUBLE_EQ(emax.y, 1);
    EXPECT_DOUBLE_EQ(emin.y, -1);
    EXPECT_DOUBLE_EQ(emax.x, 2);

    struct Inside {
        Point3D p;
        bool inside;
    };
    // The point (0.1, 0.9) lies in the circle's bounding box but about 1.27 from its centre, so a
    // box test would wrongly accept it.
    for (const Inside& c :
         {Inside{{1, 0.9, 0}, true}, Inside{{1, -0.9, 0}, true}, Inside{{0.2, 0.5, 0}, true},
          Inside{{1, 1.1, 0}, false}, Inside{{0.1, 0.9, 0}, false}})
        EXPECT_EQ(circle.is_point_inside_object2D(c.p), c.inside) << c.p.x << "," << c.p.y;

    // 100 pixels per unit: every drawn point lies on the circle within a pixel.
    Point_capturing_canvas canvas;
    circle.Draw(canvas, Test_view{100, 100});
    EXPECT_TRUE(canvas.was_polygon);
    // The polyline has only two vertices; the other points come from splitting the arcs into short
    // chords.
    EXPECT_GT(canvas.drawn.size(), 20u);
    for (const Screen_point& p : canvas.drawn)
        EXPECT_NEAR(std::hypot(p.X - 100.0, p.Y - 10000.0), 100, 1) << p.X << "," << p.Y;

    // Clockwise (negative) turns the other way: the first half runs above.
    const double clockwise[] = {-1, 0};
    const Polyline_ open(2, ends.data(), clockwise, 1, false);
    open.Draw(canvas, Test_view{100, 100});
    EXPECT_FALSE(canvas.was_polygon);
    // Pixel y grows downwards and world y = 0 is at 10000, so an arc above the axis has smaller
    // values.
    for (const Screen_point& p : canvas.drawn)
        EXPECT_LE(p.Y, 10000);
    emax = emin = ends[0];
    open.max_min_extents(emax, emin);
    EXPECT_DOUBLE_EQ(emax.y, 1);
    EXPECT_DOUBLE_EQ(emin.y, 0);

    // Written as a 2D polyline (readers ignore the arcs of a 3D one), with
    // 42 on the vertex that starts the arc only.
    String_output out;
    open.write_to_DXF(out, "P");
    EXPECT_EQ(out.written,
              crlf_lines({"0",  "POLYLINE", "8",  "P",     "62", "1",     "70", "0",      "0", "VERTEX",
                          "10", "0.000",    "20", "0.000", "30", "0.000", "42", "-1.000", "0", "VERTEX",
                          "10", "2.000",    "20", "0.000", "30", "0.000", "0",  "SEQEND"}));
}

TEST(PolylineEntity, ZeroAndUnusableBulgesKeepThePolylineStraight)
{
    const double none[] = {0, 0, 0, 0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double unusable[] = {nan, std::numeric_limits<double>::infinity(), 0, 0};
    for (const double* bulges : {none, unusable}) {
        const Polyline_ square(4, unit_square.data(), bulges, 1, true);
        EXPECT_FALSE(square.has_bulges());
        // The point is on the left edge, which counts as inside just as for a square made without
        // bulges.
        EXPECT_TRUE(square.is_point_inside_object2D({0, 0.5, 0}));
    }
    // An arc between equal points, or a huge bulge, stays finite and cheap.
    const Points same = {{1, 1, 0}, {1, 1, 0}, {3, 1, 0}};
    // The bulge of 5 has a chord of length zero. The bulge of 1e6 on a chord of 2 gives a radius
    // of about 500000, nearly a full circle; at one pixel per unit, a point for each pixel would
    // mean some three million, hence the limit of 3000 below.
    const double wild[] = {5, 1e6, -1e-300};
    const Polyline_ odd(3, same.data(), wild, 1, false);
    Point_capturing_canvas canvas;
    odd.Draw(canvas, Test_view{1, 100});
    EXPECT_LT(canvas.drawn.size(), 3000u);
    Point3D emax = same[0];
    Point3D emin = same[0];
    odd.max_min_extents(emax, emin);
    EXPECT_TRUE(std::isfinite(emax.x) && std::isfinite(emin.y));
}
