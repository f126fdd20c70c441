// Pictograms shared by the interface pictures.
#include "Icons.h"

#include <cmath>

using namespace paint;

namespace icons {

// As in the other icons here, (cx, cy) is the centre, s the nominal side and u a hundredth of it,
// so offsets read as percentages of the size. At s = 50 the 7 u stems are 3.5 pixels wide.
void musicNote(cairo_t* cr, double cx, double cy, double s, Colour c) {
    const double u = s / 100;
    set(cr, c);
    ellipse(cr, cx - 22 * u, cy + 26 * u, 14 * u, 10 * u);
    ellipse(cr, cx + 24 * u, cy + 18 * u, 14 * u, 10 * u);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 12 * u, cy - 34 * u, 7 * u, 60 * u);
    cairo_rectangle(cr, cx + 34 * u, cy - 42 * u, 7 * u, 60 * u);
    cairo_fill(cr);
    // The beam slopes up by 8 u to the right and is 14 u thick. Its upper corners meet the stem
    // tops, and its right end, at 41 u, is the outer edge of the right stem.
    cairo_move_to(cr, cx - 12 * u, cy - 34 * u);
    cairo_line_to(cr, cx + 41 * u, cy - 42 * u);
    cairo_line_to(cr, cx + 41 * u, cy - 28 * u);
    cairo_line_to(cr, cx - 12 * u, cy - 20 * u);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A single outline forms the box and the cone, and two stroked arcs add the sound waves in the
// same colour.
void speaker(cairo_t* cr, double cx, double cy, double s, Colour c) {
    const double u = s / 100;
    set(cr, c);
    cairo_move_to(cr, cx - 40 * u, cy - 14 * u);
    cairo_line_to(cr, cx - 22 * u, cy - 14 * u);
    cairo_line_to(cr, cx + 2 * u, cy - 36 * u);
    cairo_line_to(cr, cx + 2 * u, cy + 36 * u);
    cairo_line_to(cr, cx - 22 * u, cy + 14 * u);
    cairo_line_to(cr, cx - 40 * u, cy + 14 * u);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 7 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 1; i <= 2; ++i) {
        cairo_new_path(cr);
        // Radii of 30 u and 46 u, each spanning 0.9 radians above and below the horizontal on the
        // right side.
        cairo_arc(cr, cx + 4 * u, cy, (14 + 16 * i) * u, -0.9, 0.9);
        cairo_stroke(cr);
    }
}

