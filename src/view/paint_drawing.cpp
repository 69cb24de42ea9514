/*
 * Sets the canvas to the drawing's default pen, brush and font, then draws the lists in order, so
 * later ones land on top.
 */
#include "view/paint_drawing.h"

#include "database/dxf_layer.h"
#include "database/entity_list.h"

namespace {

constexpr Screen_colour black = 0x000000;

} // namespace

void paint_drawing(Canvas& canvas, const std::vector<Entity_List*>& lists, const Paint_options& options,
                   coord_convert map_fn)
{
    canvas.set_point_style(options.point_style);
    // Set before shown_colour is asked below, since black and white trade places on a dark
    // background.
    canvas.set_dark_background(options.dark_background);
    canvas.set_font_face(Font_face::serif);
    const int pen_width = options.thick_lines ? 3 : 1;
    canvas.set_pen_width(pen_width);
    canvas.set_pen_colour(canvas.shown_colour(black));
    canvas.set_brush(options.fill_closed ? Brush_style::solid : Brush_style::hollow,
                     canvas.shown_colour(black));
    for (const Entity_List* list : lists) {
        // A list without a parent layer is always drawn.
        if (list->parent_layer != nullptr && !list->parent_layer->shown)
            continue;
        list->draw_entities(canvas, map_fn, options.pass_over_hidden,
                            {options.pixels_per_unit, options.lineweights, pen_width});
        // Drawn after the list's own entities, so its vertex marks lie over them.
        if (options.draw_vertices)
            list->draw_entity_vertices(canvas, map_fn, options.pass_over_hidden);
    }
}
