#pragma once

#include "platform/canvas.h"

#include <vector>

class Entity_List;

// "Fill closed" of the extended reading: the closed polylines and circles
// of the lists (those of one layer) filled together in `colour` by the
// odd-even rule, so an outline inside another is a hole (a room in a floor
// plan) and one inside that is filled again. Nothing else is drawn.
void fill_nested_figures(Canvas& canvas, const std::vector<const Entity_List*>& lists, Screen_colour colour,
                         coord_convert map_fn);
