/*
 * Paints a drawing's entity lists on a canvas, at once or as a job to run later, and counts the
 * entities in view. Lists are first filtered to those on shown layers, then the canvas gets its
 * settings, then one of two paths draws: list by list when no list has a stage start, otherwise in
 * pieces sorted by stage. In both, the nested fill of neighbouring lists of one layer goes down
 * before those lists' own entities. The job does its filtering and index building up front and
 * keeps its own copies of the options and the view.
 */
#include "view/painting/paint_drawing.h"

#include "database/dxf_layer.h"
#include "database/entity_list.h"
#include "entities/entity.h"
#include "view/frames/parallel_tasks.h"
#include "view/painting/nested_fill.h"

#include <algorithm>

namespace {

constexpr Screen_colour black = 0x000000;

// A list of wipeouts or images: each of its entities opens a stage.
bool opens_stages(const Entity_List& list)
{
    // Only the first entity is asked, so a list counts as being all of one kind; an empty list
    // opens nothing.
    return !list.entities().empty() && list.entities().front()->hides_what_is_below();
}

// Fills the closed figures of the run of lists from `first` that share its
// layer; returns where the run ends.
std::size_t fill_layer_run(Canvas& canvas, const std::vector<const Entity_List*>& lists, std::size_t first,
                           coord_convert map_fn)
{
    // Starting one past `first` puts at least one list in the run, so loops that go on from the
    // returned end always advance. Only neighbours are joined: layers A, A, B, A give runs of 2, 1
    // and 1.
    std::size_t end = first + 1;
    while (end < lists.size() && lists[end]->parent_layer == lists[first]->parent_layer)
        ++end;
    const std::vector<const Entity_List*> run(lists.begin() + static_cast<std::ptrdiff_t>(first),
                                              lists.begin() + static_cast<std::ptrdiff_t>(end));
    fill_nested_figures(canvas, run, canvas.shown_colour(black), map_fn);
    return end;
}

// The entities of one list in one draw stage.
struct Stage_piece {
    std::uint32_t stage;
    bool opener;
    // Index into the lists and into the per-list choice of entities.
    std::size_t list;
    // The piece covers the entities from `first` up to but not including `end`.
    std::size_t first;
    std::size_t end;
};

// Wipeouts and images cover what came before them in the file: stage by
// stage, first the entity that opens it, then the rest of the stage in
// listing order. Vertex marks go on top of everything.
void paint_in_stages(Canvas& canvas, const std::vector<const Entity_List*>& lists,
                     const Paint_options& options, const Line_style_view& styles, coord_convert map_fn)
{
    std::vector<Stage_piece> pieces;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const Entity_List& list = *lists[i];
        const bool opener = opens_stages(list);
        std::uint32_t stage = 0;
        std::size_t first = 0;
        // Each stage start closes the piece before it. A list of 10 entities with stage 1 from
        // entity 4 and stage 3 from entity 7 gives stage 0 for 0 to 4, stage 1 for 4 to 7 and,
        // after the loop, stage 3 for 7 to 10.
        for (const Entity_List::Stage_start& start : list.stage_starts()) {
            pieces.push_back({stage, opener, i, first, start.first});
            stage = start.stage;
            first = start.first;
        }
        pieces.push_back({stage, opener, i, first, list.entities().size()});
    }
    // The sort must be stable: pieces equal in stage and kind keep the order of their lists, which
    // decides what is drawn on top.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Stage_piece& a, const Stage_piece& b) {
        return a.stage != b.stage ? a.stage < b.stage : a.opener && !b.opener;
    });
    // One buffer per list, all made before the first call, because the pointers returned below are
    // kept until the drawing is done.
    std::vector<std::vector<std::uint32_t>> storage(lists.size());
    std::vector<const std::vector<std::uint32_t>*> chosen;
    for (std::size_t i = 0; i < lists.size(); ++i)
        chosen.push_back(lists[i]->entities_to_visit(canvas, map_fn, options.pass_over_hidden, storage[i]));
    // The choice of entities is made once per list and shared by its pieces. Empty pieces, such as
    // the one before a stage that starts at entity 0, are skipped.
    for (const Stage_piece& piece : pieces)
        if (piece.first < piece.end)
            lists[piece.list]->draw_range(canvas, map_fn, piece.first, piece.end, chosen[piece.list], styles);
    if (options.draw_vertices)
        for (const Entity_List* list : lists)
            list->draw_entity_vertices(canvas, map_fn, options.pass_over_hidden);
}

