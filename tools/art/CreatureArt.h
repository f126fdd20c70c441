// The creature drawings that other painters reuse (the option button for creatures). Each draws
// into a 128 x 128 cell at the origin; the rest reach creatures through their frame names.
#pragma once

#include <cairo.h>

void paintLadybirdPicture(cairo_t* cr, int walk, int fly);  // walk 0..2, fly 0 (resting) .. 3
