#pragma once

#include "database/entity_index.h"
#include "database/line_style_overrides.h"
#include "geometry/point3d.h"
#include "platform/canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DXF_Entity;
class DXF_Layer;

// The entities of a list, in the order they were added. A vector costs one
// pointer per entity and nothing until the first one comes; a deque would
// give every list a 576-byte block up front, which a drawing of 10,000
// layers (80,000 lists) pays for with some 40 MB, and reads no faster.
using Entity_sequence = std::vector<std::unique_ptr<DXF_Entity>>;

// Live entity lists; raised by each construction, lowered by each destruction.
extern std::int32_t entity_lists_in_memory;

// All entities of one class within one layer, in the order they were added.
// The list owns them and passes drawing, counting, extents and hit tests on to
// each of them, first to last.
class Entity_List {
public:
    explicit Entity_List(std::string list_name);
    // Destroys the entities first to last.
    ~Entity_List();
    Entity_List(const Entity_List&) = delete;
    Entity_List& operator=(const Entity_List&) = delete;

    // Takes the entity over; no check of its class.
    void add_entity_to_list(std::unique_ptr<DXF_Entity> entity);
    std::int32_t num_entities() const;
    // Hands every entity over, first to last, and leaves the list empty.
    std::vector<std::unique_ptr<DXF_Entity>> take_entities();

    // Later entities paint over earlier ones. With pass_over_hidden, and a
    // canvas that knows its visible area, entities that cannot reach the area
    // are not visited (see Entity_index); the picture stays the same. When
    // the view draws line styles, each entity draws in its own or its
    // layer's; the canvas is left with a solid pen of the view's width.
    void draw_entities(Canvas& canvas, coord_convert map_fn, bool pass_over_hidden = true,
                       const Line_style_view& styles = {}) const;

    // --- Draw stages (extended reading) --------------------------------------
    // Entities that hide what was drawn before them (wipeouts, images) split
    // a drawing into stages in file order: each such entity opens a stage,
    // and everything filed after it belongs to that stage or a later one.
    // Stage 0 is everything before the first; a list without stages holds
    // stage 0 only and costs nothing more.
    // Files the next entities in `stage` (no lower than the last one given).
    void enter_stage(std::uint32_t stage);
    // Where each stage after 0 starts in the list, by rising stage.
    struct Stage_start {
        std::uint32_t stage;
        std::uint32_t first;
    };
    const std::vector<Stage_start>& stage_starts() const { return stages_; }
    // The entities a paint must visit, in list order (kept in `storage`), or
    // null for all of them. Paints on several threads at once each bring
    // their own storage; the index must have been built (build_index) before
    // they start.
    const std::vector<std::uint32_t>* entities_to_visit(Canvas& canvas, coord_convert map_fn, bool pass_over_hidden,
                                                        std::vector<std::uint32_t>& storage) const;
    // Draws the entities first to end - 1 that `chosen` (as entities_to_visit
    // gave it)
    // holds, with line styles as draw_entities draws them.
    void draw_range(Canvas& canvas, coord_convert map_fn, std::size_t first, std::size_t end,
                    const std::vector<std::uint32_t>* chosen, const Line_style_view& styles = {}) const;

    void draw_entity_vertices(Canvas& canvas, coord_convert map_fn, bool pass_over_hidden = true) const;

    // Builds the index of where the entities paint now, so the first paint
    // does not wait for it. Changing the entities drops it; the next paint
    // that needs it builds it again.
    void build_index() const;

    // Kept as entities come and go, so asking costs nothing however many the
    // list holds; the sums are 32-bit and wrap.
    std::int32_t num_vertices() const;
    std::int32_t num_lines() const;
    // Polylines, 3D faces included, by their closed flag.
    std::int32_t num_open_polylines() const;
    std::int32_t num_closed_polylines() const;

    // Grows the box (upper bound first); the caller seeds both points. The
    // list keeps its own box, grown as entities are added, so this costs the
    // same however many entities it holds and gives what growing the box by
    // each entity in turn gives.
    void max_min_extents(Point3D& emax, Point3D& emin) const;
    // The same for what the entities draw, where their class measures that
    // itself (arcs, circles); kept as they are added, while they are at hand.
    void drawn_extents(Point3D& emax, Point3D& emin) const;

    // The squared distance of the nearest vertex, below 1.0e10, and its
    // entity in closest (the earliest on a tie). Without one, returns 1.0e10
    // and leaves closest as it was.
    double find_closest_entity_2D(const Point3D& p, DXF_Entity*& closest) const;
    // The first entity that contains p, or nullptr.
    DXF_Entity* find_containing_entity_2D(const Point3D& p) const;

    const Entity_sequence& entities() const { return entities_; }

    // --- Line styles (extended reading) ---------------------------------------
    // Entity `index` draws in `style` instead of its layer's.
    void set_line_style(std::uint32_t index, const Line_style& style);
    // The entities whose style is not their layer's, or null when none.
    const Line_style_overrides* line_styles() const { return line_styles_.get(); }
    // Hands them over (with the entities, as a merge moves them).
    std::unique_ptr<Line_style_overrides> take_line_styles() { return std::move(line_styles_); }

    // The class name of the entities held ("Line_", "Face3D_", ...).
    std::string name;
    // The layer the list belongs to; not owned, null until a layer takes it.
    DXF_Layer* parent_layer = nullptr;
    // parent_layer kept while the list is lent to a temporary drawing for a
    // save; not owned.
    DXF_Layer* saved_layer = nullptr;

private:
    // Calls visit with each entity the paint must draw and its index, in
    // list order.
    template <class Visit>
    void visit_to_draw(Canvas& canvas, coord_convert map_fn, bool pass_over_hidden, Visit visit) const;

    std::vector<Stage_start> stages_;

    Entity_sequence entities_;
    std::int64_t vertex_count_ = 0;
    std::int64_t line_count_ = 0;
    std::int32_t open_polyline_count_ = 0;
    std::int32_t closed_polyline_count_ = 0;
    // The box of the entities so far, grown in list order from an empty one.
    Point3D box_max_;
    Point3D box_min_;
    // The box of what they draw; only grown while every entity measures it.
    bool measures_drawn_box_ = true;
    Point3D drawn_max_;
    Point3D drawn_min_;
    mutable std::unique_ptr<Entity_index> index_;
    bool box_inside(coord_convert map_fn, const Pixel_area& area) const;
    std::unique_ptr<Line_style_overrides> line_styles_;
};
