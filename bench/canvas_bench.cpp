// Paint cost of the QPainter canvas.
//
// - line_draw: one Line_::Draw through PainterCanvas onto a QImage, beside the
//   same line drawn straight with QPainter.
// - paint: a whole drawing of mixed entities, drawn list by list through the
//   entities and the canvas as the main window paints, against a plain QPainter
//   loop that maps and draws the same primitives itself.
//
// The drawing is generated in memory with the same mix as bench/gen_large.py
// (fixed seed), so the figures do not depend on the reader.
#include "entities/insert.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "platform/qt/painter_canvas.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// Image and world share a 4:3 shape, but the fixed margins make the usable area 1560 x 1160, which
// is not quite 4:3.
constexpr int image_width = 1600;
constexpr int image_height = 1200;
constexpr double world_width = 100000.0;
constexpr double world_height = 75000.0;
constexpr int layer_count = 20;

// World to screen as the view fits the drawing: margins 20, y turned over.
struct Fit_view {
    // The smaller ratio wins so that both directions fit: min(1560 / 100000, 1160 / 75000) is
    // about 0.01547, so the height decides and the drawing ends about 1547 pixels right of the
    // left margin.
    double scale = std::min((image_width - 40) / world_width, (image_height - 40) / world_height);
    double left = 20.0;
    double bottom = image_height - 20.0;

    // Rounds to the nearest pixel. World (0, 0) lands on (20, 1180) and the top edge, y = 75000,
    // on row 20.
    Screen_point operator()(double x, double y) const
    {
        return {static_cast<std::int32_t>(std::lround(left + x * scale)),
                static_cast<std::int32_t>(std::lround(bottom - y * scale))};
    }
};

enum class Kind { point, text, insert, line, circle, arc, polyline, face };

// One entity list: the entities of one class on one layer, in drawing order.
struct Entity_list {
    int layer;
    // Plain_painter casts by this value without a check, so every entity in the list must be of
    // the class it names.
    Kind kind;
    std::vector<std::unique_ptr<DXF_Entity>> entities;
};

struct Drawing {
    std::vector<Entity_list> lists;
    // Stays 0 until drawing_of has filled the lists, and so doubles as the mark of a finished
    // drawing.
    std::size_t entity_count = 0;
};

// Builds one entity at a random place. The draws come from the caller's single generator, so an
// added or removed draw changes all entities after it. The index goes into text strings alone.
std::unique_ptr<DXF_Entity> make_entity(Kind kind, std::mt19937& random, std::size_t index)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto between = [&](double low, double high) { return low + unit(random) * (high - low); };
    const int colour = std::uniform_int_distribution<int>(1, 12)(random);
    const Point3D at{unit(random) * world_width, unit(random) * world_height, 0.0};
    switch (kind) {
    case Kind::point:
        return std::make_unique<Point_>(at, colour);
    case Kind::text:
        return std::make_unique<Text_>(at, "Text " + std::to_string(index), between(20.0, 220.0), colour);
    case Kind::insert: {
        const int count = std::uniform_int_distribution<int>(1, 3)(random);
        std::vector<std::unique_ptr<Attrib_>> attributes;
        // Each attribute sits 8 units below the one before: the second of an insert at y = 100 is
        // at 84.
        for (int a = 1; a <= count; ++a)
            attributes.push_back(std::make_unique<Attrib_>(
                Point3D{at.x, at.y - 8.0 * a, 0.0}, "V" + std::to_string(index) + "-" + std::to_string(a),
                "TAG" + std::to_string(a), 2.5, colour));
        return std::make_unique<Insert_>(at, colour, std::span(attributes));
    }
    case Kind::line:
        return std::make_unique<Line_>(at, Point3D{at.x + between(-400, 400), at.y + between(-400, 400), 0.0},
                                       colour);
    case Kind::circle:
        return std::make_unique<Circle_>(at, between(1.0, 301.0), colour);
    case Kind::arc:
        return std::make_unique<Arc_>(at, between(1.0, 301.0), between(0, 360), between(0, 360), colour);
    // The vertices go round the centre at equal angles, each at 0.6 to 1.0 of the radius, which
    // gives an uneven ring. The first point is not repeated at the end; the closed flag, set for
    // about one in three, stands for the last edge.
    case Kind::polyline: {
        const int count = std::uniform_int_distribution<int>(4, 40)(random);
        const bool closed = std::uniform_int_distribution<int>(0, 2)(random) == 0;
        const double radius = between(50.0, 550.0);
        std::vector<Point3D> points;
        for (int v = 0; v < count; ++v) {
            const double r = radius * between(0.6, 1.0);
            const double angle = 2.0 * std::numbers::pi * v / count;
            points.push_back({at.x + r * std::cos(angle), at.y + r * std::sin(angle), 0.0});
        }
        return std::make_unique<Polyline_>(count, points.data(), colour, closed);
    }
    case Kind::face: {
        const double size = between(20.0, 420.0);
        const Point3D corners[]{
            at, {at.x + size, at.y, 0}, {at.x + size, at.y + size, 0}, {at.x, at.y + size, 0}};
        // About one face in four is a triangle and passes a count of 3, leaving the fourth corner
        // unused.
        return std::make_unique<Face3D_>(std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 3 : 4,
                                         corners, colour);
    }
    }
    return nullptr;
}

