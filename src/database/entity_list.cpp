/*
 * Keeps a list of owned entities together with running totals, so that counts and boxes are
 * answered without walking the list. Adding an entity updates the totals and drops the spatial
 * index; taking the entities out sets everything back to the empty state. A paint first settles
 * which entities to visit, building the index if it needs one, and then walks either those indices
 * or the whole list in ascending order. Line styles and stages refer to entities by position, so
 * they hold only while positions stay as they are.
 */
#include "database/entity_list.h"

#include <utility>

#include "database/dxf_layer.h"

#include "entities/entity.h"
#include "entities/later/raster_image.h"
#include "entities/later/wide_polyline.h"
#include "entities/later/wipeout.h"
#include "entities/polyline.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <limits>
#include <typeinfo>

std::int32_t entity_lists_in_memory = 0;

namespace {

// The search for the closest entity starts from this value and accepts only smaller ones, so an
// entity at exactly this squared distance is not found.
constexpr double no_closest_entity = 1.0e10;
constexpr double infinity = std::numeric_limits<double>::infinity();
// An inverted box: the first finite point replaces both bounds, and until then min <= max fails,
// which is how box_inside recognises an empty list.
const Point3D empty_box_max{-infinity, -infinity, -infinity};
const Point3D empty_box_min{infinity, infinity, infinity};
// Below this a list is painted whole: looking at an index would cost more.
constexpr std::size_t smallest_indexed_list = 32;
// How many entities a paint draws between looks at whether it is still
// wanted: often enough to stop within a millisecond or so.
constexpr std::size_t abandon_check_interval = 256;

// Polyline_ and the classes derived from it. Compared by exact type: a
// dynamic_cast per entity would dominate counting a large selection.
const Polyline_* as_polyline(const DXF_Entity& entity)
{
    // typeid on a reference gives the object's dynamic type. Exact comparison does not match
    // further derived classes, so a new class derived from Polyline_ must be named here or its
    // entities go missing from the open and closed counts.
    const std::type_info& type = typeid(entity);
    if (type == typeid(Polyline_) || type == typeid(Face3D_) || type == typeid(Wide_polyline_) ||
        type == typeid(Wipeout_) || type == typeid(Image_))
        return static_cast<const Polyline_*>(&entity);
    return nullptr;
}

} // namespace

Entity_List::Entity_List(std::string list_name)
    : name(std::move(list_name)), box_max_(empty_box_max), box_min_(empty_box_min), drawn_max_(empty_box_max),
      drawn_min_(empty_box_min)
{
    ++entity_lists_in_memory;
}

Entity_List::~Entity_List()
{
    // The order in which a vector destroys its elements is not something to rely on, so the loop
    // fixes it as first to last.
    for (auto& entity : entities_)
        entity.reset();
    --entity_lists_in_memory;
}

// The entity must not be null. It is measured once, here, before the push_back moves the pointer
// away; a later change to the entity does not reach the boxes or the counts.
void Entity_List::add_entity_to_list(std::unique_ptr<DXF_Entity> entity)
{
    index_.reset();
    entity->max_min_extents(box_max_, box_min_);
    // A single entity that does not measure what it draws turns this off for the whole list, and
    // it stays off until take_entities empties the list. The drawn box then covers only part of
    // the entities and drawn_extents no longer reads it.
    if (measures_drawn_box_ && entity->measures_drawn_extents())
        entity->drawn_extents(drawn_max_, drawn_min_);
    else
        measures_drawn_box_ = false;
    vertex_count_ += entity->count_points();
    line_count_ += entity->count_lines();
    if (const Polyline_* polyline = as_polyline(*entity))
        ++(polyline->closed ? closed_polyline_count_ : open_polyline_count_);
    entities_.push_back(std::move(entity));
}

// The list can be filled again afterwards, as totals, boxes and stages start over; name and
// parent_layer stay. The line styles are discarded here, so a caller who wants them must call
// take_line_styles first.
std::vector<std::unique_ptr<DXF_Entity>> Entity_List::take_entities()
{
    std::vector<std::unique_ptr<DXF_Entity>> taken(std::make_move_iterator(entities_.begin()),
                                                   std::make_move_iterator(entities_.end()));
    entities_.clear();
    stages_.clear();
    line_styles_.reset();
    index_.reset();
    vertex_count_ = 0;
    line_count_ = 0;
    open_polyline_count_ = 0;
    closed_polyline_count_ = 0;
    box_max_ = empty_box_max;
    box_min_ = empty_box_min;
    measures_drawn_box_ = true;
    drawn_max_ = empty_box_max;
    drawn_min_ = empty_box_min;
    return taken;
}

std::int32_t Entity_List::num_entities() const
{
    return static_cast<std::int32_t>(entities_.size());
}

void Entity_List::build_index() const
{
    if (!index_ && entities_.size() >= smallest_indexed_list)
        index_ = std::make_unique<Entity_index>(entities_);
}

