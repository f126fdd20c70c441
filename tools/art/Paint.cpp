// Drawing helpers shared by every painter of the art tool.
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace paint {

// Thin layer over a Cairo context: colour arithmetic on plain values, helpers that append
// outlines, and helpers that set the source used to paint them. A painter builds a path, picks a
// source with set() or a gradient, then fills or strokes. Cairo's save and restore cover the
// matrix, clip, source and font but not the current path, and several helpers here depend on that.
Colour hex(unsigned rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Colour mix(Colour from, Colour to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// Passing c.a in the target colour keeps the opacity unchanged while the channels move.
Colour lighter(Colour c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Colour darker(Colour c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Colour withAlpha(Colour c, double alpha) { return {c.r, c.g, c.b, alpha}; }

void set(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius so opposite corners cannot overlap: a 20 x 10 box asked for r = 8 gets 5, a
    // pill shape.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // cairo_arc joins its start to the current point with a line, so the four arcs draw the
    // straight edges as well.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A unit circle is added under a scaled matrix, then the matrix is restored while the path
    // stays, so a later stroke keeps an even width. Neither radius may be zero, as Cairo rejects a
    // matrix it cannot invert.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Vertices alternate between the radii, starting straight up at rotation 0. Five points
        // give ten vertices 36 degrees apart.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.2, cy + s * 0.1, cx - s * 1.1, cy - s * 0.95, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 1.1, cy - s * 0.95, cx + s * 1.2, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

static void addStops(cairo_pattern_t* p, Stops stops) {
    for (const auto& [at, c] : stops) {
        cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
    }
}

void linear(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    // Drops only the local reference; the context holds its own.
    cairo_pattern_destroy(p);
}

void radial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1, Stops stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void softShadow(cairo_t* cr, double dx, double dy, double blur, double alpha) {
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    // The copied path is in user coordinates, so appending it after the translate shifts it by
    // (dx, dy).
    cairo_translate(cr, dx, dy);
    cairo_append_path(cr, path);
    const int passes = 6;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = passes; i >= 1; --i) {
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / passes);
        // Strokes straddle the outline: blur 6 gives widths 12, 10 down to 2, reaching 6 to 1
        // outwards. The overlaps add up near the shape, which makes the edge fade.
        cairo_set_line_width(cr, blur * 2.0 * i / passes);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, alpha / passes);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    // Appended again under the restored matrix, so the caller gets its path back unshifted.
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double strength) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The clip now holds the shape; without clearing, the ellipse would join the old path. The
    // caller's path is gone afterwards.
    cairo_new_path(cr);
    // The ellipse's lower edge lies at 0.08 + 0.42 = 0.5 of the height, where the gradient ends.
    ellipse(cr, x + w / 2, y + h * 0.08, w * 0.62, h * 0.42);
    linear(cr, 0, y, 0, y + h * 0.5, {{0, withAlpha(kWhite, strength)}, {1, withAlpha(kWhite, strength * 0.1)}});
    cairo_fill(cr);
    cairo_restore(cr);
}

static void selectFace(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const char* s, double size) {
    cairo_save(cr);
    selectFace(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    cairo_restore(cr);
    return e.x_advance;
}

double text(cairo_t* cr, const char* s, double cx, double cy, double size, Colour fill, Colour outline,
            double outlineWidth) {
    cairo_save(cr);
    selectFace(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    cairo_new_path(cr);
    // Centres the inked box rather than the advance: with cx 100, bearing 2 and width 40 the
    // origin is 78 and the ink spans 80 to 120.
    cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
    cairo_text_path(cr, s);
    if (outlineWidth > 0) {
        set(cr, outline);
        // Half of the stroke falls inside the glyphs and the later fill covers it, so the width is
        // doubled and the stroke must come first.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    set(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
    return e.x_advance;
}

}  // namespace paint
