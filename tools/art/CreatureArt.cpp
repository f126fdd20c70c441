// The creatures hidden under the pieces, each drawn to fill one board cell: the frog with its
// croak (frame 8 at rest, frame 1 with the throat fully puffed), the ladybird seen from above
// walking and flying, the mole rising from its hill (frames 1 to 10, 11 when caught), and the
// butterflies in seven colourings with their wing poses.
#include "FrameArt.h"
#include "CreatureArt.h"
#include "Paint.h"

#include <cmath>
#include <map>
#include <tuple>

using namespace paint;

namespace {

// The pupil has half the eye's radius and is shifted by (lookX, lookY). The glint is placed
// relative to the pupil, up and to the left, so it follows the gaze but is not mirrored between
// the two eyes.
void eye(cairo_t* cr, double x, double y, double r, double lookX, double lookY) {
    circle(cr, x, y, r);
    set(cr, kWhite);
    // Preserving the path lets the stroke below outline the same circle; a plain fill would clear
    // it.
    cairo_fill_preserve(cr);
    set(cr, hex(0x1d3a12));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    circle(cr, x + lookX, y + lookY, r * 0.5);
    set(cr, hex(0x111111));
    cairo_fill(cr);
    circle(cr, x + lookX - r * 0.18, y + lookY - r * 0.2, r * 0.17);
    set(cr, kWhite);
    cairo_fill(cr);
}

// Paints from back to front: back legs, body, throat, smile and spots, front feet, then the eye
// bulges and cheeks. Changing the order changes what covers what.
void paintFrog(cairo_t* cr, int frame) {
    // Frame numbers run against the puff: frame 8 gives 0, frame 4 gives 4/7 and frame 1 gives 1.
    // findCreatureArt admits 1 to 8 here.
    const double puff = (8 - frame) / 7.0;  // 0 at rest, 1 fully puffed
    const Colour skin = hex(0x5fcf3a), dark = hex(0x2f7d1c);
    // back legs
    for (const double side : {-1.0, 1.0}) {
        ellipse(cr, 64 + side * 40, 96, 22, 16);
        set(cr, darker(skin, 0.1));
        cairo_fill_preserve(cr);
        set(cr, dark);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // body and head
    ellipse(cr, 64, 80, 42, 34);
    radial(cr, 54, 62, 6, 64, 80, 46, {{0, lighter(skin, 0.35)}, {1, skin}});
    cairo_fill_preserve(cr);
    set(cr, dark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // throat sac
    if (puff > 0) {
        // Grows from about 14 x 8 in radius at frame 7 to 28 x 18 at frame 1, while its centre
        // sinks to y 103. The test above is needed because the formula would still give a 12 x 6
        // sac at rest.
        ellipse(cr, 64, 100 + 3 * puff, 12 + 16 * puff, 6 + 12 * puff);
        radial(cr, 60, 92, 2, 64, 98, 30, {{0, hex(0xfff6c8)}, {1, hex(0xf0d27a)}});
        cairo_fill_preserve(cr);
        set(cr, withAlpha(dark, 0.7));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // belly spots and smile
    cairo_new_path(cr);
    // Angles grow clockwise on screen because y points down, so this arc runs through the lowest
    // point of the circle and forms a smile.
    cairo_arc(cr, 64, 70, 18, 0.15 * M_PI, 0.85 * M_PI);
    set(cr, dark);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The first element fixes the type of the list; the bare braces after it are converted to that
    // type.
    for (const auto& [x, y, r] : {std::tuple{44.0, 66.0, 4.0}, {86.0, 70.0, 5.0}, {76.0, 58.0, 3.0}}) {
        circle(cr, x, y, r);
        set(cr, withAlpha(dark, 0.5));
        cairo_fill(cr);
    }
    // front feet
    for (const double side : {-1.0, 1.0}) {
        ellipse(cr, 64 + side * 22, 112, 12, 6);
        set(cr, skin);
        cairo_fill_preserve(cr);
        set(cr, dark);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // eyes on top
    for (const double side : {-1.0, 1.0}) {
        circle(cr, 64 + side * 22, 46, 17);
        set(cr, skin);
        cairo_fill_preserve(cr);
        set(cr, dark);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The sideways look is multiplied by side, so the two pupils point away from each other
        // and slightly down.
        eye(cr, 64 + side * 22, 45, 11, side * 1.5, 1);
    }
    // cheeks
    for (const double side : {-1.0, 1.0}) {
        ellipse(cr, 64 + side * 30, 74, 6, 4);
        set(cr, withAlpha(hex(0xff7a9a), 0.6));
        cairo_fill(cr);
    }
}

// Ladybird from above, heading up. Walking frames swing the legs; flying frames open the shell.
void paintLadybird(cairo_t* cr, int walk, int fly) {
    const Colour red = hex(0xe8232f), black = hex(0x1a1a1a);
    // legs
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Legs come first, so that the shell painted later hides their inner ends.
    for (int i = 0; i < 3; ++i) {
        for (const double side : {-1.0, 1.0}) {
            // Neighbouring legs, and the two legs of one pair, swing in opposite directions. With
            // walk 1 the left legs get -7, 7, -7 and the right legs 7, -7, 7; walk 2 reverses all
            // the signs and walk 0 leaves the legs still.
            const double swing = (walk == 0 ? 0 : ((i + (side > 0)) % 2 ? 7 : -7) * (walk == 1 ? 1 : -1));
            const double y = 52 + i * 18;
            cairo_move_to(cr, 64 + side * 24, y);
            // The last term splays the feet: without swing they end at y 40, 64 and 88, while the
            // legs start at 52, 70 and 88.
            cairo_line_to(cr, 64 + side * 44, y - 6 + swing + (i - 1) * 6);
            set(cr, black);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    }
    if (fly > 0) {
        // transparent flying wings beneath the raised shell
        for (const double side : {-1.0, 1.0}) {
            // An angle in radians, from 0.75 at fly 1 to 1.25 at fly 3.
            const double spread = 0.5 + 0.25 * fly;
            cairo_save(cr);
            // Moves the origin to the pivot before rotating, so each wing turns about (64, 52) and
            // not about the corner of the cell. The restore drops both steps before the other side
            // is drawn.
            cairo_translate(cr, 64, 52);
            cairo_rotate(cr, side * spread);
            ellipse(cr, side * 18, 30, 18, 40);
            set(cr, withAlpha(hex(0xdff4ff), 0.7));
            cairo_fill_preserve(cr);
            set(cr, withAlpha(hex(0x6a8aa0), 0.8));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    // head
    circle(cr, 64, 30, 16);
    set(cr, black);
    cairo_fill(cr);
    for (const double side : {-1.0, 1.0}) {
        circle(cr, 64 + side * 7, 26, 4.5);
        set(cr, kWhite);
        cairo_fill(cr);
        cairo_move_to(cr, 64 + side * 6, 17);
        cairo_line_to(cr, 64 + side * 16, 6);
        set(cr, black);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // shell halves, opened outwards when flying
    for (const double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, 64, 40);
        // With fly 0 the angle is zero, and the two halves meet along the line x = 64.
        cairo_rotate(cr, side * 0.28 * fly);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, side * 46, 0, side * 44, 70, 0, 78);
        // Closing the path adds the straight edge from the tip back to the pivot, which the stroke
        // below turns into the dark seam between the halves.
        cairo_close_path(cr);
        radial(cr, side * 14, 18, 3, side * 10, 36, 50, {{0, lighter(red, 0.35)}, {1, red}});
        cairo_fill_preserve(cr);
        set(cr, black);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Spots are given for one half and mirrored through side. They are drawn in the rotated
        // coordinates, so they turn with the shell.
        for (const auto& [x, y, r] : {std::tuple{14.0, 20.0, 7.0}, {24.0, 44.0, 6.0}, {10.0, 60.0, 5.0}}) {
            circle(cr, side * x, y, r);
            set(cr, black);
            cairo_fill(cr);
        }
        ellipse(cr, side * 14, 12, 7, 4);
        set(cr, withAlpha(kWhite, 0.6));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Mole rising from its hill: `rise` 0..1; caught moles are dizzy.
void paintMole(cairo_t* cr, double rise, bool caught) {
    const Colour fur = hex(0x7a5a48), dirt = hex(0x8a5a2b);
    // Ground level is the reference for the hill, the clip and the paws, so changing it moves them
    // together, but not the clods, whose positions are fixed numbers.
    const double ground = 100;
    // the hill behind
    ellipse(cr, 64, ground + 4, 56, 20);
    radial(cr, 64, ground - 6, 4, 64, ground + 4, 60, {{0, hex(0xb07a44)}, {1, dirt}});
    cairo_fill(cr);
    cairo_save(cr);
    // Cuts everything below y 102, so the part of the 100 pixel tall body that is still
    // underground does not show beneath the hill.
    cairo_rectangle(cr, 0, 0, 128, ground + 2);
    cairo_clip(cr);
    // Top of the head: 101.6 at rise 0.1, just inside the clip, 68 at 0.5 and 26 at 1. The face is
    // placed relative to it and rises with the body.
    const double top = ground + 10 - rise * 84;
    // body
    roundedRect(cr, 28, top, 72, 100, 36);
    radial(cr, 54, top + 20, 4, 64, top + 40, 70, {{0, lighter(fur, 0.3)}, {1, fur}});
    cairo_fill_preserve(cr);
    set(cr, darker(fur, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // face
    ellipse(cr, 64, top + 40, 24, 17);
    set(cr, hex(0xd9b89a));
    cairo_fill(cr);
    // Both crosses are collected in one path of four separate segments and stroked together.
    if (caught) {
        for (const double side : {-1.0, 1.0}) {
            const double x = 64 + side * 14, y = top + 24;
            cairo_move_to(cr, x - 5, y - 5);
            cairo_line_to(cr, x + 5, y + 5);
            cairo_move_to(cr, x + 5, y - 5);
            cairo_line_to(cr, x - 5, y + 5);
        }
        set(cr, hex(0x222222));
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    } else {
        for (const double side : {-1.0, 1.0}) {
            circle(cr, 64 + side * 14, top + 24, 5);
            set(cr, hex(0x1a1a1a));
            cairo_fill(cr);
            // The offset of the glint is not multiplied by side, so both eyes are lit from the
            // same direction.
            circle(cr, 64 + side * 14 - 1.5, top + 22.5, 1.6);
            set(cr, kWhite);
            cairo_fill(cr);
        }
    }
    ellipse(cr, 64, top + 36, 9, 7);
    set(cr, hex(0xff7a9a));
    cairo_fill(cr);
    ellipse(cr, 62, top + 34, 3, 2);
    set(cr, withAlpha(kWhite, 0.8));
    cairo_fill(cr);
    // paws on the rim
    for (const double side : {-1.0, 1.0}) {
        // The paws rest at y 96 until the body is high enough to lift them: at rise 0.9 top + 66
        // is 100.4, so 96 wins, and at rise 1 it is 92.
        ellipse(cr, 64 + side * 30, std::min(ground - 4, top + 66), 12, 8);
        set(cr, hex(0xf0b8a0));
        cairo_fill_preserve(cr);
        set(cr, darker(fur, 0.3));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The clip must be lifted here, since the front of the hill reaches down to y 120. Being
    // painted last, it overlaps the paws and the foot of the body.
    cairo_restore(cr);
    // the front of the hill, with clods
    cairo_new_path(cr);
    cairo_move_to(cr, 8, ground + 20);
    cairo_curve_to(cr, 20, ground - 8, 108, ground - 8, 120, ground + 20);
    cairo_close_path(cr);
    linear(cr, 0, ground - 8, 0, ground + 20, {{0, hex(0xa8733e)}, {1, hex(0x6e4420)}});
    cairo_fill(cr);
    for (const auto& [x, y] : {std::pair{30.0, 104.0}, {52.0, 98.0}, {80.0, 100.0}, {98.0, 106.0}}) {
        circle(cr, x, y, 5);
        set(cr, hex(0x5a3416));
        cairo_fill(cr);
    }
    if (caught) {
        // Three stars stand 120 degrees apart on a flattened ring, 34 wide and 10 high in radius,
        // around the top of the head. With top at 26 the first one is at (98, 30).
        for (int i = 0; i < 3; ++i) {
            const double a = i * 2 * M_PI / 3;
            star(cr, 64 + 34 * std::cos(a), top + 4 + 10 * std::sin(a), 8, 3.5, 5, 0);
            set(cr, hex(0xffe14a));
            cairo_fill(cr);
        }
    }
}

// Colours of one butterfly as 0xRRGGBB values, turned into a Colour by hex when painting. edge
// outlines both the fore and the hind wing.
struct Wings {
    unsigned fore, hind, edge, spot;
};

// The order is tied to the frame names: the digit after "butterfly", less one, is the index, so
// moving an entry recolours existing pictures.
constexpr Wings kButterflies[7] = {
    {0xff8a1f, 0xffb43a, 0x2a1a0a, 0xffffff}, {0x3aa8ff, 0x7ad0ff, 0x0a2a5a, 0xffffff},
    {0xff5ea8, 0xffa0cf, 0x6a0a3a, 0xfff2a0}, {0xffdd33, 0xfff08a, 0x5a4a00, 0xff8a1f},
    {0xa45ee5, 0xd0a0ff, 0x2a0a5a, 0xffffff}, {0x3fcf6a, 0xa0f0a0, 0x0a3a1a, 0xfff2a0},
    {0xff4a4a, 0xffa06a, 0x4a0a0a, 0x1a1a1a},
};

// Draws the fore and hind wing of one side from a single right-hand shape; a side of -1 mirrors
// it.
void wing(cairo_t* cr, const Wings& w, double side, double open) {
    cairo_save(cr);
    cairo_translate(cr, 64, 62);
    // open narrows the wing horizontally to suggest folding: the fore wing reaches 58 pixels out
    // at 1 and about 9 at 0.16. Outlines are stroked under the same scale and get thinner
    // sideways. open must not be 0, because cairo rejects a scale that cannot be inverted.
    cairo_scale(cr, side * open, 1);
    // fore wing
    cairo_new_path(cr);
    cairo_move_to(cr, 2, -4);
    cairo_curve_to(cr, 20, -44, 58, -50, 58, -26);
    cairo_curve_to(cr, 58, -8, 30, 4, 2, 4);
    cairo_close_path(cr);
    radial(cr, 10, -10, 2, 20, -18, 50, {{0, lighter(hex(w.fore), 0.3)}, {1, hex(w.fore)}});
    cairo_fill_preserve(cr);
    set(cr, hex(w.edge));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // hind wing
    cairo_new_path(cr);
    cairo_move_to(cr, 2, 2);
    cairo_curve_to(cr, 36, 4, 50, 30, 34, 42);
    cairo_curve_to(cr, 20, 50, 6, 30, 2, 14);
    cairo_close_path(cr);
    radial(cr, 8, 10, 2, 18, 20, 40, {{0, lighter(hex(w.hind), 0.3)}, {1, hex(w.hind)}});
    cairo_fill_preserve(cr);
    set(cr, hex(w.edge));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Two spots on the fore wing and one on the hind wing, squeezed along with the wing.
    for (const auto& [x, y, r] : {std::tuple{44.0, -28.0, 5.0}, {34.0, -36.0, 3.5}, {30.0, 28.0, 4.0}}) {
        circle(cr, x, y, r);
        set(cr, hex(w.spot));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// picture must be 1 to 7, which findButterfly checks before it builds the painter.
void paintButterfly(cairo_t* cr, int picture, double openLeft, double openRight) {
    const Wings& w = kButterflies[picture - 1];
    wing(cr, w, -1, openLeft);
    wing(cr, w, 1, openRight);
    // body, head and feelers
    ellipse(cr, 64, 68, 6, 26);
    set(cr, hex(0x2a1a14));
    cairo_fill(cr);
    // Head and feelers reuse the colour set for the body, because filling clears the path but not
    // the source.
    circle(cr, 64, 38, 8);
    cairo_fill(cr);
    for (const double side : {-1.0, 1.0}) {
        cairo_move_to(cr, 64 + side * 3, 32);
        cairo_curve_to(cr, 64 + side * 8, 18, 64 + side * 14, 14, 64 + side * 18, 12);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        circle(cr, 64 + side * 18, 12, 3);
        cairo_fill(cr);
    }
    circle(cr, 61, 36, 2);
    set(cr, withAlpha(kWhite, 0.8));
    cairo_fill(cr);
}

bool findButterfly(const std::string& name, FrameArt& out) {
    // butterfly<picture 1..7>_00<pose>
    const std::string stem = "butterfly";
    // The shortest accepted length is 13, so the digit, the "_00" and the substr below stay within
    // the string. A name with an empty pose passes here and fails at the lookup.
    if (name.size() < stem.size() + 4 || name.compare(0, stem.size(), stem) != 0) return false;
    // Any character other than 1 to 7 falls outside the range tested next; '0' gives 0 and 'a'
    // gives 49.
    const int picture = name[stem.size()] - '0';
    if (picture < 1 || picture > 7 || name.compare(stem.size() + 1, 3, "_00") != 0) return false;
    // Opening of the left and right wing for each pose, built once on first use. 3L and 3R are the
    // uneven poses, mirror images of each other.
    static const std::map<std::string, std::pair<double, double>> poses = {
        {"1", {0.16, 0.16}}, {"2", {0.38, 0.38}}, {"3L", {0.6, 0.36}}, {"3R", {0.36, 0.6}},
        {"4", {0.66, 0.66}}, {"5", {0.84, 0.84}}, {"6", {1.0, 1.0}}};
    const auto it = poses.find(name.substr(stem.size() + 4));
    if (it == poses.end()) return false;
    const auto [l, r] = it->second;
    // The init captures copy the bindings, since C++17 does not let a lambda capture structured
    // bindings directly. Copies are needed because the painter runs after this function has
    // returned.
    out = {128, 128, [picture, l = l, r = r](cairo_t* cr) { paintButterfly(cr, picture, l, r); }};
    return true;
}

// Accepts the stem followed by a plain decimal number without leading zeros: "mole_7" matches,
// "mole_07" and "mole_" do not. n is also written when the number is out of range, so callers must
// go by the result.
bool numbered(const std::string& name, const std::string& stem, int lo, int hi, int& n) {
    if (name.compare(0, stem.size(), stem) != 0 || name.size() == stem.size()) return false;
    const std::string digits = name.substr(stem.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0') return false;
    n = std::stoi(digits);
    return n >= lo && n <= hi;
}

}  // namespace

// The drawing function has internal linkage; this wrapper makes it callable from other files.
void paintLadybirdPicture(cairo_t* cr, int walk, int fly) { paintLadybird(cr, walk, fly); }

// Tries the numbered families in turn, then the butterflies. out is assigned on a match alone, and
// each painter carries its frame number by value.
bool findCreatureArt(const std::string& name, FrameArt& out) {
    int n = 0;
    if (numbered(name, "frogC_", 1, 8, n)) {
        out = {128, 128, [n](cairo_t* cr) { paintFrog(cr, n); }};
        return true;
    }
    if (numbered(name, "mole_", 1, 11, n)) {
        // Frames 1 to 10 rise in tenths; frame 11 has the full height of frame 10 and adds the
        // caught look.
        out = {128, 128, [n](cairo_t* cr) { paintMole(cr, n == 11 ? 1.0 : n / 10.0, n == 11); }};
        return true;
    }
    if (numbered(name, "ladybird_fly_", 1, 3, n)) {
        out = {128, 128, [n](cairo_t* cr) { paintLadybird(cr, 0, n); }};
        return true;
    }
    // Flying names cannot match here, as "fly_2" is not all digits. The number is shifted by one,
    // so ladybird_1 is the standing pose with walk 0.
    if (numbered(name, "ladybird_", 1, 3, n)) {
        out = {128, 128, [n](cairo_t* cr) { paintLadybird(cr, n - 1, 0); }};
        return true;
    }
    return findButterfly(name, out);
}
