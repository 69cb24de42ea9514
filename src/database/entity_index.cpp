#include "database/entity_index.h"

#include "entities/entity.h"
#include "entities/insert.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace {

// Pixels every entity may reach beyond its extents: vertex marks, thick pens
// and rounding all stay well inside.
constexpr std::int64_t pixel_margin = 16;
constexpr std::uint32_t node_size = 16;
constexpr double infinity = std::numeric_limits<double>::infinity();

// A canvas that draws nothing: an entity's Draw through it shows which world
// points the entity maps.
class Probe_canvas final : public Canvas {
public:
    Screen_colour pen_colour() const override { return pen_colour_; }
    void set_pen_colour(Screen_colour colour) override { pen_colour_ = colour; }
    int pen_width() const override { return 1; }
    void set_pen_width(int) override {}
    void set_brush(Brush_style, Screen_colour) override {}
    int font_height() const override { return font_height_; }
    void set_font_height(int height) override { font_height_ = height; }
    Screen_colour font_colour() const override { return font_colour_; }
    void set_font_colour(Screen_colour colour) override { font_colour_ = colour; }
    void set_font_face(Font_face) override {}
    void move_to(Screen_point) override {}
    void line_to(Screen_point) override {}
    void ellipse(Screen_point, Screen_point) override {}
    void arc(Screen_point, Screen_point, Screen_point, Screen_point) override {}
    void polygon(const Screen_point*, int) override {}
    void polyline(const Screen_point*, int) override {}
    void text_out(Screen_point, std::string_view) override {}
    void set_pixel(Screen_point, Screen_colour) override {}

private:
    Screen_colour pen_colour_ = 0;
    Screen_colour font_colour_ = 0;
    int font_height_ = 0;
};

struct Entity_reach {
    double min_x = infinity, min_y = infinity, max_x = -infinity, max_y = -infinity;
    double text_height = 0;
    std::uint32_t text_length = 0;
    bool finite = true;

    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            finite = false;
            return;
        }
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
    void add_text(const Text_& text)
    {
        if (text.placement) {
            // Placed by its baseline, in any direction: its drawn box says
            // where it reaches.
            add_extents(text);
            return;
        }
        add(text.p1.x, text.p1.y);
        if (!std::isfinite(text.height))
            finite = false;
        text_height = std::max(text_height, std::abs(text.height));
        text_length = std::max(text_length, static_cast<std::uint32_t>(text.textstr.size()));
    }
    void add_extents(const DXF_Entity& entity)
    {
        Point3D emax = make_point3D(-infinity, -infinity, -infinity);
        Point3D emin = make_point3D(infinity, infinity, infinity);
        entity.max_min_extents(emax, emin);
        if (emin.x <= emax.x && emin.y <= emax.y) {
            add(emin.x, emin.y);
            add(emax.x, emax.y);
        }
    }
    bool usable() const { return finite && min_x <= max_x && min_y <= max_y; }
};

// Every world point the entity's own drawing maps, its extents, its whole
// circle and its texts. Texts map their height from the origin, which is no
// place they draw at, so their points are taken from the text itself.
Entity_reach reach_of(const DXF_Entity& entity)
{
    Entity_reach reach;
    Probe_canvas probe;
    Entity_reach mapped;
    const auto record_mapped = [&mapped](double x, double y) {
        mapped.add(x, y);
        return Screen_point{};
    };
    entity.Draw(probe, record_mapped);
    reach.finite = mapped.finite;

    // What it maps and its extents; a circle or arc reaches its whole circle.
    const auto add_drawn = [&] {
        if (mapped.min_x <= mapped.max_x) {
            reach.add(mapped.min_x, mapped.min_y);
            reach.add(mapped.max_x, mapped.max_y);
        }
        reach.add_extents(entity);
    };
    // Most entities are of a class that is no insert, text or circle: no
    // cast needs asking (a failed cast walks the class tree by name).
    const std::type_info& type = typeid(entity);
    if (type == typeid(Line_) || type == typeid(Polyline_) || type == typeid(Face3D_) ||
        type == typeid(Point_)) {
        add_drawn();
        return reach;
    }
    if (const auto* insert = dynamic_cast<const Insert_*>(&entity)) {
        reach.add(insert->p1.x, insert->p1.y);
        for (int i = 0; i < insert->num_attribs; ++i)
            reach.add_text(*insert->attribs[static_cast<std::size_t>(i)]);
        return reach;
    }
    if (const auto* text = dynamic_cast<const Text_*>(&entity)) {
        reach.add_text(*text);
        return reach;
    }
    add_drawn();
    if (const auto* circle = dynamic_cast<const Circle_*>(&entity)) {
        reach.add(circle->p1.x - circle->radius, circle->p1.y - circle->radius);
        reach.add(circle->p1.x + circle->radius, circle->p1.y + circle->radius);
    }
    return reach;
}

// Place along a curve that keeps near boxes near in the order.
std::uint32_t spread_bits(std::uint32_t v)
{
    v &= 0xFFFF;
    v = (v | (v << 8)) & 0x00FF00FF;
    v = (v | (v << 4)) & 0x0F0F0F0F;
    v = (v | (v << 2)) & 0x33333333;
    v = (v | (v << 1)) & 0x55555555;
    return v;
}

std::uint32_t grid_step(double value, double low, double span)
{
    if (!(span > 0))
        return 0;
    const double t = (value - low) / span * 65535.0;
    if (!(t > 0)) // NaN too, when the spread overflows to infinity
        return 0;
    return static_cast<std::uint32_t>(std::min(t, 65535.0));
}

} // namespace

