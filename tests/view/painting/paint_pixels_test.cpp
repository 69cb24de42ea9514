// The fast paint (hidden entities passed over) against the plain one (every
// entity visited): the same pixels for random drawings at random views, wide
// and square, for every paint option.
#include "database/entity_list.h"
#include "entities/hatch/hatch.h"
#include "entities/insert.h"
#include "entities/later/wide_polyline.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "platform/qt/painter_canvas.h"
#include "view/painting/paint_drawing.h"
#include "view/view_state.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The size of the painted images in pixels. The views are fitted to the same size, so the two must
// change together.
constexpr int width = 320;
constexpr int height = 200;

// Makes drawings and views from one random generator, so each call moves on the state the next one
// uses: adding or reordering a call changes everything made after it. Where several arguments of
// one call draw numbers, the language leaves their order open, so a seed may give another drawing
// with another compiler. Both paints of a comparison still get the same one.
class Random_drawing {
public:
    explicit Random_drawing(unsigned seed) : rng_(seed) {}

    double coordinate() { return std::uniform_real_distribution<double>(-1000, 1000)(rng_); }
    double size() { return std::uniform_real_distribution<double>(0.01, 200)(rng_); }
    // A whole number from 0 to n - 1; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::int32_t colour() { return pick(3) == 0 ? 256 : pick(16); }
    Point3D point() { return make_point3D(coordinate(), coordinate(), 0); }
    // size() - 100 shifts the point by up to 100 either way on each axis. Against a world 2000
    // wide this keeps shapes small, so many lie wholly outside a zoomed view.
    Point3D near(const Point3D& p) { return make_point3D(p.x + size() - 100, p.y + size() - 100, 0); }

    std::unique_ptr<DXF_Entity> entity()
    {
        const Point3D p = point();
        switch (pick(8)) {
        case 0:
            // One line in four runs to a point anywhere in the world, so it can cross the view
            // with both ends outside.
            return std::make_unique<Line_>(p, pick(4) == 0 ? point() : near(p), colour());
        case 1:
            return std::make_unique<Circle_>(p, size(), colour());
        case 2:
            // The two angles are drawn independently, so the first may be above, below or equal to
            // the second.
            return std::make_unique<Arc_>(p, size(), pick(360), pick(360), colour());
        case 3:
        case 4: {
            std::vector<Point3D> points{p};
            // Two to nine points, each near the one before, so the polyline wanders away from its
            // start.
            const int n = 2 + pick(8);
            for (int i = 1; i < n; ++i)
                points.push_back(near(points.back()));
            return std::make_unique<Polyline_>(n, points.data(), colour(), pick(2) == 0);
        }
        case 5:
            return std::make_unique<Point_>(p, colour());
        case 6:
            return std::make_unique<Text_>(p, text(), size() / 10, colour());
        default: {
            // None, one or two attributes, each off to the side of the insert's point, so what an
            // insert shows can lie away from that point.
            std::vector<std::unique_ptr<Attrib_>> attributes;
            for (int i = pick(3); i > 0; --i)
                attributes.push_back(
                    std::make_unique<Attrib_>(near(p), text(), "TAG", size() / 10, colour()));
            return std::make_unique<Insert_>(p, colour(), attributes);
        }
        }
    }

    // The extended reading's filled shapes: solids, 3D faces with hidden
    // edges, wide polylines and hatches (solid or ruled, with an island).
    std::unique_ptr<DXF_Entity> fill_entity()
    {
        const Point3D p = point();
        std::vector<Point3D> points{p};
        for (int i = 1; i < 4; ++i)
            points.push_back(near(points.back()));
        // Cases 2 and 3 both fall to the default, so half of the shapes are hatches.
        switch (pick(4)) {
        case 0: {
            auto face = std::make_unique<Face3D_>(4, points.data(), colour());
            face->filled = pick(2) == 0;
            // A number from 0 to 15 gives every combination of the four low bits.
            face->hidden_edges = static_cast<std::uint8_t>(pick(16));
            return face;
        }
        case 1: {
            // Eight widths, two for each of the four points, each up to 50 units, so the shape
            // reaches well beyond its points.
            std::vector<double> widths;
            for (int i = 0; i < 8; ++i)
                widths.push_back(size() / 4);
            return std::make_unique<Wide_polyline_>(4, points.data(), nullptr, widths, colour(),
                                                    pick(2) == 0);
        }
        default: {
            const double side = size();
            // The first loop is a square with corner p. The second is a triangle between a quarter
            // and a half of the side, so it always lies inside the square.
            std::vector<Hatch_::Loop> loops{
                {{p, make_point3D(p.x + side, p.y, 0), make_point3D(p.x + side, p.y + side, 0),
                  make_point3D(p.x, p.y + side, 0)},
                 true},
                {{make_point3D(p.x + side / 4, p.y + side / 4, 0),
                  make_point3D(p.x + side / 2, p.y + side / 4, 0),
                  make_point3D(p.x + side / 2, p.y + side / 2, 0)},
                 true}};
            auto hatch = std::make_unique<Hatch_>(std::move(loops), colour());
            if (pick(2) == 0) {
                hatch->fill = Hatch_::Fill::pattern;
                // (0.6, 0.8) has length 1, since 0.36 + 0.64 = 1. The dash lengths follow the side
                // of the square, so small and large hatches alike get several dashes across.
                hatch->pattern.push_back({p,
                                          make_point3D(0.6, 0.8, 0),
                                          make_point3D(0, size() / 20, 0),
                                          {side / 10, -side / 20, 0}});
            }
            return hatch;
        }
        }
    }