// A one-colour silhouette, so its parts are told apart by outline alone. The hair is 52 u wide
// behind a head 44 u wide and shows 4 u on each side.
void person(cairo_t* cr, double cx, double cy, double s, Colour c, bool longHair) {
    const double u = s / 100;
    set(cr, c);
    if (longHair) {
        roundedRect(cr, cx - 26 * u, cy - 40 * u, 52 * u, 58 * u, 24 * u);
        cairo_fill(cr);
    }
    circle(cr, cx, cy - 16 * u, 22 * u);
    cairo_fill(cr);
    cairo_new_path(cr);
    // From pi to 2 pi the arc passes over the top, and closing it gives a flat base. The shoulders
    // peak at cy + 6 u, exactly where the head ends.
    cairo_arc(cr, cx, cy + 46 * u, 40 * u, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (longHair) {
        // a bow
        cairo_move_to(cr, cx + 14 * u, cy - 40 * u);
        cairo_line_to(cr, cx + 36 * u, cy - 50 * u);
        cairo_line_to(cr, cx + 34 * u, cy - 28 * u);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void lightBulb(cairo_t* cr, double cx, double cy, double s, Colour c) {
    const double u = s / 100;
    set(cr, c);
    circle(cr, cx, cy - 10 * u, 28 * u);
    cairo_fill(cr);
    // The neck starts inside the glass, whose lowest point is cy + 18 u, so the two merge without
    // a seam.
    cairo_move_to(cr, cx - 18 * u, cy + 8 * u);
    cairo_line_to(cr, cx + 18 * u, cy + 8 * u);
    cairo_line_to(cr, cx + 13 * u, cy + 26 * u);
    cairo_line_to(cr, cx - 13 * u, cy + 26 * u);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Gaps of 3 u below the neck and 2 u between the two bands let the background through, which
    // marks the screw base without a second colour.
    roundedRect(cr, cx - 13 * u, cy + 29 * u, 26 * u, 8 * u, 3 * u);
    roundedRect(cr, cx - 10 * u, cy + 39 * u, 20 * u, 7 * u, 3 * u);
    cairo_fill(cr);
    cairo_set_line_width(cr, 5 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = -2; i <= 2; ++i) {
        // Five rays, 0.6 radians apart and centred on straight up. They start 36 u from the centre
        // of the glass, which has a radius of 28 u, so they stay clear of it.
        const double a = -M_PI / 2 + i * 0.6;
        cairo_move_to(cr, cx + 36 * u * std::cos(a), cy - 10 * u + 36 * u * std::sin(a));
        cairo_line_to(cr, cx + 46 * u * std::cos(a), cy - 10 * u + 46 * u * std::sin(a));
    }
    cairo_stroke(cr);
}

void gear(cairo_t* cr, double cx, double cy, double s, Colour c) {
    const double u = s / 100;
    set(cr, c);
    cairo_new_path(cr);
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        // Four points make one tooth, two on the outer radius of 42 u and two on the inner 32 u,
        // each 11.25 degrees after the last. The first line_to acts as a move because the path is
        // empty.
        const double a = 2 * M_PI * i / (teeth * 4);
        const double r = (i % 4 < 2 ? 42 : 32) * u;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    // The hub joins the same path as the teeth. This needs circle to add to the path, not begin a
    // new one.
    circle(cr, cx, cy, 14 * u);
    // Even-odd turns the hub into a hole whichever way the circle runs. The default rule is put
    // back afterwards because it stays with the context: overlapping shapes in one fill, such as
    // the keyhole in padlock, would otherwise lose their overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void grid(cairo_t* cr, double cx, double cy, double s, Colour c, int cells) {
    const double u = s / 100, span = 80 * u, gap = 8 * u;
    // Shares out what the gaps leave of 80 u: three cells give (80 - 16) / 3, about 21.3 u each.
    // cells must be 1 to 10; 0 divides by zero, and at 11 nothing is left for the squares.
    const double cell = (span - gap * (cells - 1)) / cells;
    set(cr, c);
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            roundedRect(cr, cx - span / 2 + i * (cell + gap), cy - span / 2 + j * (cell + gap), cell, cell, cell * 0.25);
        }
    }
    cairo_fill(cr);
}

void circularArrow(cairo_t* cr, double cx, double cy, double s, Colour c) {
    const double u = s / 100, r = 30 * u;
    // Clockwise on screen from 54 to 315 degrees, which leaves the opening on the right with the
    // arrow head at its upper end.
    const double from = 0.3 * M_PI, to = 1.75 * M_PI;
    set(cr, c);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, from, to);
    cairo_set_line_width(cr, 12 * u);
    cairo_stroke(cr);
    // arrow head at the end of the arc, pointing along the turn
    const double ex = cx + r * std::cos(to), ey = cy + r * std::sin(to);
    // (tx, ty) is the unit direction of travel at the end of the arc and (nx, ny) points outwards
    // from the centre. The head is built from these, so it stays aligned if the end angle changes.
    const double tx = -std::sin(to), ty = std::cos(to), nx = std::cos(to), ny = std::sin(to);
    // The tip lies 22 u ahead of the end of the arc. The base lies 4 u behind it, overlapping the
    // line, and is 36 u wide against the line's 12 u.
    cairo_move_to(cr, ex + tx * 22 * u, ey + ty * 22 * u);
    cairo_line_to(cr, ex + nx * 18 * u - tx * 4 * u, ey + ny * 18 * u - ty * 4 * u);
    cairo_line_to(cr, ex - nx * 18 * u - tx * 4 * u, ey - ny * 18 * u - ty * 4 * u);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void leftArrow(cairo_t* cr, double cx, double cy, double s, Colour c) {
    const double u = s / 100;
    set(cr, c);
    cairo_move_to(cr, cx - 40 * u, cy);
    cairo_line_to(cr, cx - 6 * u, cy - 32 * u);
    cairo_line_to(cr, cx - 6 * u, cy - 14 * u);
    cairo_line_to(cr, cx + 38 * u, cy - 14 * u);
    cairo_line_to(cr, cx + 38 * u, cy + 14 * u);
    cairo_line_to(cr, cx - 6 * u, cy + 14 * u);
    cairo_line_to(cr, cx - 6 * u, cy + 32 * u);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 6 * u);
    // Stroking the outline in the fill colour with round joins softens the corners and grows the
    // arrow by 3 u all round. The path is preserved for the fill.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void fourArrows(cairo_t* cr, double cx, double cy, double s, Colour c) {
    const double u = s / 100;
    set(cr, c);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        // Translating before rotating makes the upward arrow turn about the icon's centre; the
        // restore keeps the quarter turns from adding up.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * M_PI / 2);
        cairo_move_to(cr, 0, -44 * u);
        cairo_line_to(cr, 16 * u, -24 * u);
        cairo_line_to(cr, 6 * u, -24 * u);
        cairo_line_to(cr, 6 * u, -6 * u);
        cairo_line_to(cr, -6 * u, -6 * u);
        cairo_line_to(cr, -6 * u, -24 * u);
        cairo_line_to(cr, -16 * u, -24 * u);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The shafts stop 6 u short of the centre, so this square closes the middle and overlaps each
    // of them by 2 u.
    cairo_rectangle(cr, cx - 8 * u, cy - 8 * u, 16 * u, 16 * u);
    cairo_fill(cr);
}

