#pragma once

#include "platform/canvas.h"

#include <vector>

class Entity_List;

// The drawing options of the main window.
struct Paint_options {
    bool thick_lines = false;   // pen width 3 instead of 1
    bool fill_closed = false;   // solid black brush instead of none
    bool draw_vertices = false; // also mark every vertex
};

// Draws the lists in the order given (later lists paint over earlier ones):
// serif face, black pen of the chosen width, solid black or hollow brush,
// then each list's entities and, on request, its vertex marks. Entities set
// their own pen colour as they draw.
void paint_lists(Canvas& canvas, coord_convert map_fn, const std::vector<const Entity_List*>& lists,
                 const Paint_options& options);
