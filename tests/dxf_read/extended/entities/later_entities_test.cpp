// The extended reading of later entity types, and the classic reading that
// passes over them.

#include "dxf_read/read_fixture.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "support/dxf_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// A file with layer A and this ENTITIES section body, then a LINE (which
// must survive whatever came before it).
std::string drawing(const std::string& entities)
{
    // The entities text is spliced between whole pairs, so it must itself consist of whole pairs.
    // The LINE added after it is the "A:Line_=1" that the tests expect at the end of the contents.
    return dxf_text({{0, "SECTION"},
                     {2, "TABLES"},
                     {0, "TABLE"},
                     {2, "LAYER"},
                     {0, "LAYER"},
                     {2, "A"},
                     {62, "1"},
                     {0, "ENDTAB"},
                     {0, "ENDSEC"},
                     {0, "SECTION"},
                     {2, "ENTITIES"}}) +
           entities + dxf_text({{0, "LINE"}, {8, "A"}, {11, "1"}, {0, "ENDSEC"}, {0, "EOF"}});
}

// Also serves the Face3D_ list, whose entities can be cast to Polyline_. A missing entity or a
// wrong type throws, which the test framework reports as a failure, so callers need no check of
// their own. The result must outlive the reference returned.
const Polyline_& polyline(const Read_result& r, std::size_t i = 0, const std::string& list = "Polyline_")
{
    return dynamic_cast<const Polyline_&>(*r.entities("A", list).at(i));
}

std::vector<Point3D> vertices_of(const Polyline_& p)
{
    std::vector<Point3D> v;
    for (int i = 0; i < p.numvertices(); ++i)
        v.push_back(p.vertex(i));
    return v;
}

// The size is asserted first because the loop indexes both lists. ASSERT leaves just this helper:
// the calling test goes on after a mismatch.
void expect_points(const std::vector<Point3D>& got, const std::vector<Point3D>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-12) << i;
    }
}

// Projects p on the line through a and b and clamps the foot to the segment. For p (3, 1), a (0,
// 0) and b (2, 0), t is 6 / 4 = 1.5, cut to 1, so the distance is measured to b: the square root
// of 2. A segment of no length takes t = 0 and measures to a, avoiding a division by zero.
double distance_to_segment(const Point3D& p, const Point3D& a, const Point3D& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double length2 = dx * dx + dy * dy + dz * dz;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy, p.z - a.z - t * dz);
}

// The largest distance from the curve (sampled densely) to the polyline, and
// from the polyline's vertices to the curve (its nearest sample).
double deviation(const Polyline_& line, const std::function<Point3D(double)>& curve)
{
    // Both directions are needed. Curve to polyline finds stretches the polyline cuts short or
    // leaves out; vertices to curve finds vertices that stray from it, which the first direction
    // could miss when the rest fits well.
    const std::vector<Point3D> v = vertices_of(line);
    std::vector<Point3D> samples;
    // The sampling limits the second check, which measures to the nearest sample and not to the
    // true curve. On the largest ellipse tested here, major radius 5, neighbouring samples are at
    // most 2 * pi * 5 / 20000, about 0.0016, apart, against a tolerance of 0.005.
    for (int i = 0; i <= 20000; ++i)
        samples.push_back(curve(i / 20000.0));
    double worst = 0;
    for (const Point3D& s : samples) {
        double best = 1e300;
        // A closed polyline has one more edge, from the last vertex back to the first, which the
        // modulo below supplies. An open one of a single vertex has no edge, so the distance stays
        // at 1e300 and the comparison fails.
        const std::size_t edges = line.closed ? v.size() : v.size() - 1;
        for (std::size_t i = 0; i < edges; ++i)
            best = std::min(best, distance_to_segment(s, v[i], v[(i + 1) % v.size()]));
        worst = std::max(worst, best);
    }
    for (const Point3D& p : v) {
        double best = 1e300;
        for (const Point3D& s : samples)
            best = std::min(best, std::hypot(p.x - s.x, p.y - s.y, p.z - s.z));
        worst = std::max(worst, best);
    }
    return worst;
}