// Every entity lies within the list's box: when the whole box is in view,
// all of them may reach it, and there is no index to build or look at.
bool Entity_List::box_inside(coord_convert map_fn, const Pixel_area& area) const
{
    if (!(box_min_.x <= box_max_.x && box_min_.y <= box_max_.y))
        return false;
    // Each axis maps on its own and in one direction, so two opposite corners bound the whole box
    // even when an axis is flipped and a lands below or to the right of b.
    const Screen_point a = map_fn(box_min_.x, box_min_.y);
    const Screen_point b = map_fn(box_max_.x, box_max_.y);
    const auto inside = [&](Screen_point p) {
        return p.X >= area.left && p.X <= area.right && p.Y >= area.top && p.Y <= area.bottom;
    };
    return inside(a) && inside(b);
}

// Tries the cheap answers first: a short list, no known area, or a box wholly in view all give
// null, meaning visit everything, without touching the index. An empty result is different from
// null: it means that nothing needs drawing.
const std::vector<std::uint32_t>* Entity_List::entities_to_visit(Canvas& canvas, coord_convert map_fn,
                                                                 bool pass_over_hidden,
                                                                 std::vector<std::uint32_t>& storage) const
{
    if (!pass_over_hidden || entities_.size() < smallest_indexed_list)
        return nullptr;
    const std::optional<Pixel_area> area = canvas.visible_area();
    if (!area || box_inside(map_fn, *area))
        return nullptr;
    build_index();
    storage.clear();
    index_->entities_reaching(map_fn, *area, storage);
    // When every entity was chosen, null lets the caller walk the list directly rather than
    // through the indices.
    if (storage.size() == entities_.size())
        return nullptr;
    return &storage;
}

template <class Visit>
void Entity_List::visit_to_draw(Canvas& canvas, coord_convert map_fn, bool pass_over_hidden,
                                Visit visit) const
{
    // The entities lie wherever the pool put them, so a walk over a long list
    // waits on memory at each one; asking for a few ahead overlaps the waits.
    constexpr std::size_t ahead = 8;
    std::vector<std::uint32_t> storage;
    if (const auto* chosen = entities_to_visit(canvas, map_fn, pass_over_hidden, storage)) {
        const std::size_t count = chosen->size();
        for (std::size_t k = 0; k < count; ++k) {
            if (k % abandon_check_interval == 0 && canvas.paint_abandoned())
                return;
            if (k + ahead < count)
                __builtin_prefetch(entities_[(*chosen)[k + ahead]].get());
            visit(*entities_[(*chosen)[k]], (*chosen)[k]);
        }
        return;
    }
    const std::size_t count = entities_.size();
    for (std::size_t k = 0; k < count; ++k) {
        // The check also runs at k = 0, so a paint already abandoned draws nothing; after that it
        // comes at 256, 512 and so on.
        if (k % abandon_check_interval == 0 && canvas.paint_abandoned())
            return;
        if (k + ahead < count)
            __builtin_prefetch(entities_[k + ahead].get());
        visit(*entities_[k], static_cast<std::uint32_t>(k));
    }
}

void Entity_List::draw_entities(Canvas& canvas, coord_convert map_fn, bool pass_over_hidden,
                                const Line_style_view& styles) const
{
    if (!styles.draws_styles() || !class_takes_line_style(name)) {
        visit_to_draw(canvas, map_fn, pass_over_hidden,
                      [&](const DXF_Entity& entity, std::uint32_t) { entity.Draw(canvas, map_fn); });
        return;
    }
    static const Line_style no_layer_style;
    const Line_style& layer_style = parent_layer != nullptr ? parent_layer->line_style : no_layer_style;
    Line_style_pen pen(canvas, styles);
    pen.use(layer_style);
    // Most entities follow their layer: only an entity with an entry, or the
    // first after one, changes the pen.
    Line_style_cursor cursor(line_styles_.get());
    // -1 stands for the layer's style, which the pen already holds, so leading entities without an
    // entry cause no change. With styles -1, -1, 2, 2, -1 the pen changes twice: at the third
    // entity and at the fifth.
    std::int64_t current = -1;
    visit_to_draw(canvas, map_fn, pass_over_hidden, [&](const DXF_Entity& entity, std::uint32_t index) {
        const std::int64_t style = cursor.style_at(index);
        if (style != current) {
            pen.use(style < 0 ? layer_style : line_styles_->styles()[static_cast<std::size_t>(style)]);
            current = style;
        }
        entity.Draw(canvas, map_fn);
    });
    pen.reset();
}

void Entity_List::set_line_style(std::uint32_t index, const Line_style& style)
{
    if (!line_styles_)
        line_styles_ = std::make_unique<Line_style_overrides>();
    line_styles_->add(index, style);
}