// Keeps the order of the lists; a list without a parent layer counts as shown.
std::vector<const Entity_List*> shown_lists(const std::vector<Entity_List*>& lists)
{
    std::vector<const Entity_List*> drawn;
    for (const Entity_List* list : lists)
        if (list->parent_layer == nullptr || list->parent_layer->shown)
            drawn.push_back(list);
    return drawn;
}

void paint_shown_lists(Canvas& canvas, const std::vector<const Entity_List*>& drawn,
                       const Paint_options& options, coord_convert map_fn)
{
    canvas.set_point_style(options.point_style);
    canvas.set_dark_background(options.dark_background);
    canvas.set_level_of_detail(options.level_of_detail);
    canvas.set_quick_wide_lines(options.quick_wide_lines);
    canvas.set_font_face(Font_face::serif);
    const int pen_width = options.thick_lines ? 3 : 1;
    canvas.set_pen_width(pen_width);
    canvas.set_pen_colour(canvas.shown_colour(black));
    const bool nested = options.fill_closed && options.nested_fill;
    canvas.set_brush(options.fill_closed && !nested ? Brush_style::solid : Brush_style::hollow,
                     canvas.shown_colour(black));
    const Line_style_view styles{options.pixels_per_unit, options.lineweights, pen_width};
    bool staged = false;
    // A single stage start anywhere moves the whole paint to the staged path, since a stage cuts
    // across all the lists.
    for (const Entity_List* list : drawn)
        staged = staged || !list->stage_starts().empty();
    if (staged) {
        // Here the fills of all layers go down before any entity is drawn.
        if (nested)
            for (std::size_t first = 0; first < drawn.size();)
                first = fill_layer_run(canvas, drawn, first, map_fn);
        paint_in_stages(canvas, drawn, options, styles, map_fn);
        return;
    }
    // Each layer's fill goes under its own lists, over the layers before.
    std::size_t filled_up_to = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // With lists of layers A, A, B the fill runs at index 0 and sets the mark to 2, index 1
        // passes, and index 2 fills B.
        if (nested && i == filled_up_to)
            filled_up_to = fill_layer_run(canvas, drawn, i, map_fn);
        drawn[i]->draw_entities(canvas, map_fn, options.pass_over_hidden, styles);
        if (options.draw_vertices)
            drawn[i]->draw_entity_vertices(canvas, map_fn, options.pass_over_hidden);
        // Asked after each list, so a paint that is given up leaves the remaining lists undrawn.
        if (canvas.paint_abandoned())
            return;
    }
}

} // namespace

void paint_drawing(Canvas& canvas, const std::vector<Entity_List*>& lists, const Paint_options& options,
                   coord_convert map_fn)
{
    paint_shown_lists(canvas, shown_lists(lists), options, map_fn);
}

std::function<void(Canvas&)> paint_drawing_job(const std::vector<Entity_List*>& lists,
                                               const Paint_options& options, const view_state& view)
{
    std::vector<const Entity_List*> drawn = shown_lists(lists);
    // The lists' indexes are independent of each other: built on every core.
    run_in_parallel(hardware_threads(), drawn.size(), [&drawn](std::size_t i) { drawn[i]->build_index(); });
    return [drawn = std::move(drawn), options, view](Canvas& canvas) {
        // The reference is to the job's own copy of the view, not to the caller's.
        const auto map = [&view](double x, double y) { return world_to_screen(view, x, y); };
        paint_shown_lists(canvas, drawn, options, map);
    };
}

std::size_t entities_in_view(Canvas& canvas, const std::vector<Entity_List*>& lists, coord_convert map_fn)
{
    std::size_t count = 0;
    // One buffer serves all the lists, because each result is counted before the next call.
    std::vector<std::uint32_t> storage;
    for (const Entity_List* list : shown_lists(lists)) {
        const std::vector<std::uint32_t>* chosen = list->entities_to_visit(canvas, map_fn, true, storage);
        // A null choice stands for the whole list.
        count += chosen != nullptr ? chosen->size() : list->entities().size();
    }
    return count;
}