constexpr double pi = std::numbers::pi;

} // namespace

TEST(LaterEntities, LwpolylineVerticesElevationBulgesAndClosedFlag)
{
    // The 90 claims two billion vertices where three follow, so the reading must count the 10s and
    // not trust or reserve by the stated number. A 42 belongs to the vertex begun by the last 10
    // before it. In the second polyline the extrusion comes after the vertices, so mirroring has
    // to wait until the whole entity is read.
    const Read_result r(drawing(
        dxf_text({{0, "LWPOLYLINE"}, {8, "A"},   {90, "2000000000"}, {70, "1"},  {38, "2.5"}, {10, "0"},
                  {20, "0"},         {10, "2"},  {20, "0"},          {42, "1"},  {10, "2"},   {20, "2"},
                  {0, "LWPOLYLINE"}, {8, "A"},   {10, "0"},          {20, "0"},  {10, "1"},   {20, "1"},
                  {210, "0"},        {220, "0"}, {230, "-1"},        {42, "0.5"}})));
    EXPECT_TRUE(r.prompts.shown.empty());
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Polyline_=2", "A:Line_=1"}));
    const Polyline_& closed = polyline(r);
    EXPECT_TRUE(closed.closed);
    expect_points(vertices_of(closed), {{0, 0, 2.5}, {2, 0, 2.5}, {2, 2, 2.5}});
    EXPECT_EQ(closed.bulge(0), 0);
    // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle.
    EXPECT_EQ(closed.bulge(1), 1);
    // Seen from below (extrusion -Z): x mirrored, arcs turning the other way.
    const Polyline_& mirrored = polyline(r, 1);
    EXPECT_FALSE(mirrored.closed);
    expect_points(vertices_of(mirrored), {{0, 0, 0}, {-1, 1, 0}});
    // Mirroring turns (1, 1) into (-1, 1). Unless the bulge changed its sign as well, the arc
    // would swell to the wrong side.
    EXPECT_EQ(mirrored.bulge(1), -0.5);
}

TEST(LaterEntities, LongPolylinesSplitAndPolylineVertexBulgesAreKept)
{
    // 1500 vertices are more than one polyline takes here; the split brings up a box, and the
    // scripted ok answers it.
    std::string lw = dxf_text({{0, "LWPOLYLINE"}, {8, "A"}});
    for (int i = 0; i < 1500; ++i)
        lw += dxf_text({{10, std::to_string(i)}, {20, "0"}});
    const Read_result r(drawing(lw + dxf_text({{0, "POLYLINE"},
                                               {8, "A"},
                                               {0, "VERTEX"},
                                               {10, "0"},
                                               {42, "1"},
                                               {0, "VERTEX"},
                                               {10, "2"},
                                               {0, "VERTEX"},
                                               {10, "4"},
                                               {0, "SEQEND"}})),
                        {Prompt_answer::ok});
    ASSERT_EQ(r.prompts.texts().size(), 1u);
    EXPECT_NE(r.prompts.texts()[0].find("Polyline contained 1500 points : Broken into multiple segments"),
              std::string::npos);
    // 1024 and 476 add up to 1500: the pieces share no vertex. They fill places 0 and 1 of the
    // list, so the POLYLINE that follows is at 2.
    EXPECT_EQ(polyline(r, 0).numvertices(), 1024);
    EXPECT_EQ(polyline(r, 1).numvertices(), 476);
    // The VERTEX's 42 is its bulge; the vertex after it, without one, is straight.
    EXPECT_EQ(polyline(r, 2).bulge(0), 1);
    EXPECT_EQ(polyline(r, 2).bulge(1), 0);
}