// The mix of bench/gen_large.py: weights per kind.
const std::vector<std::pair<Kind, int>> mix{
    {Kind::line, 27},  {Kind::circle, 10}, {Kind::arc, 10},  {Kind::polyline, 13},
    {Kind::point, 10}, {Kind::text, 15},   {Kind::face, 10}, {Kind::insert, 5},
};

// Generates a drawing on the first request for its size and keeps it until the program ends, so
// both paint benchmarks work on the same entities. The reference stays valid when other sizes are
// added, because std::map does not move its elements.
const Drawing& drawing_of(std::size_t entity_count)
{
    static std::map<std::size_t, Drawing> drawings;
    Drawing& drawing = drawings[entity_count];
    // A new map entry has a count of 0 and falls through to be filled; a request for 0 entities
    // returns the empty drawing here.
    if (drawing.entity_count == entity_count)
        return drawing;
    std::vector<Kind> kinds;
    for (const auto& [kind, weight] : mix)
        kinds.insert(kinds.end(), static_cast<std::size_t>(weight), kind);
    // Lists by layer, and within a layer by class, as layers file them.
    std::map<std::pair<int, Kind>, std::size_t> list_index;
    // The standard fixes the sequence of this generator but not how the distributions use it, so
    // another standard library may give a different drawing from the same seed.
    std::mt19937 random(12);
    for (std::size_t i = 0; i < entity_count; ++i) {
        const Kind kind = kinds[std::uniform_int_distribution<std::size_t>(0, kinds.size() - 1)(random)];
        const int layer = std::uniform_int_distribution<int>(0, layer_count - 1)(random);
        // The offered index is the place the next list will take. It is kept if the pair is new,
        // and the list must then be appended at once; for a known pair the earlier index comes
        // back.
        auto [found, added] = list_index.try_emplace({layer, kind}, drawing.lists.size());
        if (added)
            drawing.lists.push_back({layer, kind, {}});
        drawing.lists[found->second].entities.push_back(make_entity(kind, random, i));
    }
    // Sorting moves the lists and makes list_index stale, so it has to follow the loop. Being
    // stable, it leaves the lists of one layer in the order in which their first entities came up.
    std::stable_sort(drawing.lists.begin(), drawing.lists.end(),
                     [](const Entity_list& a, const Entity_list& b) { return a.layer < b.layer; });
    drawing.entity_count = entity_count;
    return drawing;
}

// One image serves all the benchmarks here, so each has to clear it before painting.
QImage& target_image()
{
    static QImage image(image_width, image_height, QImage::Format_RGB32);
    return image;
}

void paint_through_canvas(QImage& image, const Drawing& drawing)
{
    // The canvas is built on the painter and so is declared after it, to be destroyed first. Both
    // are made anew for each paint, and their setup counts in the measured time.
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    const Fit_view view;
    canvas.set_font_face(Font_face::serif);
    canvas.set_pen_width(1);
    canvas.set_pen_colour(0);
    canvas.set_brush(Brush_style::hollow, 0);
    for (const Entity_list& list : drawing.lists)
        for (const auto& entity : list.entities)
            entity->Draw(canvas, view);
}