Entity_index::Entity_index(const std::vector<std::unique_ptr<DXF_Entity>>& entities)
    : entity_count_(entities.size())
{
    std::vector<Reach> reaches;
    reaches.reserve(entities.size());
    std::vector<std::uint32_t> placed;
    placed.reserve(entities.size());
    double low_x = infinity, low_y = infinity, high_x = -infinity, high_y = -infinity;
    // The entities lie wherever the pool put them: asking for a few ahead
    // overlaps the waits on memory, which are most of the walk otherwise.
    constexpr std::size_t ahead = 8;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (i + ahead < entities.size())
            __builtin_prefetch(entities[i + ahead].get());
        const Entity_reach r = reach_of(*entities[i]);
        reaches.push_back({r.min_x, r.min_y, r.max_x, r.max_y, r.text_height, r.text_length});
        if (!r.usable()) {
            always_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        placed.push_back(static_cast<std::uint32_t>(i));
        low_x = std::min(low_x, r.min_x), high_x = std::max(high_x, r.max_x);
        low_y = std::min(low_y, r.min_y), high_y = std::max(high_y, r.max_y);
    }
    if (placed.empty())
        return;

    std::vector<std::uint64_t> keyed;
    keyed.reserve(placed.size());
    for (const std::uint32_t i : placed) {
        const Reach& r = reaches[i];
        const std::uint32_t gx = grid_step((r.min_x + r.max_x) / 2, low_x, high_x - low_x);
        const std::uint32_t gy = grid_step((r.min_y + r.max_y) / 2, low_y, high_y - low_y);
        const std::uint64_t key = spread_bits(gx) | (spread_bits(gy) << 1);
        keyed.push_back((key << 32) | i);
    }
    std::sort(keyed.begin(), keyed.end());
    order_.reserve(keyed.size());
    for (const std::uint64_t k : keyed)
        order_.push_back(static_cast<std::uint32_t>(k));

    const auto merged = [](Reach a, const Reach& b) {
        a.min_x = std::min(a.min_x, b.min_x), a.max_x = std::max(a.max_x, b.max_x);
        a.min_y = std::min(a.min_y, b.min_y), a.max_y = std::max(a.max_y, b.max_y);
        a.text_height = std::max(a.text_height, b.text_height);
        a.text_length = std::max(a.text_length, b.text_length);
        return a;
    };
    for (std::uint32_t first = 0; first < order_.size(); first += node_size) {
        const auto count =
            std::min<std::uint32_t>(node_size, static_cast<std::uint32_t>(order_.size()) - first);
        Reach r = reaches[order_[first]];
        for (std::uint32_t k = 1; k < count; ++k)
            r = merged(r, reaches[order_[first + k]]);
        nodes_.push_back({r, first, count, true});
    }
    std::size_t level_begin = 0;
    while (nodes_.size() - level_begin > 1) {
        const std::size_t level_end = nodes_.size();
        for (std::size_t first = level_begin; first < level_end; first += node_size) {
            const auto count =
                static_cast<std::uint32_t>(std::min<std::size_t>(node_size, level_end - first));
            Reach r = nodes_[first].reach;
            for (std::uint32_t k = 1; k < count; ++k)
                r = merged(r, nodes_[first + k].reach);
            nodes_.push_back({r, static_cast<std::uint32_t>(first), count, false});
        }
        level_begin = level_end;
    }
}

bool Entity_index::node_may_reach(const Node& node, coord_convert map_fn, const Pixel_area& area) const
{
    const Reach& r = node.reach;
    const Screen_point a = map_fn(r.min_x, r.min_y);
    const Screen_point b = map_fn(r.max_x, r.max_y);
    // Text runs right and down from its point: a cell of its mapped height
    // plus 2 (half as much again for fonts sized by the em), glyphs at most
    // two cells wide each.
    std::int64_t text_right = 0;
    std::int64_t text_down = 0;
    if (r.text_length != 0) {
        const std::int64_t height = std::abs(std::int64_t{map_fn(0, r.text_height).Y} - map_fn(0, 0).Y);
        text_down = (height + 4) * 3 / 2;
        text_right = text_down * 2 * r.text_length;
    }
    return std::max<std::int64_t>(a.X, b.X) + pixel_margin + text_right >= area.left &&
           std::min<std::int64_t>(a.X, b.X) - pixel_margin <= area.right &&
           std::max<std::int64_t>(a.Y, b.Y) + pixel_margin + text_down >= area.top &&
           std::min<std::int64_t>(a.Y, b.Y) - pixel_margin <= area.bottom;
}

void Entity_index::collect(const Node& node, coord_convert map_fn, const Pixel_area& area,
                           std::vector<std::uint32_t>& out) const
{
    if (!node_may_reach(node, map_fn, area))
        return;
    if (node.leaf) {
        out.insert(out.end(), order_.begin() + node.first, order_.begin() + node.first + node.count);
        return;
    }
    for (std::uint32_t k = 0; k < node.count; ++k)
        collect(nodes_[node.first + k], map_fn, area, out);
}

void Entity_index::entities_reaching(coord_convert map_fn, const Pixel_area& area,
                                     std::vector<std::uint32_t>& out) const
{
    out.insert(out.end(), always_.begin(), always_.end());
    if (!nodes_.empty())
        collect(nodes_.back(), map_fn, area, out);
    if (out.size() * 8 < entity_count_) {
        std::sort(out.begin(), out.end());
        return;
    }
    // Most entities reach the area: marking them costs less than sorting.
    std::vector<bool> marked(entity_count_, false);
    for (const std::uint32_t i : out)
        marked[i] = true;
    out.clear();
    for (std::size_t i = 0; i < entity_count_; ++i)
        if (marked[i])
            out.push_back(static_cast<std::uint32_t>(i));
}