TEST(LaterEntities, SolidAndTraceCornersGoRoundTheOutline)
{
    // SOLID and TRACE give their corners in zigzag order, with the third opposite the second's
    // side: here (0, 0), (1, 0), (0, 1), (1, 1). The reading has to swap the last two, or the
    // outline would cross itself like a bow tie. Coordinates left out, such as 20 and 21, count as
    // 0.
    const Read_result r(drawing(dxf_text({{0, "SOLID"},
                                          {8, "A"},
                                          {10, "0"},
                                          {11, "1"},
                                          {12, "0"},
                                          {22, "1"},
                                          {13, "1"},
                                          {23, "1"},
                                          {0, "TRACE"},
                                          {8, "A"},
                                          {10, "0"},
                                          {11, "1"},
                                          {12, "0"},
                                          {22, "1"}})));
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Face3D_=2", "A:Line_=1"}));
    expect_points(vertices_of(polyline(r, 0, "Face3D_")), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // Without a fourth corner: the triangle of the first three.
    expect_points(vertices_of(polyline(r, 1, "Face3D_")), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
}

TEST(LaterEntities, EllipsesAndSplinesStayWithinAThousandthOfTheirSize)
{
    // For an ELLIPSE, 11/21 is the end of the major axis measured from the centre, 40 the ratio of
    // minor to major, and 41 and 42 the start and end parameters in radians. In a SPLINE the
    // repeated 40s are knots, the 41s weights and the 10/20 pairs control points. The last spline
    // has neither knots nor control points, so its curve has to be worked out from the fit points
    // in 11/21.
    const Read_result r(drawing(dxf_text({
        // Full ellipse about (1, 2), major radius 4 along x, minor 2.
        {0, "ELLIPSE"},
        {8, "A"},
        {10, "1"},
        {20, "2"},
        {11, "4"},
        {21, "0"},
        {40, "0.5"},
        {41, "0"},
        {42, "6.283185307179586"},
        // The first quarter of it, seen from below: the minor axis points down.
        {0, "ELLIPSE"},
        {8, "A"},
        {10, "1"},
        {20, "2"},
        {11, "4"},
        {21, "0"},
        {40, "0.5"},
        {41, "0"},
        {42, "1.5707963267948966"},
        {230, "-1"},
        // A quarter of the unit circle as a rational quadratic spline.
        {0, "SPLINE"},
        {8, "A"},
        {71, "2"},
        {72, "6"},
        {73, "3"},
        {40, "0"},
        {40, "0"},
        {40, "0"},
        {40, "1"},
        {40, "1"},
        {40, "1"},
        {41, "1"},
        {41, "0.7071067811865476"},
        {41, "1"},
        {10, "1"},
        {20, "0"},
        {10, "1"},
        {20, "1"},
        {10, "0"},
        {20, "1"},
        // Fit points only: the curve runs through them.
        {0, "SPLINE"},
        {8, "A"},
        {71, "3"},
        {74, "4"},
        {11, "0"},
        {21, "0"},
        {11, "1"},
        {21, "1"},
        {11, "2"},
        {21, "0"},
        {11, "3"},
        {21, "1"},
    })));
    EXPECT_TRUE(r.prompts.shown.empty());
    EXPECT_EQ(r.contents(), (std::vector<std::string>{"A:Polyline_=4", "A:Line_=1"}));

    // The parameters span a full turn, so the polyline has to come back closed instead of open
    // with its end on its start. The tolerance is a thousandth of the major radius 4.
    const Polyline_& full = polyline(r, 0);
    EXPECT_TRUE(full.closed);
    EXPECT_LE(deviation(full,
                        [](double t) {
                            return Point3D{1 + 4 * std::cos(2 * pi * t), 2 + 2 * std::sin(2 * pi * t), 0};
                        }),
              4.0 / 1000);

    // The minor axis is the extrusion crossed with the major axis: (0, 0, -1) x (4, 0, 0) = (0,
    // -4, 0), halved by the ratio to (0, -2, 0). The quarter therefore runs from (5, 2) down to
    // (1, 0). The centre stays at x 1, as an ellipse's points are world coordinates, while the
    // arcs and circles of a later test have theirs mirrored.
    const Polyline_& quarter = polyline(r, 1);
    EXPECT_FALSE(quarter.closed);
    EXPECT_LE(deviation(quarter,
                        [](double t) {
                            return Point3D{1 + 4 * std::cos(pi / 2 * t), 2 - 2 * std::sin(pi / 2 * t), 0};
                        }),
              4.0 / 1000);

    // The middle weight, the cosine of 45 degrees, is what makes this a true circle. With equal
    // weights the curve would be a parabola whose middle is (0.75, 0.75), about 0.06 outside the
    // circle and far beyond the tolerance. That tolerance is a thousandth of the diagonal of the
    // box round the three control points.
    const Polyline_& arc = polyline(r, 2);
    EXPECT_LE(deviation(arc,
                        [](double t) {
                            return Point3D{std::cos(pi / 2 * t), std::sin(pi / 2 * t), 0};
                        }),
              std::sqrt(2.0) / 1000);

    // The limit of 1e-9 is much tighter than for the curves above: a fit point has to lie on the
    // polyline itself, not merely near it, so a curve that just approximates the points fails.
    const std::vector<Point3D> through = vertices_of(polyline(r, 3));
    for (const Point3D& fit : {Point3D{0, 0, 0}, Point3D{1, 1, 0}, Point3D{2, 0, 0}, Point3D{3, 1, 0}}) {
        double best = 1e300;
        // Written as i + 1 < size, because size() - 1 would wrap round for an empty list.
        for (std::size_t i = 0; i + 1 < through.size(); ++i)
            best = std::min(best, distance_to_segment(fit, through[i], through[i + 1]));
        EXPECT_LE(best, 1e-9) << fit.x;
    }
}

TEST(LaterEntities, MirroredAndTiltedArcsAndCircles)
{
    const std::string below = "-1";
    // The ARC and the first CIRCLE are seen from below, the second CIRCLE from the side. For an
    // extrusion of -Z the entity's own x axis is the world's -X and its z axis the world's -Z, so
    // the centre (1, 2, 3) becomes (-1, 2, -3).
    const std::string entities = dxf_text({
        {0, "ARC"},  {8, "A"},      {10, "1"},   {20, "2"},     {30, "3"}, {40, "1"},  {50, "0"},  {51, "90"},
        {210, "0"},  {220, "0"},    {230, "-1"}, {0, "CIRCLE"}, {8, "A"},  {10, "1"},  {20, "2"},  {40, "1"},
        {230, "-1"}, {0, "CIRCLE"}, {8, "A"},    {30, "5"},     {40, "2"}, {210, "1"}, {220, "0"}, {230, "0"},
    });
    const Read_result r(drawing(entities));
    const auto& arc = dynamic_cast<const Arc_&>(*r.entities("A", "Arc_").at(0));
    expect_points({arc.p1}, {{-1, 2, -3}});
    // Mirroring x turns an angle a into 180 - a and reverses the sense of turning. The arc from 0
    // to 90 degrees thus becomes 90 to 180 with its ends exchanged, so that it still runs
    // counterclockwise from angle1 to angle2. The file gives degrees, the entity holds radians.
    EXPECT_DOUBLE_EQ(arc.angle1, pi / 2);
    EXPECT_DOUBLE_EQ(arc.angle2, pi);
    const auto& circle = dynamic_cast<const Circle_&>(*r.entities("A", "Circle_").at(0));
    expect_points({circle.p1}, {{-1, 2, 0}});
    // Extrusion +X: the circle stands in the plane x = 5, seen from the side.
    const Polyline_& side = polyline(r);
    // The tilted circle has become a closed polyline, which is why one Circle_ is expected in the
    // extended reading and two in the classic one.
    EXPECT_TRUE(side.closed);
    // The vertices must lie exactly on the circle; just the edges between them may cut inside it.
    for (const Point3D& v : vertices_of(side)) {
        EXPECT_NEAR(v.x, 5, 1e-12);
        EXPECT_NEAR(std::hypot(v.y, v.z), 2, 1e-12);
    }

    // The classic reading keeps the coordinates as read.
    const Read_result classic(drawing(entities), {}, classic_reading);
    const auto& classic_arc = dynamic_cast<const Arc_&>(*classic.entities("A", "Arc_").at(0));
    expect_points({classic_arc.p1}, {{1, 2, 3}});
    EXPECT_DOUBLE_EQ(classic_arc.angle2, pi / 2);
    EXPECT_EQ(classic.contents(), (std::vector<std::string>{"A:Arc_=1", "A:Circle_=2", "A:Line_=1"}));
}

// Extrusions near the double limits stand where +X does (they were once put
// in the XY plane), and an ELLIPSE whose major axis leans out of the plane
// square to its extrusion keeps a minor axis ratio times the major one,
// square to both (as ezdxf constructs it).
TEST(LaterEntities, ExtrusionsNearTheLimitsAndALeaningEllipseAxis)
{
    // Squaring overflows to infinity for 1e200 and vanishes to 0 for 1e-320, so a direction
    // normalised by its plain squared length is lost at both ends. Scaling by the largest
    // component first is one way to keep it.
    for (const std::string x : {"1e200", "1e-320"}) {
        const Read_result r(drawing(
            dxf_text({{0, "CIRCLE"}, {8, "A"}, {30, "5"}, {40, "2"}, {210, x}, {220, "0"}, {230, "0"}})));
        const Polyline_& side = polyline(r);
        for (const Point3D& v : vertices_of(side)) {
            EXPECT_NEAR(v.x, 5, 1e-12) << x;
            EXPECT_NEAR(std::hypot(v.y, v.z), 2, 1e-12) << x;
        }
    }
    // The major axis (3, 0, 4) is 5 long and leans out of the XY plane, while the extrusion is the
    // default Z. Z crossed with it is (0, 3, 0), just 3 long. Multiplying that by the ratio would
    // give a minor radius of 1.5; it has to be 0.5 * 5 = 2.5 along y.
    const Read_result r(drawing(dxf_text({{0, "ELLIPSE"},
                                          {8, "A"},
                                          {11, "3"},
                                          {21, "0"},
                                          {31, "4"},
                                          {40, "0.5"},
                                          {41, "0"},
                                          {42, "6.283185307179586"}})));
    EXPECT_LE(deviation(polyline(r),
                        [](double t) {
                            const double a = 2 * pi * t;
                            return Point3D{3 * std::cos(a), 2.5 * std::sin(a), 4 * std::cos(a)};
                        }),
              5.0 / 1000);
}

TEST(LaterEntities, MtextLinesArePlacedByTheirAttachmentPoint)
{
    // The insertion point is (10, 20). Attachment 1 (top left) puts the first baseline one height
    // down, at 17. Attachment 5 (middle centre) puts the top of the 8 high block at 24, hence
    // baselines 21 and 16, and moves each line left by half its width. Attachment 9 (bottom right)
    // puts the last baseline at 20 and moves by the full width. The Arial "A" is 0.8 * 3 = 2.4
    // wide, "B B" in the default font 3 * 3 = 9.
    struct Case {
        std::string attachment;
        std::vector<Point3D> starts; // the start of each line's baseline
    };
    // Height 3: baselines 5 apart; without a platform measure a character
    // of the default shape font is one height wide, one of Arial 0.8.
    const Case cases[] = {
        {"1", {{10, 17, 0}, {10, 12, 0}}},
        {"5", {{10 - 1.2, 21, 0}, {10 - 4.5, 16, 0}}}, // block 8 high (capitals to last baseline), centred
        {"9", {{10 - 2.4, 25, 0}, {10 - 9, 20, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attachment);
        const Read_result r(drawing(dxf_text({{0, "MTEXT"},
                                              {8, "A"},
                                              {10, "10"},
                                              {20, "20"},
                                              {40, "3"},
                                              {71, c.attachment},
                                              {3, "{\\fArial;A}\\P"},
                                              {1, "B\\~B"}})));
        // The pieces in 3 and 1 are joined in file order before they are split into lines at \P.
        // The font change ends with its brace, so the second line is measured in the default font
        // again, and its \~ becomes a plain space in the string.
        const auto& lines = r.entities("A", "Text_");
        ASSERT_EQ(lines.size(), 2u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& text = dynamic_cast<const Text_&>(*lines[i]);
            EXPECT_EQ(text.textstr, i == 0 ? "A" : "B B");
            EXPECT_EQ(text.height, 3);
            expect_points({text.p1}, {c.starts[i]});
        }
    }
}

TEST(LaterEntities, TextCodesShowAsSignsAndAreKeptAsBytes)
{
    // The string keeps its codes, so saving can write back what was read; text_with_codes_shown
    // turns them into signs when the text is displayed. The type Coded_text_ marks such a text.
    const std::string entities = dxf_text({{0, "TEXT"}, {8, "A"}, {40, "1"}, {1, "%%c10 %%p0.1 45%%d %%%"}});
    const Read_result r(drawing(entities));
    const auto* text = dynamic_cast<const Coded_text_*>(r.entities("A", "Text_").at(0).get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textstr, "%%c10 %%p0.1 45%%d %%%");
    EXPECT_EQ(text_with_codes_shown(text->textstr), "\u230010 \u00b10.1 45\u00b0 %");
    const Read_result classic(drawing(entities), {}, classic_reading);
    // The at() shows that the classic reading still makes a text; the null cast shows that it is a
    // plain one, whose codes are left alone.
    EXPECT_EQ(dynamic_cast<const Coded_text_*>(classic.entities("A", "Text_").at(0).get()), nullptr);
}

TEST(LaterEntities, TheClassicReadingPassesOverEveryLaterType)
{
    // One of every later type, followed by an old-style POLYLINE with a bulge, which both readings
    // know. Several entities are deliberately bare, such as a SOLID without corners.
    const std::string entities = dxf_text({
        {0, "LWPOLYLINE"}, {8, "A"},      {10, "0"},    {10, "1"}, {0, "ELLIPSE"}, {8, "A"},  {11, "1"},
        {0, "SPLINE"},     {8, "A"},      {10, "0"},    {10, "1"}, {0, "MTEXT"},   {8, "A"},  {1, "x"},
        {0, "SOLID"},      {8, "A"},      {0, "TRACE"}, {8, "A"},  {0, "HATCH"},   {8, "A"},  {0, "POLYLINE"},
        {8, "A"},          {0, "VERTEX"}, {10, "0"},    {42, "1"}, {0, "VERTEX"},  {10, "1"}, {0, "SEQEND"},
    });
    const Read_result classic(drawing(entities), {}, classic_reading);
    // A type that is passed over leaves its name in the messages, in file order. POLYLINE is
    // absent, having been read.
    EXPECT_EQ(classic.messages, (std::vector<std::string>{"LWPOLYLINE", "ELLIPSE", "SPLINE", "MTEXT", "SOLID",
                                                          "TRACE", "HATCH"}));
    EXPECT_EQ(classic.contents(), (std::vector<std::string>{"A:Polyline_=1", "A:Line_=1"}));
    // The VERTEX carried a 42, and the classic reading ignores it.
    EXPECT_FALSE(polyline(classic).has_bulges());

    // The four polylines are the LWPOLYLINE, the ELLIPSE, the SPLINE and the POLYLINE, in file
    // order, so the one with the bulge is at 3. SOLID and TRACE make the two faces. HATCH is
    // passed over here too.
    const Read_result extended(drawing(entities));
    EXPECT_EQ(extended.messages, (std::vector<std::string>{"HATCH"}));
    EXPECT_EQ(extended.contents(),
              (std::vector<std::string>{"A:Polyline_=4", "A:Text_=1", "A:Face3D_=2", "A:Line_=1"}));
    EXPECT_TRUE(polyline(extended, 3).has_bulges());
}

TEST(LaterEntities, MalformedLaterEntitiesLoseNothingAfterThem)
{
    // Two sorts of damage are told apart. Text that is no number brings up a conversion box.
    // Numbers that can be read but make no sense, such as huge counts, a zero axis, a degree of
    // 99, falling knots or coordinates whose difference overflows, must be taken quietly. In both
    // sorts the LINE after the entity has to arrive.
    struct Case {
        std::string entity;
        std::string error; // empty: read without a box
    };
    const Case cases[] = {
        {dxf_text({{0, "LWPOLYLINE"}, {8, "A"}, {10, "x"}}), "Invalid Floating point conversion"},
        {dxf_text({{0, "LWPOLYLINE"},
                   {8, "A"},
                   {90, "2000000000"},
                   {20, "1"},
                   {42, "9"},
                   {10, "1e308"},
                   {20, "-1e308"},
                   {10, "-1e308"}}),
         ""},
        {dxf_text({{0, "ELLIPSE"}, {8, "A"}, {11, "0"}, {40, "0"}}), ""},
        {dxf_text({{0, "ELLIPSE"}, {8, "A"}, {11, "1"}, {40, "1e300"}, {41, "1e308"}}), ""},
        {dxf_text({{0, "ELLIPSE"}, {8, "A"}, {11, "1"}, {40, "1"}, {41, "0"}, {42, "1e300"}}), ""},
        {dxf_text({{0, "SPLINE"},
                   {8, "A"},
                   {71, "3"},
                   {72, "2000000000"},
                   {73, "2000000000"},
                   {10, "0"},
                   {10, "1"},
                   {20, "1"},
                   {10, "2"}}),
         ""},
        {dxf_text({{0, "SPLINE"},
                   {8, "A"},
                   {71, "99"},
                   {41, "0"},
                   {41, "0"},
                   {40, "1"},
                   {40, "0"},
                   {10, "0"},
                   {10, "1"},
                   {20, "1e308"}}),
         ""},
        {dxf_text({{0, "SPLINE"}, {8, "A"}, {11, "0"}, {11, "0"}, {11, "1e308"}, {11, "-1e308"}}), ""},
        {dxf_text({{0, "MTEXT"}, {8, "A"}, {71, "-7"}, {40, "1e308"}, {1, "\\S1^;\\U+zz\\H\\"}}), ""},
        {dxf_text({{0, "SOLID"}, {8, "A"}, {62, "x"}}), "Invalid Integer conversion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entity);
        const Read_result r(drawing(c.entity), {Prompt_answer::ok});
        // The message after << is evaluated on failure alone, so front() is not called on the
        // empty list of a passing case.
        if (c.error.empty())
            EXPECT_TRUE(r.prompts.shown.empty()) << r.prompts.texts().front();
        else
            EXPECT_NE(r.prompts.texts().at(0).find(c.error), std::string::npos) << r.prompts.texts().at(0);
        EXPECT_EQ(r.entities("A", "Line_").size(), 1u);
    }
    // The data ends inside the entity: the box names its type and where it started.
    for (const std::string type : {"LWPOLYLINE", "ELLIPSE", "SPLINE", "MTEXT", "SOLID", "TRACE"}) {
        const Read_result r(dxf_text({{0, "SECTION"}, {2, "ENTITIES"}, {0, type}, {8, "0"}}),
                            {Prompt_answer::ok});
        EXPECT_EQ(r.prompts.texts(), std::vector<std::string>{"File ends inside " + type + " at line 5"});
    }
}

namespace {

// Builds one VERTEX record. The flags tell a place of a polyface mesh ("192") from a face record
// ("128") and a place of a grid ("64"). A face record passes its corner numbers in the last
// argument, and its own coordinates are ignored.
std::string vertex(const char* x, const char* y, const char* flags,
                   std::initializer_list<Dxf_pair> numbers = {})
{
    return dxf_text({{0, "VERTEX"}, {8, "A"}, {10, x}, {20, y}, {30, "0"}, {70, flags}}) + dxf_text(numbers);
}

TEST(LaterEntities, MeshesAreTheirFacesAndTheirGrid)
{
    // A polyface mesh: four places, a square face whose second edge is
    // hidden (a negative number), and a triangle.
    const std::string polyface =
        dxf_text({{0, "POLYLINE"}, {8, "A"}, {66, "1"}, {70, "64"}, {71, "4"}, {72, "2"}}) +
        vertex("0", "0", "192") + vertex("1", "0", "192") + vertex("1", "1", "192") +
        vertex("0", "1", "192") + vertex("0", "0", "128", {{71, "1"}, {72, "-2"}, {73, "3"}, {74, "4"}}) +
        vertex("0", "0", "128", {{71, "1"}, {72, "2"}, {73, "3"}}) + dxf_text({{0, "SEQEND"}});
    // The corner numbers 71 to 74 count the places from 1, so 1, -2, 3, 4 are the four places in
    // order. The sign hides the edge that starts at that corner and must be removed before the
    // number is used to look up a place.
    const Read_result faces(drawing(polyface));
    ASSERT_EQ(faces.entities("A", "Face3D_").size(), 2u);
    const auto& square = dynamic_cast<const Face3D_&>(*faces.entities("A", "Face3D_")[0]);
    expect_points(vertices_of(square), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // The 2 stands for the second edge and is not a count: just one edge is hidden.
    EXPECT_EQ(square.hidden_edges, 2);
    // A face without a 74 stays a triangle, with no fourth corner made up for it.
    EXPECT_EQ(faces.entities("A", "Face3D_")[1]->count_points(), 3);

    // A polygon mesh of 2 x 3 places, closed along N: two closed rows of
    // three and three open columns of two.
    const std::string grid =
        dxf_text({{0, "POLYLINE"}, {8, "A"}, {66, "1"}, {70, "48"}, {71, "2"}, {72, "3"}}) +
        vertex("0", "0", "64") + vertex("1", "0", "64") + vertex("2", "0", "64") + vertex("0", "1", "64") +
        vertex("1", "1", "64") + vertex("2", "1", "64") + dxf_text({{0, "SEQEND"}});
    // The places arrive row by row, the N direction running fastest, so row 0 is the first three
    // and column 0 is the first and the fourth. The flags 48 are 16 for a polygon mesh plus 32 for
    // closed along N. Closing applies to the rows alone, and the columns stay open.
    const Read_result mesh(drawing(grid));
    std::vector<std::string> lines;
    for (const auto& entity : mesh.entities("A", "Polyline_")) {
        const auto& p = dynamic_cast<const Polyline_&>(*entity);
        std::string text = p.closed ? "closed" : "open";
        // Turning coordinates into whole numbers loses nothing, as the grid has no fractions, and
        // it lets the complete result be compared as a few strings, rows before columns.
        for (const Point3D& v : vertices_of(p))
            text += " " + std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
        lines.push_back(text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"closed 0,0 1,0 2,0", "closed 0,1 1,1 2,1", "open 0,0 0,1",
                                               "open 1,0 1,1", "open 2,0 2,1"}));
    // The classic reading keeps the one chain through every record.
    EXPECT_EQ(Read_result(drawing(polyface), {}, classic_reading).contents(),
              (std::vector<std::string>{"A:Polyline_=1", "A:Line_=1"}));
}

} // namespace
