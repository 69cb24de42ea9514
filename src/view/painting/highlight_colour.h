#pragma once

#include "platform/canvas.h"

// The colour a tracked entity is drawn in to stand out: the complement of the
// colour it shows in, unless that is hard to tell from the background or
// from the entity's own colour (black on white, white on a dark background,
// mid greys); then a signal colour that is neither. The result is a colour
// as entities hold it: the canvas turns it into the one shown, as it does
// their own (on a dark background black and white trade places).
Screen_colour highlight_colour(Screen_colour own, bool dark_background, Screen_colour background);
