// Simple white pictograms shared by the buttons, read-outs and trophies. Each draws centred on
// (cx, cy) within a square of side `size`, in the given colour.
#pragma once

#include "Paint.h"

namespace icons {

void musicNote(cairo_t* cr, double cx, double cy, double size, paint::Colour c);
void speaker(cairo_t* cr, double cx, double cy, double size, paint::Colour c);
void person(cairo_t* cr, double cx, double cy, double size, paint::Colour c, bool longHair);
void lightBulb(cairo_t* cr, double cx, double cy, double size, paint::Colour c);
void gear(cairo_t* cr, double cx, double cy, double size, paint::Colour c);
void grid(cairo_t* cr, double cx, double cy, double size, paint::Colour c, int cells);
void circularArrow(cairo_t* cr, double cx, double cy, double size, paint::Colour c);
void leftArrow(cairo_t* cr, double cx, double cy, double size, paint::Colour c);
void fourArrows(cairo_t* cr, double cx, double cy, double size, paint::Colour c);
void bullseye(cairo_t* cr, double cx, double cy, double size, paint::Colour ring, paint::Colour gap);
void crown(cairo_t* cr, double cx, double cy, double size, paint::Colour c);
void bomb(cairo_t* cr, double cx, double cy, double size, paint::Colour body, paint::Colour shine);
void cup(cairo_t* cr, double cx, double cy, double size, paint::Colour light, paint::Colour dark);
void padlock(cairo_t* cr, double cx, double cy, double size);
void smiley(cairo_t* cr, double cx, double cy, double size);

}  // namespace icons