    std::string text()
    {
        return std::string(static_cast<std::size_t>(1 + pick(12)), static_cast<char>('A' + pick(26)));
    }

    // One to three lists of up to 599 entities each. A list can come out empty, which the paints
    // must also agree on.
    std::vector<std::unique_ptr<Entity_List>> lists()
    {
        std::vector<std::unique_ptr<Entity_List>> made;
        for (int l = 1 + pick(3); l > 0; --l) {
            auto list = std::make_unique<Entity_List>("List_" + std::to_string(l));
            for (int i = pick(600); i > 0; --i)
                list->add_entity_to_list(entity());
            made.push_back(std::move(list));
        }
        return made;
    }

    // Fitted to the drawing, then zoomed in or out about a random pixel.
    Zoom_view view()
    {
        Zoom_view zoom;
        zoom.fit_to_extents({width, height}, 20, 20, -1000, 1000, -1000, pick(2) == 0 ? 1000 : 333);
        zoom.centre_on({pick(width), pick(height)});
        // 1.0 leaves the fitted scale alone; the others change it by up to 1 / 0.002 = 500 times,
        // so views range from the whole drawing to a tiny part of it.
        const double factors[] = {1.0, 0.5, 0.1, 0.02, 0.002, 3.0};
        zoom.zoom_by(factors[pick(6)]);
        return zoom;
    }

private:
    std::mt19937 rng_;
};

// Paints the lists on a fresh white image. The options are a copy, so pass_over_hidden can be set
// here; it is the only thing that differs between the two paints being compared.
QImage painted(const std::vector<Entity_List*>& lists, Paint_options options, const Zoom_view& view,
               bool fast)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        PainterCanvas canvas(painter);
        options.pass_over_hidden = fast;
        paint_drawing(canvas, lists, options, view);
    }
    // The canvas is already gone, as its block has closed, and the painter now lets go of the
    // image before it is returned.
    painter.end();
    return image;
}

std::vector<Entity_List*> pointers(const std::vector<std::unique_ptr<Entity_List>>& lists)
{
    std::vector<Entity_List*> out;
    for (const auto& list : lists)
        out.push_back(list.get());
    return out;
}

// Tries all 2 * 2 * 2 = 8 settings of the three options, painting twice for each. A mismatch
// reports the settings along with the caller's text.
void expect_same_pixels(const std::vector<Entity_List*>& lists, const Zoom_view& view,
                        const std::string& what)
{
    for (const bool thick : {false, true})
        for (const bool fill : {false, true})
            for (const bool vertices : {false, true}) {
                // Filled in by position: thick lines, filled shapes, vertex marks. A new member
                // placed before these in Paint_options would shift their meaning without an error.
                const Paint_options options{thick, fill, vertices};
                EXPECT_EQ(painted(lists, options, view, true), painted(lists, options, view, false))
                    << what << " thick " << thick << " fill " << fill << " vertices " << vertices;
            }
}

TEST(Paint_pixels, the_fast_paint_matches_the_plain_one_for_random_drawings_and_views)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Random_drawing random(seed);
        const auto lists = random.lists();
        for (int v = 0; v < 3; ++v)
            expect_same_pixels(pointers(lists), random.view(), "seed " + std::to_string(seed));
    }
}

