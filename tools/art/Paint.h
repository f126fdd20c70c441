// Drawing helpers shared by every painter of the art tool: colours, common paths, gradients and
// outlined text, all on top of Cairo so that every picture is antialiased vector art.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <utility>

namespace paint {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

[[nodiscard]] Colour hex(unsigned rgb, double alpha = 1.0);
[[nodiscard]] Colour mix(Colour from, Colour to, double t);
[[nodiscard]] Colour lighter(Colour c, double t);
[[nodiscard]] Colour darker(Colour c, double t);
[[nodiscard]] Colour withAlpha(Colour c, double alpha);

constexpr Colour kWhite{1, 1, 1, 1};
constexpr Colour kBlack{0, 0, 0, 1};
constexpr Colour kClear{0, 0, 0, 0};

void set(cairo_t* cr, Colour c);

// Paths: each starts a new sub-path and leaves it for the caller to fill, stroke or clip.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
void heart(cairo_t* cr, double cx, double cy, double size);

using Stops = std::initializer_list<std::pair<double, Colour>>;
// Gradient sources; the pattern is installed on the context and released at once.
void linear(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops);
void radial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1, Stops stops);

// Fills the current path (kept) with a soft shadow: the path offset by (dx, dy) and widened in
// several faint passes so that it reads as a blurred drop shadow.
void softShadow(cairo_t* cr, double dx, double dy, double blur, double alpha);

// A glossy sheen over the current path: a white band across its top part, clipped to the path.
void gloss(cairo_t* cr, double x, double y, double w, double h, double strength);

// Text in the game's rounded display face, centred on (cx, cy), with an outline drawn outside
// the glyphs. Returns the advance width.
double text(cairo_t* cr, const char* s, double cx, double cy, double size, Colour fill, Colour outline,
            double outlineWidth);
[[nodiscard]] double textWidth(cairo_t* cr, const char* s, double size);

}  // namespace paint