// What a program would write to draw the same primitives straight with QPainter.
class Plain_painter {
public:
    // Same output as the canvas: no antialiasing, text heights as cell heights.
    explicit Plain_painter(QImage& image) : painter_(&image), font_(QStringLiteral("DejaVu Serif"))
    {
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, false);
        // Has to agree with the initial colour_ of 0, as pen() skips a colour it believes is
        // already set.
        painter_.setPen(QColor(Qt::black));
        painter_.setBrush(Qt::NoBrush);
        font_.setStyleStrategy(QFont::NoAntialias);
        // Measured at 1000 pixels to get a finely resolved ratio of cell height to font size,
        // which text() uses to turn a cell height into a pixel size.
        font_.setPixelSize(1000);
        cell_per_em_ = QFontMetricsF(font_).height() / 1000.0;
    }

    void draw(const Entity_list& list)
    {
        for (const auto& entity : list.entities) {
            pen(entity->colour);
            switch (list.kind) {
            case Kind::point:
                cross(static_cast<const Point_&>(*entity).p1);
                break;
            case Kind::text:
                text(static_cast<const Text_&>(*entity));
                break;
            case Kind::insert: {
                const auto& insert = static_cast<const Insert_&>(*entity);
                cross(insert.p1);
                for (int a = 0; a < insert.num_attribs; ++a) {
                    // Attributes carry their own colour; the pen call at the top of the loop sets
                    // the right one again for the next entity.
                    pen(insert.attribs[static_cast<std::size_t>(a)]->colour);
                    text(*insert.attribs[static_cast<std::size_t>(a)]);
                }
                break;
            }
            case Kind::line: {
                const auto& line = static_cast<const Line_&>(*entity);
                const Screen_point p = view_(line.p1.x, line.p1.y), q = view_(line.p2.x, line.p2.y);
                painter_.drawLine(p.X, p.Y, q.X, q.Y);
                break;
            }
            // Arcs share the circle's path, and the list's kind tells the two apart.
            case Kind::circle:
            case Kind::arc:
                circle_or_arc(static_cast<const Circle_&>(*entity), list.kind == Kind::arc);
                break;
            case Kind::polyline:
            case Kind::face:
                polyline(static_cast<const Polyline_&>(*entity));
                break;
            }
        }
    }

private:
    // Pens are made once per colour, as a careful hand-written loop would.
    void pen(Screen_colour colour)
    {
        if (colour == colour_)
            return;
        colour_ = colour;
        auto found = pens_.find(colour);
        // The lowest byte of the colour is red, the next green and the third blue, so 0x0000FF
        // makes a red pen.
        if (found == pens_.end())
            found =
                pens_
                    .emplace(colour, QPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF)))
                    .first;
        painter_.setPen(found->second);
    }

    void cross(const Point3D& at)
    {
        const Screen_point p = view_(at.x, at.y);
        painter_.drawLine(p.X - 2, p.Y - 2, p.X + 2, p.Y + 2);
        painter_.drawLine(p.X - 2, p.Y + 2, p.X + 2, p.Y - 2);
    }

    void text(const Text_& text)
    {
        // Both ends are rounded to pixels before the subtraction. A height of 220 units maps to
        // rows 1180 and 1177 and gives 3 + 2 = 5.
        const int height = view_(0, 0).Y - view_(0, text.height).Y + 2;
        // The text rounds to no height at all and is skipped; in this view that happens up to
        // about 32 units.
        if (height == 2)
            return;
        // The font is set again just when the height changes. Were the cell 1.25 times the font
        // size, a height of 5 would ask for 4 pixels; the lower bound of 1 is there because Qt
        // refuses a pixel size of 0.
        if (height != font_height_) {
            font_height_ = height;
            font_.setPixelSize(std::max(static_cast<int>(std::lround(height / cell_per_em_)), 1));
            painter_.setFont(font_);
        }
        const Screen_point p = view_(text.p1.x, text.p1.y);
        painter_.drawText(p.X, p.Y + height,
                          QString::fromUtf8(text.textstr.data(), qsizetype(text.textstr.size())));
    }

    void circle_or_arc(const Circle_& circle, bool is_arc)
    {
        // The lower left corner in world terms. As y is turned over, it has the larger Y on
        // screen, and b, the upper right corner, the smaller.
        const Screen_point a = view_(circle.p1.x - circle.radius, circle.p1.y - circle.radius);
        const Screen_point b = view_(circle.p1.x + circle.radius, circle.p1.y + circle.radius);
        // A circle less than two pixels across in either direction becomes a dot. The test also
        // ensures that the box below is at least 1 x 1.
        if (!(a.X + 1 < b.X && b.Y + 1 < a.Y)) {
            painter_.drawPoint(a.X, a.Y);
            return;
        }
        // QRect takes the top left corner and a size, hence b.Y for the top. Corners a (100, 120)
        // and b (110, 110) give a box at (100, 110) of 9 x 9.
        const QRect box(a.X, b.Y, b.X - a.X - 1, a.Y - b.Y - 1);
        if (!is_arc) {
            painter_.drawEllipse(box);
            return;
        }
        const auto& arc = static_cast<const Arc_&>(circle);
        const double degrees = 180.0 / std::numbers::pi;
        // fmod keeps the sign of its first argument, so 720 is added to make the sweep positive:
        // from 350 to 10 degrees is -340 + 720 = 380, which leaves 20. Qt counts angles in
        // sixteenths of a degree, so that is passed as 320.
        const double sweep = std::fmod((arc.angle2 - arc.angle1) * degrees + 720.0, 360.0);
        painter_.drawArc(box, static_cast<int>(arc.angle1 * degrees * 16), static_cast<int>(sweep * 16));
    }

    void polyline(const Polyline_& polyline)
    {
        // The buffer is a member so that its memory is reused from one polyline to the next.
        points_.resize(static_cast<std::size_t>(polyline.numvertices()));
        for (int i = 0; i < polyline.numvertices(); ++i) {
            const Point3D v = polyline.vertex(i);
            const Screen_point p = view_(v.x, v.y);
            points_[static_cast<std::size_t>(i)] = QPoint(p.X, p.Y);
        }
        // drawPolygon joins the last point to the first. With the brush off it draws just the
        // outline, like drawPolyline.
        if (polyline.closed)
            painter_.drawPolygon(points_.data(), polyline.numvertices());
        else
            painter_.drawPolyline(points_.data(), polyline.numvertices());
    }

    QPainter painter_;
    Fit_view view_;
    QFont font_;
    int font_height_ = 0;
    double cell_per_em_ = 1.0;
    Screen_colour colour_ = 0;
    std::vector<QPoint> points_;
    std::map<Screen_colour, QPen> pens_;
};