TEST(Paint_pixels, filled_shapes_paint_alike_fast_and_plain)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Random_drawing random(seed);
        auto list = std::make_unique<Entity_List>("List_fills");
        // Between 40 and 339 entities, about two thirds of them filled shapes, so fills and plain
        // entities lie over one another in one list.
        for (int i = random.pick(300) + 40; i > 0; --i)
            list->add_entity_to_list(random.pick(3) == 0 ? random.entity() : random.fill_entity());
        std::vector<std::unique_ptr<Entity_List>> lists;
        lists.push_back(std::move(list));
        for (int v = 0; v < 3; ++v)
            expect_same_pixels(pointers(lists), random.view(), "seed " + std::to_string(seed));
    }
}

// The index follows a list through appends and through being emptied.
TEST(Paint_pixels, a_list_changed_after_a_paint_paints_its_new_entities)
{
    Random_drawing random(99);
    auto lists = random.lists();
    const Zoom_view view = random.view();
    // This first paint matters: it lets an index be built for the lists before they change. The
    // later checks use the same lists and view, so an index left stale would show as differing
    // pixels.
    expect_same_pixels(pointers(lists), view, "before");
    for (int i = 0; i < 200; ++i)
        lists.front()->add_entity_to_list(random.entity());
    expect_same_pixels(pointers(lists), view, "after appending");
    // The entities now belong to taken and the last list is empty. If only one list was made,
    // front and back are the same list, and the loop below fills it again.
    auto taken = lists.back()->take_entities();
    expect_same_pixels(pointers(lists), view, "after taking");
    for (auto& entity : taken)
        lists.front()->add_entity_to_list(std::move(entity));
    expect_same_pixels(pointers(lists), view, "after moving");
}

// Entities near the ends of the double range: their spread overflows to
// infinity, which the index must still order.
TEST(Paint_pixels, a_list_spanning_the_whole_double_range_paints_as_the_plain_paint)
{
    // The largest double is about 1.8e308, so the distance from -huge to huge, 3.4e308, overflows
    // to infinity although each coordinate is finite.
    constexpr double huge = 1.7e308;
    auto list = std::make_unique<Entity_List>("List_far");
    for (int i = 0; i < 40; ++i) {
        // Even and odd lines start at opposite far corners and end near the origin. The circles at
        // 0 to 390 along x are the part that lies plainly in view.
        const double side = i % 2 == 0 ? huge : -huge;
        list->add_entity_to_list(
            std::make_unique<Line_>(make_point3D(side, -side, 0), make_point3D(i, i, 0), 1));
        list->add_entity_to_list(std::make_unique<Circle_>(make_point3D(i * 10.0, 0, 0), 5, 2));
    }
    std::vector<std::unique_ptr<Entity_List>> lists;
    lists.push_back(std::move(list));
    Zoom_view view;
    view.fit_to_extents({width, height}, 20, 20, -500, 500, -300, 300);
    expect_same_pixels(pointers(lists), view, "far");
}

} // namespace

// Texts placed by their baseline run in any direction from their point (right
// aligned: to its left), so the index must take their drawn box.
TEST(Paint_pixels, placed_texts_paint_alike_fast_and_plain)
{
    for (unsigned seed = 1; seed <= 2; ++seed) {
        Random_drawing random(seed);
        auto list = std::make_unique<Entity_List>("List_texts");
        // Enough texts that whole leaves of the index lie off the view.
        for (int i = 3000; i > 0; --i) {
            // Up to 12 letters, each text up to 40 units high, so one whose point is off the view
            // can still reach into it.
            const Point3D p = random.point();
            const std::string shown = random.text();
            // Hides the image height of the same name inside this loop; this one is in world
            // units.
            const double height = random.size() / 5;
            Text_groups groups;
            groups.horizontal = random.pick(3); // left, centre, right
            groups.vertical = random.pick(4);   // baseline to top
            groups.rotation_degrees = random.pick(360);
            groups.alignment_point = p;
            auto text = std::make_unique<Text_>(p, shown, height, random.colour());
            // The placement is worked out from the same point, height and letters as the text
            // itself; if they differed, the placed box would not belong to this text.
            text->placement = std::make_unique<const Text_placement>(place_text(groups, p, height, shown));
            list->add_entity_to_list(std::move(text));
        }
        std::vector<std::unique_ptr<Entity_List>> lists;
        lists.push_back(std::move(list));
        for (int v = 0; v < 4; ++v)
            expect_same_pixels(pointers(lists), random.view(), "seed " + std::to_string(seed));
    }
}
