#pragma once

#include "platform/canvas.h"

#include <cstdint>

// The colours of the extended reading: every number of the colour index by its
// standard RGB value, and true colours. The classic reading keeps its own
// 13-entry table (entities/entity.h).

// The screen colour of colour index 1 to 255 (a negative number, an off
// layer's, shows as its magnitude). 7 is black: the background is light
// unless a canvas says otherwise. 0 (by block) and 256 (by layer) never reach
// the screen unresolved; they and anything out of range show as 7.
Screen_colour aci_screen_colour(std::int32_t colour_number);

// A true colour as group 420 gives it (0x00RRGGBB) as a screen colour.
Screen_colour true_colour_screen(std::int32_t rgb);

// No true colour given.
inline constexpr std::int32_t no_true_colour = -1;
