// Pictures that other painters reuse: a backdrop fitted to a rectangle, and the splash picture.
#pragma once

#include <cairo.h>

// Background `index` (0..11) scaled to cover width x height, centred; without its motif only
// its gradient and vignette.
void paintBackdrop(cairo_t* cr, int index, double width, double height, bool motif = true);
// The splash picture for a screen of width x height.
void paintSplash(cairo_t* cr, double width, double height);