void paint_plain(QImage& image, const Drawing& drawing)
{
    Plain_painter painter(image);
    for (const Entity_list& list : drawing.lists)
        painter.draw(list);
}

void BM_line_draw_through_canvas(benchmark::State& state)
{
    QImage& image = target_image();
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    // A length of 10 runs from (100, 100) to (110, 106), on screen from (100, 900) to (110, 894).
    const double length = static_cast<double>(state.range(0));
    const Line_ line({100.0, 100.0, 0.0}, {100.0 + length, 100.0 + length * 0.6, 0.0}, 5);
    const auto view = [](double x, double y) {
        return Screen_point{static_cast<std::int32_t>(std::lround(x)),
                            static_cast<std::int32_t>(std::lround(1000.0 - y))};
    };
    // Painter, canvas and line exist before the loop, so the time is that of Draw alone.
    for (auto _ : state)
        line.Draw(canvas, view);
}
BENCHMARK(BM_line_draw_through_canvas)->Arg(10)->Arg(100);

void BM_line_plain_qpainter(benchmark::State& state)
{
    QImage& image = target_image();
    image.fill(Qt::white);
    QPainter painter(&image);
    // Blue is number 5 in the DXF colour index, the number the benchmark above gives its line.
    painter.setPen(QColor(0, 0, 255));
    const double length = static_cast<double>(state.range(0));
    const Point3D p1{100.0, 100.0, 0.0}, p2{100.0 + length, 100.0 + length * 0.6, 0.0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(&p1);
        // Rounding and turning y over stay inside the loop, since Draw also has to map its points
        // on each call.
        painter.drawLine(static_cast<int>(std::lround(p1.x)), static_cast<int>(std::lround(1000.0 - p1.y)),
                         static_cast<int>(std::lround(p2.x)), static_cast<int>(std::lround(1000.0 - p2.y)));
    }
}
BENCHMARK(BM_line_plain_qpainter)->Arg(10)->Arg(100);

template <void (*Paint)(QImage&, const Drawing&)> void BM_paint(benchmark::State& state)
{
    // Fetched before the loop, so generating the drawing is not timed.
    const Drawing& drawing = drawing_of(static_cast<std::size_t>(state.range(0)));
    QImage& image = target_image();
    for (auto _ : state) {
        // Clearing the image is left out of the time.
        state.PauseTiming();
        image.fill(Qt::white);
        state.ResumeTiming();
        Paint(image, drawing);
    }
    state.counters["entities"] = static_cast<double>(drawing.entity_count);
}
BENCHMARK(BM_paint<paint_through_canvas>)
    ->Name("BM_paint_through_canvas")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK(BM_paint<paint_plain>)
    ->Name("BM_paint_plain_qpainter")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. A value already given by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes the library's own flags out of argv; whatever is left is reported as an error by the
    // next call.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
