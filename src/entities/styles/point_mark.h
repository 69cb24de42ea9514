#pragma once

#include "geometry/point3d.h"
#include "platform/canvas.h"

// The mark of a POINT in the canvas's point style (not the classic cross):
// a dot, nothing, +, x or a tick, with a circle and a square around it as the
// style asks. The pen must be set.
void draw_point_mark(Canvas& canvas, const Point3D& p, coord_convert map_fn);

// Half the mark's width in pixels, at least 1: the style's size in world
// units mapped by map_fn at p, or its share of the view's height.
int point_mark_half_size(const Point_style& style, const Point3D& p, coord_convert map_fn);