// Must be called before the entities of the stage are added, because the start recorded is the
// current size. With 5 entities held, entering stage 2 records {2, 5}: entities 0 to 4 stay in the
// earlier stage. Stage 0, or the stage already open, adds no record. Two stages entered with
// nothing added between them share the same start.
void Entity_List::enter_stage(std::uint32_t stage)
{
    if (stage > (stages_.empty() ? 0 : stages_.back().stage))
        stages_.push_back({stage, static_cast<std::uint32_t>(entities_.size())});
}

// Works on its own for any range: it makes its own pen and cursor and starts from the layer's
// style, so nothing carries over from the range before. An end beyond the list is cut to its size.
void Entity_List::draw_range(Canvas& canvas, coord_convert map_fn, std::size_t first, std::size_t end,
                             const std::vector<std::uint32_t>* chosen, const Line_style_view& styles) const
{
    end = std::min(end, entities_.size());
    const bool styled = styles.draws_styles() && class_takes_line_style(name);
    static const Line_style no_layer_style;
    const Line_style& layer_style = parent_layer != nullptr ? parent_layer->line_style : no_layer_style;
    std::optional<Line_style_pen> pen;
    if (styled) {
        pen.emplace(canvas, styles);
        pen->use(layer_style);
    }
    // Starts at the first entry; the first style_at call skips the entries that lie before the
    // range.
    Line_style_cursor cursor(line_styles_.get());
    std::int64_t current = -1;
    const auto draw = [&](std::size_t index) {
        if (styled) {
            const std::int64_t style = cursor.style_at(static_cast<std::uint32_t>(index));
            if (style != current) {
                pen->use(style < 0 ? layer_style : line_styles_->styles()[static_cast<std::size_t>(style)]);
                current = style;
            }
        }
        entities_[index]->Draw(canvas, map_fn);
    };
    std::size_t drawn = 0;
    // Counts the entities drawn in this call, not their indices, so a range starting at 1000 still
    // asks the canvas before its first entity and then after every 256.
    const auto wanted = [&] { return drawn++ % abandon_check_interval != 0 || !canvas.paint_abandoned(); };
    // Null means the whole range, whereas an empty vector draws nothing. With chosen 3, 8, 12, 20
    // and the range 5 to 15, lower_bound lands on 8 and the loop stops at 20, drawing 8 and 12.
    if (chosen == nullptr) {
        for (std::size_t k = first; k < end && wanted(); ++k)
            draw(k);
    } else {
        // The chosen entities ascend: those of the range are a run.
        for (auto at = std::lower_bound(chosen->begin(), chosen->end(), first);
             at != chosen->end() && *at < end && wanted(); ++at)
            draw(*at);
    }
    if (pen)
        pen->reset();
}

void Entity_List::draw_entity_vertices(Canvas& canvas, coord_convert map_fn, bool pass_over_hidden) const
{
    visit_to_draw(canvas, map_fn, pass_over_hidden,
                  [&](const DXF_Entity& entity, std::uint32_t) { entity.DrawVertices(canvas, map_fn); });
}

std::int32_t Entity_List::num_vertices() const
{
    return static_cast<std::int32_t>(vertex_count_);
}

std::int32_t Entity_List::num_lines() const
{
    return static_cast<std::int32_t>(line_count_);
}

std::int32_t Entity_List::num_open_polylines() const
{
    return open_polyline_count_;
}

std::int32_t Entity_List::num_closed_polylines() const
{
    return closed_polyline_count_;
}

void Entity_List::max_min_extents(Point3D& emax, Point3D& emin) const
{
    // Each bound only moves to a strictly larger (smaller) value, so the
    // outcome is the first value reaching the extreme: whether it is met one
    // entity at a time or in this list's own box is the same.
    if (entities_.empty())
        return;
    max_bound(emax, box_max_);
    min_bound(emin, box_min_);
}

void Entity_List::drawn_extents(Point3D& emax, Point3D& emin) const
{
    if (entities_.empty())
        return;
    // Falls back to the full extents of all entities, since the drawn box lacks those added from
    // the first unmeasured one on.
    if (!measures_drawn_box_) {
        max_min_extents(emax, emin);
        return;
    }
    max_bound(emax, drawn_max_);
    min_bound(emin, drawn_min_);
}

// Looks at every entity, without the index. The strict comparison keeps the earlier entity on a
// tie.
double Entity_List::find_closest_entity_2D(const Point3D& p, DXF_Entity*& closest) const
{
    double best = no_closest_entity;
    for (const auto& entity : entities_) {
        const double distance = entity->closest_vertex_square_distance_2D(p);
        if (distance < best) {
            closest = entity.get();
            best = distance;
        }
    }
    return best;
}

DXF_Entity* Entity_List::find_containing_entity_2D(const Point3D& p) const
{
    for (const auto& entity : entities_) {
        if (entity->is_point_inside_object2D(p))
            return entity.get();
    }
    return nullptr;
}
