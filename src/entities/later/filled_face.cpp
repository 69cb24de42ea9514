// Faces as the extended reading shows them: filled solids and traces, and 3D
// faces without their invisible edges. A face with neither draws as the
// closed polyline it is.

#include "entities/polyline.h"

void Face3D_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    if (!filled && hidden_edges == 0) {
        Polyline_::Draw(canvas, map_fn);
        return;
    }
    prepare_pen(canvas);
    const int n = numvertices();
    Screen_point corners[5];
    for (int i = 0; i < n; ++i) {
        const Point3D v = vertex(i);
        corners[i] = map_fn(v.x, v.y);
    }
    corners[n] = corners[0];
    if (filled)
        canvas.fill_rings(corners, &n, 1, canvas.shown_colour(colour));
    // The outline keeps the edge pixels the hollow face had, and the brush
    // of the main window's fill mode stays off the filled colour.
    for (int i = 0; i < n; ++i) {
        if ((hidden_edges & (1u << i)) != 0)
            continue;
        int run = 1;
        while (i + run < n && (hidden_edges & (1u << (i + run))) == 0)
            ++run;
        // A polyline leaves out its last point, which the outline has.
        canvas.polyline(corners + i, run + 1);
        canvas.set_pixel(corners[i + run], colour);
        i += run - 1;
    }
}