void bullseye(cairo_t* cr, double cx, double cy, double s, Colour ring, Colour gap) {
    const double u = s / 100;
    for (int i = 0; i < 4; ++i) {
        // Radii of 44, 33, 22 and 11 u, largest first, because each disc covers the middle of the
        // one before. The colours alternate from ring, so the innermost disc has the gap colour.
        circle(cr, cx, cy, (44 - 11 * i) * u);
        set(cr, i % 2 ? gap : ring);
        cairo_fill(cr);
    }
}

void crown(cairo_t* cr, double cx, double cy, double s, Colour c) {
    const double u = s / 100;
    set(cr, c);
    cairo_move_to(cr, cx - 40 * u, cy + 26 * u);
    cairo_line_to(cr, cx - 44 * u, cy - 22 * u);
    cairo_line_to(cr, cx - 20 * u, cy);
    cairo_line_to(cr, cx, cy - 34 * u);
    cairo_line_to(cr, cx + 20 * u, cy);
    cairo_line_to(cr, cx + 44 * u, cy - 22 * u);
    cairo_line_to(cr, cx + 40 * u, cy + 26 * u);
    cairo_close_path(cr);
    cairo_fill(cr);
    // One ball above each point, centred 4 u higher than its tip: -38 against -34 in the middle
    // and -26 against -22 at the sides.
    for (const double x : {-44.0, 0.0, 44.0}) circle(cr, cx + x * u, cy + (x == 0 ? -38 : -26) * u, 7 * u);
    cairo_fill(cr);
    // The band begins 4 u below the crown's lower edge, leaving a visible gap.
    roundedRect(cr, cx - 40 * u, cy + 30 * u, 80 * u, 10 * u, 4 * u);
    cairo_fill(cr);
}

void bomb(cairo_t* cr, double cx, double cy, double s, Colour body, Colour shine) {
    const double u = s / 100;
    // The ball sits left of and below the centre to make room for the fuse and spark at the upper
    // right.
    circle(cr, cx - 4 * u, cy + 8 * u, 36 * u);
    radial(cr, cx - 18 * u, cy - 8 * u, 2 * u, cx - 4 * u, cy + 8 * u, 38 * u, {{0, shine}, {0.45, body}, {1, darker(body, 0.5)}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + 18 * u, cy - 20 * u);
    // The 45 degree turn tilts the cap towards the upper right, in line with the fuse. It is
    // undone before the fuse, which uses plain icon coordinates.
    cairo_rotate(cr, M_PI / 4);
    roundedRect(cr, -10 * u, -9 * u, 20 * u, 16 * u, 3 * u);
    set(cr, darker(body, 0.3));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, cx + 24 * u, cy - 28 * u);
    cairo_curve_to(cr, cx + 30 * u, cy - 44 * u, cx + 42 * u, cy - 40 * u, cx + 40 * u, cy - 50 * u);
    set(cr, hex(0x8a6a40));
    cairo_set_line_width(cr, 5 * u);
    cairo_stroke(cr);
    // Painted after the fuse so that the spark covers its end at cy - 50 u.
    star(cr, cx + 40 * u, cy - 52 * u, 13 * u, 5 * u, 8, 0);
    set(cr, hex(0xffe14a));
    cairo_fill(cr);
    circle(cr, cx + 40 * u, cy - 52 * u, 4 * u);
    set(cr, kWhite);
    cairo_fill(cr);
}

