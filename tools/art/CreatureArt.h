// The creature drawings, for the painters that reuse them (splash, trophies, option icons).
// Each draws into a 128 x 128 cell at the origin.
#pragma once

#include <cairo.h>

void paintFrogPicture(cairo_t* cr, int frame);               // frame 8 at rest .. 1 fully croaking
void paintLadybirdPicture(cairo_t* cr, int walk, int fly);  // walk 0..2, fly 0 (resting) .. 3
void paintMolePicture(cairo_t* cr, double rise, bool caught);
void paintButterflyPicture(cairo_t* cr, int picture, double openLeft, double openRight);
