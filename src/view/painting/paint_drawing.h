#pragma once

#include "platform/canvas.h"
#include "view/view_state.h"

#include <cstddef>
#include <functional>
#include <vector>

class Entity_List;

// The drawing options of the main window.
struct Paint_options {
    bool thick_lines = false; // pen width 3 instead of 1
    bool fill_closed = false; // solid black brush instead of none
    // The extended reading's fill: with fill_closed, the closed figures of
    // each layer filled together by the odd-even rule (nested outlines are
    // holes) and the brush left hollow, so texts keep no black box.
    bool nested_fill = false;
    bool draw_vertices = false; // also mark every vertex
    // Pass over entities that cannot reach the canvas's visible area; the
    // picture is the same either way.
    bool pass_over_hidden = true;
    // How points are marked (the drawing's), and the background painted on.
    Point_style point_style{};
    bool dark_background = false;
    // Line styles (extended reading): the view's pixels per world unit, for
    // the linetypes' dashes (none without it), and whether lines take the
    // width of their lineweight.
    double pixels_per_unit = 0;
    bool lineweights = false;
    // Draw details below a pixel the cheap way that looks the same (see
    // Canvas::level_of_detail); off, every detail is drawn in full.
    bool level_of_detail = false;
    // Pens 3 pixels wide drawn as thin lines side by side (see
    // Canvas::set_quick_wide_lines); off, they are stroked.
    bool quick_wide_lines = false;
};

// Paints entity lists the way the main window paints its drawing: serif face,
// a black pen of width 1 (3 with thick lines), a hollow brush (solid black
// with fill), then each list in the order given, its entities and, when asked,
// its vertex marks. Lists of hidden layers are passed over. The lists are not
// owned.
void paint_drawing(Canvas& canvas, const std::vector<Entity_List*>& lists, const Paint_options& options,
                   coord_convert map_fn);

// The same paint for a fixed view, made ready on the caller's thread to run
// on others, several at once: which lists are shown is decided now, and the
// lists' indexes are built now, so the paint itself only reads the drawing.
// The lists must stay unchanged while the job runs.
std::function<void(Canvas&)> paint_drawing_job(const std::vector<Entity_List*>& lists,
                                               const Paint_options& options, const view_state& view);

// How many entities of the shown lists may leave pixels on the canvas (all
// of them when the canvas does not know its visible area): what a vector
// copy of the view would hold.
std::size_t entities_in_view(Canvas& canvas, const std::vector<Entity_List*>& lists, coord_convert map_fn);