void cup(cairo_t* cr, double cx, double cy, double s, Colour light, Colour dark) {
    const double u = s / 100;
    // handles
    cairo_set_line_width(cr, 8 * u);
    set(cr, dark);
    for (const double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // Each side takes the outward half of its circle, the right one through 0 and the left one
        // through pi. The bowl is painted later and hides the inner ends.
        cairo_arc(cr, cx + side * 30 * u, cy - 18 * u, 14 * u, side > 0 ? -M_PI / 2 : M_PI / 2, side > 0 ? M_PI / 2 : 3 * M_PI / 2);
        cairo_stroke(cr);
    }
    // bowl
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 34 * u, cy - 40 * u);
    cairo_line_to(cr, cx + 34 * u, cy - 40 * u);
    cairo_curve_to(cr, cx + 34 * u, cy, cx + 14 * u, cy + 12 * u, cx, cy + 12 * u);
    cairo_curve_to(cr, cx - 14 * u, cy + 12 * u, cx - 34 * u, cy, cx - 34 * u, cy - 40 * u);
    cairo_close_path(cr);
    // Both ends have the same y, so the shading runs purely from left to right, with the bright
    // band a third of the way across.
    linear(cr, cx - 34 * u, 0, cx + 34 * u, 0, {{0, light}, {0.35, lighter(light, 0.5)}, {1, dark}});
    cairo_fill(cr);
    // stem and base
    cairo_rectangle(cr, cx - 6 * u, cy + 10 * u, 12 * u, 18 * u);
    roundedRect(cr, cx - 26 * u, cy + 28 * u, 52 * u, 14 * u, 4 * u);
    // Stem and base share one fill and a gradient as wide as the base, so the narrow stem shows
    // just its middle tones.
    linear(cr, cx - 26 * u, 0, cx + 26 * u, 0, {{0, light}, {1, dark}});
    cairo_fill(cr);
    star(cr, cx, cy - 20 * u, 13 * u, 5.5 * u, 5, 0);
    set(cr, withAlpha(kWhite, 0.85));
    cairo_fill(cr);
}

void padlock(cairo_t* cr, double cx, double cy, double s) {
    const double u = s / 100;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - 10 * u, 24 * u, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + 24 * u, cy + 4 * u);
    set(cr, hex(0x9aa3b5));
    cairo_set_line_width(cr, 11 * u);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - 10 * u, 24 * u, M_PI, 2 * M_PI);
    set(cr, hex(0xdfe4ee));
    // A thin light line over the wide grey one makes the shackle look round. The arc has to be
    // built again because the first stroke cleared the path.
    cairo_set_line_width(cr, 4 * u);
    cairo_stroke(cr);
    roundedRect(cr, cx - 38 * u, cy - 6 * u, 76 * u, 58 * u, 12 * u);
    // The shadow goes between building the path and filling it, so the body lies on top. The fill
    // after it relies on softShadow leaving the path in place.
    softShadow(cr, 0, 4 * u, 4 * u, 0.3);
    linear(cr, 0, cy - 6 * u, 0, cy + 52 * u, {{0, hex(0xffe07a)}, {0.5, hex(0xffb52a)}, {1, hex(0xc97a00)}});
    cairo_fill_preserve(cr);
    set(cr, hex(0x8a5200));
    cairo_set_line_width(cr, 3 * u);
    cairo_stroke(cr);
    // The round hole and the slot overlap between 18 u and 24 u below the centre and are filled as
    // one keyhole.
    circle(cr, cx, cy + 16 * u, 8 * u);
    cairo_rectangle(cr, cx - 3.5 * u, cy + 18 * u, 7 * u, 18 * u);
    set(cr, hex(0x5a3600));
    cairo_fill(cr);
}

void smiley(cairo_t* cr, double cx, double cy, double s) {
    const double u = s / 100;
    circle(cr, cx, cy, 46 * u);
    // As in padlock, the shadow is drawn from the face's path before that path is filled and
    // outlined.
    softShadow(cr, 0, 3 * u, 4 * u, 0.3);
    radial(cr, cx - 14 * u, cy - 16 * u, 4 * u, cx, cy, 48 * u, {{0, hex(0xfff39a)}, {0.7, hex(0xffd21f)}, {1, hex(0xf0a800)}});
    cairo_fill_preserve(cr);
    set(cr, hex(0xb87400));
    cairo_set_line_width(cr, 3 * u);
    cairo_stroke(cr);
    for (const double side : {-1.0, 1.0}) {
        ellipse(cr, cx + side * 15 * u, cy - 12 * u, 6 * u, 9 * u);
        set(cr, hex(0x3a2400));
        cairo_fill(cr);
        ellipse(cr, cx + side * 28 * u, cy + 8 * u, 8 * u, 5 * u);
        set(cr, withAlpha(hex(0xff7a5a), 0.5));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // The arc passes through the bottom of its circle, since angles run clockwise on screen, so
    // the mouth curves upwards at both ends.
    cairo_arc(cr, cx, cy + 2 * u, 26 * u, 0.15 * M_PI, 0.85 * M_PI);
    set(cr, hex(0x3a2400));
    cairo_set_line_width(cr, 6 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

}  // namespace icons
