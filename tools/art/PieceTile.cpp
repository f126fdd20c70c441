// Piece cells: geometry of the joined outline, bevel and rim, and the target piece's emblem.
#include "PieceTile.h"

#include <cmath>
#include <map>
#include <vector>

using namespace paint;

namespace {

constexpr double kMargin = 3.0;    // half the gap between two pieces
constexpr double kRadius = 24.0;   // outer corner rounding
constexpr double kBevel = 22.0;    // width of the soft bevel inside the outline
constexpr double kRimWidth = 3.0;  // the darker rim line along the outline

enum class Facing { Up, Right, Down, Left };

// Light comes from the top left: top edges catch it most, bottom edges are darkest.
Colour bevelColour(Facing f) {
    switch (f) {
        case Facing::Up: return withAlpha(kWhite, 0.72);
        case Facing::Left: return withAlpha(kWhite, 0.40);
        case Facing::Right: return withAlpha(kBlack, 0.20);
        case Facing::Down: return withAlpha(kBlack, 0.38);
    }
    return kClear;
}

enum class Corner { Outer, Straight, Concave };

struct Geometry {
    double x0, y0, x1, y1;
    Corner tl, tr, br, bl;
};

Corner cornerKind(bool linkA, bool linkB, bool square) {
    if (!linkA && !linkB) return Corner::Outer;
    if (linkA && linkB && !square) return Corner::Concave;
    return Corner::Straight;
}

Geometry geometryOf(const TileLinks& k) {
    Geometry g{};
    g.x0 = k.left ? 0 : kMargin;
    g.x1 = k.right ? kTile : kTile - kMargin;
    g.y0 = k.up ? 0 : kMargin;
    g.y1 = k.down ? kTile : kTile - kMargin;
    g.tl = cornerKind(k.up, k.left, k.square);
    g.tr = cornerKind(k.up, k.right, k.square);
    g.br = cornerKind(k.down, k.right, k.square);
    g.bl = cornerKind(k.down, k.left, k.square);
    return g;
}

// The bevel's fall-off from the outline inwards: a firm band, then a soft fade.
void bandLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Colour c) {
    linear(cr, x0, y0, x1, y1, {{0, c}, {0.3, withAlpha(c, c.a * 0.75)}, {1, withAlpha(c, 0)}});
}

// Soft band along a straight piece of outline; (x, y) is where the outline lies, the band
// fades towards the inside of the piece.
void straightBevel(cairo_t* cr, Facing f, double a, double b, double at) {
    const Colour c = bevelColour(f);
    cairo_new_path(cr);
    switch (f) {
        case Facing::Up:
            cairo_rectangle(cr, a, at, b - a, kBevel);
            bandLinear(cr, 0, at, 0, at + kBevel, c);
            break;
        case Facing::Down:
            cairo_rectangle(cr, a, at - kBevel, b - a, kBevel);
            bandLinear(cr, 0, at, 0, at - kBevel, c);
            break;
        case Facing::Left:
            cairo_rectangle(cr, at, a, kBevel, b - a);
            bandLinear(cr, at, 0, at + kBevel, 0, c);
            break;
        case Facing::Right:
            cairo_rectangle(cr, at - kBevel, a, kBevel, b - a);
            bandLinear(cr, at, 0, at - kBevel, 0, c);
            break;
    }
    cairo_fill(cr);
}

Colour facingColourAt(double angle) {
    // angle of the outward normal, 0 = right, pi/2 = down (Cairo's y axis points down)
    const double pi = M_PI;
    double a = std::fmod(angle + 2 * pi, 2 * pi);
    struct Key { double at; Facing f; };
    const Key keys[] = {{0, Facing::Right}, {pi / 2, Facing::Down}, {pi, Facing::Left}, {3 * pi / 2, Facing::Up},
                        {2 * pi, Facing::Right}};
    for (int i = 0; i < 4; ++i) {
        if (a >= keys[i].at && a <= keys[i + 1].at) {
            const double t = (a - keys[i].at) / (keys[i + 1].at - keys[i].at);
            return mix(bevelColour(keys[i].f), bevelColour(keys[i + 1].f), t);
        }
    }
    return bevelColour(Facing::Right);
}

// The bevel around a rounded corner or a concave vertex, built from thin angular slices so the
// light turns smoothly with the outline. Outer corners fade inwards from radius r to r - bevel;
// a concave vertex (inward = true) fades outwards from the vertex.
void arcBevel(cairo_t* cr, double cx, double cy, double r, double from, double to, bool inward) {
    const int slices = 24;
    for (int i = 0; i < slices; ++i) {
        const double a0 = from + (to - from) * i / slices;
        const double a1 = from + (to - from) * (i + 1) / slices;
        const double mid = (a0 + a1) / 2;
        // an outer corner's outline normal points away from the centre; at a concave vertex the
        // outline faces the opposite way of the slice direction
        const Colour c = facingColourAt(inward ? mid + M_PI : mid);
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r + 1, a0 - 0.002, a1 + 0.002);
        cairo_close_path(cr);
        if (inward) {
            radial(cr, cx, cy, 0, cx, cy, kBevel, {{0, c}, {0.3, withAlpha(c, c.a * 0.75)}, {1, withAlpha(c, 0)}});
        } else {
            radial(cr, cx, cy, std::max(0.0, r - kBevel), cx, cy, r, {{0, withAlpha(c, 0)}, {0.7, withAlpha(c, c.a * 0.75)}, {1, c}});
        }
        cairo_fill(cr);
    }
}

// The outline pieces that lie inside the cell (the piece's own edge), as a path for the rim.
void appendRimPath(cairo_t* cr, const TileLinks& k, const Geometry& g) {
    const double m = kMargin, r = kRadius, T = kTile;
    cairo_new_path(cr);
    if (!k.up) {
        cairo_move_to(cr, g.tl == Corner::Outer ? g.x0 + r : 0, m);
        cairo_line_to(cr, g.tr == Corner::Outer ? g.x1 - r : T, m);
    }
    if (!k.down) {
        cairo_move_to(cr, g.bl == Corner::Outer ? g.x0 + r : 0, T - m);
        cairo_line_to(cr, g.br == Corner::Outer ? g.x1 - r : T, T - m);
    }
    if (!k.left) {
        cairo_move_to(cr, m, g.tl == Corner::Outer ? g.y0 + r : 0);
        cairo_line_to(cr, m, g.bl == Corner::Outer ? g.y1 - r : T);
    }
    if (!k.right) {
        cairo_move_to(cr, T - m, g.tr == Corner::Outer ? g.y0 + r : 0);
        cairo_line_to(cr, T - m, g.br == Corner::Outer ? g.y1 - r : T);
    }
    auto arc = [&](double cx, double cy, double a0, double a1) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, a0, a1);
    };
    if (g.tl == Corner::Outer) arc(g.x0 + r, g.y0 + r, M_PI, 1.5 * M_PI);
    if (g.tr == Corner::Outer) arc(g.x1 - r, g.y0 + r, 1.5 * M_PI, 2 * M_PI);
    if (g.br == Corner::Outer) arc(g.x1 - r, g.y1 - r, 0, 0.5 * M_PI);
    if (g.bl == Corner::Outer) arc(g.x0 + r, g.y1 - r, 0.5 * M_PI, M_PI);
    // concave corners: the two short outline stubs that continue the neighbours' edges
    if (g.tl == Corner::Concave) { cairo_move_to(cr, 0, m); cairo_line_to(cr, m, m); cairo_line_to(cr, m, 0); }
    if (g.tr == Corner::Concave) { cairo_move_to(cr, T - m, 0); cairo_line_to(cr, T - m, m); cairo_line_to(cr, T, m); }
    if (g.br == Corner::Concave) { cairo_move_to(cr, T, T - m); cairo_line_to(cr, T - m, T - m); cairo_line_to(cr, T - m, T); }
    if (g.bl == Corner::Concave) { cairo_move_to(cr, m, T); cairo_line_to(cr, m, T - m); cairo_line_to(cr, 0, T - m); }
}

void paintBevel(cairo_t* cr, const TileLinks& k, const Geometry& g) {
    const double m = kMargin, r = kRadius, T = kTile;
    if (!k.up) straightBevel(cr, Facing::Up, g.tl == Corner::Outer ? g.x0 + r : 0, g.tr == Corner::Outer ? g.x1 - r : T, m);
    if (!k.down) straightBevel(cr, Facing::Down, g.bl == Corner::Outer ? g.x0 + r : 0, g.br == Corner::Outer ? g.x1 - r : T, T - m);
    if (!k.left) straightBevel(cr, Facing::Left, g.tl == Corner::Outer ? g.y0 + r : 0, g.bl == Corner::Outer ? g.y1 - r : T, m);
    if (!k.right) straightBevel(cr, Facing::Right, g.tr == Corner::Outer ? g.y0 + r : 0, g.br == Corner::Outer ? g.y1 - r : T, T - m);
    if (g.tl == Corner::Outer) arcBevel(cr, g.x0 + r, g.y0 + r, r, M_PI, 1.5 * M_PI, false);
    if (g.tr == Corner::Outer) arcBevel(cr, g.x1 - r, g.y0 + r, r, 1.5 * M_PI, 2 * M_PI, false);
    if (g.br == Corner::Outer) arcBevel(cr, g.x1 - r, g.y1 - r, r, 0, 0.5 * M_PI, false);
    if (g.bl == Corner::Outer) arcBevel(cr, g.x0 + r, g.y1 - r, r, 0.5 * M_PI, M_PI, false);
    // Concave corners: the neighbours' edge bands continue into this cell up to the vertex,
    // then the light wraps round the vertex.
    if (g.tl == Corner::Concave) {
        straightBevel(cr, Facing::Up, 0, m, m);
        straightBevel(cr, Facing::Left, 0, m, m);
        arcBevel(cr, m, m, kBevel, 0, 0.5 * M_PI, true);
    }
    if (g.tr == Corner::Concave) {
        straightBevel(cr, Facing::Up, T - m, T, m);
        straightBevel(cr, Facing::Right, 0, m, T - m);
        arcBevel(cr, T - m, m, kBevel, 0.5 * M_PI, M_PI, true);
    }
    if (g.br == Corner::Concave) {
        straightBevel(cr, Facing::Down, T - m, T, T - m);
        straightBevel(cr, Facing::Right, T - m, T, T - m);
        arcBevel(cr, T - m, T - m, kBevel, M_PI, 1.5 * M_PI, true);
    }
    if (g.bl == Corner::Concave) {
        straightBevel(cr, Facing::Down, 0, m, T - m);
        straightBevel(cr, Facing::Left, T - m, T, m);
        arcBevel(cr, m, T - m, kBevel, 1.5 * M_PI, 2 * M_PI, true);
    }
}

// Where the centre of the 2 x 2 target piece lies, seen from this cell.
void squareCentre(const TileLinks& k, double& cx, double& cy) {
    cx = k.right ? kTile : 0;
    cy = k.down ? kTile : 0;
}

void paintEmblem(cairo_t* cr, const TileLinks& k, Emblem emblem) {
    if (emblem == Emblem::None) return;
    double cx, cy;
    squareCentre(k, cx, cy);
    const bool gold = emblem == Emblem::GoldStar;
    // a soft halo, then the star with its own small bevel
    cairo_new_path(cr);
    circle(cr, cx, cy, 92);
    radial(cr, cx, cy, 30, cx, cy, 92,
           {{0, withAlpha(gold ? hex(0xfff3b0) : hex(0xffd6d6), 0.55)}, {1, withAlpha(kWhite, 0)}});
    cairo_fill(cr);
    star(cr, cx, cy, 74, 32, 5, 0);
    softShadow(cr, 2, 4, 5, 0.35);
    if (gold) {
        linear(cr, cx - 60, cy - 70, cx + 60, cy + 60, {{0, hex(0xff7a7a)}, {0.5, hex(0xe8333a)}, {1, hex(0xa8141c)}});
    } else {
        linear(cr, cx - 60, cy - 70, cx + 60, cy + 60, {{0, hex(0xffffff)}, {0.55, hex(0xfff1c9)}, {1, hex(0xffcf6b)}});
    }
    cairo_fill_preserve(cr);
    set(cr, gold ? hex(0x7a0c12) : hex(0xb8580f));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void paintBubbles(cairo_t* cr) {
    const struct { double x, y, r; } bubbles[] = {{38, 44, 9}, {86, 80, 6}, {60, 96, 4}, {96, 40, 4}};
    for (const auto& b : bubbles) {
        cairo_new_path(cr);
        circle(cr, b.x, b.y, b.r);
        set(cr, withAlpha(kWhite, 0.32));
        cairo_fill_preserve(cr);
        set(cr, withAlpha(kWhite, 0.7));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        circle(cr, b.x - b.r * 0.35, b.y - b.r * 0.35, b.r * 0.3);
        set(cr, withAlpha(kWhite, 0.9));
        cairo_fill(cr);
    }
}

// The cell's body outline as the current path, clockwise from the top-left corner.
void tileBodyPath(cairo_t* cr, const TileLinks& k) {
    const Geometry g = geometryOf(k);
    const double m = kMargin, r = kRadius, T = kTile;
    cairo_new_path(cr);
    switch (g.tl) {
        case Corner::Outer: cairo_arc(cr, g.x0 + r, g.y0 + r, r, M_PI, 1.5 * M_PI); break;
        case Corner::Concave: cairo_move_to(cr, 0, m); cairo_line_to(cr, m, m); cairo_line_to(cr, m, 0); break;
        case Corner::Straight: cairo_move_to(cr, g.x0, g.y0); break;
    }
    switch (g.tr) {
        case Corner::Outer: cairo_arc(cr, g.x1 - r, g.y0 + r, r, 1.5 * M_PI, 2 * M_PI); break;
        case Corner::Concave: cairo_line_to(cr, T - m, 0); cairo_line_to(cr, T - m, m); cairo_line_to(cr, T, m); break;
        case Corner::Straight: cairo_line_to(cr, g.x1, g.y0); break;
    }
    switch (g.br) {
        case Corner::Outer: cairo_arc(cr, g.x1 - r, g.y1 - r, r, 0, 0.5 * M_PI); break;
        case Corner::Concave: cairo_line_to(cr, T, T - m); cairo_line_to(cr, T - m, T - m); cairo_line_to(cr, T - m, T); break;
        case Corner::Straight: cairo_line_to(cr, g.x1, g.y1); break;
    }
    switch (g.bl) {
        case Corner::Outer: cairo_arc(cr, g.x0 + r, g.y1 - r, r, 0.5 * M_PI, M_PI); break;
        case Corner::Concave: cairo_line_to(cr, m, T); cairo_line_to(cr, m, T - m); cairo_line_to(cr, 0, T - m); break;
        case Corner::Straight: cairo_line_to(cr, g.x0, g.y1); break;
    }
    cairo_close_path(cr);
}

}  // namespace

// The four cells of a 2 x 2 square are named by the square's codes, not by their links:
// L_U bottom-left, L_R top-left, L_D top-right, L_L bottom-right.
bool linksOfPrefix(const std::string& prefix, TileLinks& out) {
    static const std::map<std::string, TileLinks> table = {
        {"B__", {false, false, false, false, false}}, {"M__", {true, true, true, true, false}},
        {"H_U", {true, false, true, false, false}},   {"H_R", {false, true, false, true, false}},
        {"U_U", {true, false, false, false, false}},  {"U_R", {false, true, false, false, false}},
        {"U_D", {false, false, true, false, false}},  {"U_L", {false, false, false, true, false}},
        {"L_U", {true, true, false, false, true}},    {"L_R", {false, true, true, false, true}},
        {"L_D", {false, false, true, true, true}},    {"L_L", {true, false, false, true, true}},
        {"C_U", {true, true, false, false, false}},   {"C_R", {false, true, true, false, false}},
        {"C_D", {false, false, true, true, false}},   {"C_L", {true, false, false, true, false}},
        {"I_U", {true, true, true, false, false}},    {"I_R", {false, true, true, true, false}},
        {"I_D", {true, false, true, true, false}},    {"I_L", {true, true, false, true, false}},
    };
    const auto it = table.find(prefix);
    if (it == table.end()) return false;
    out = it->second;
    return true;
}

bool pieceColour(const std::string& name, Colour& out) {
    static const std::map<std::string, unsigned> table = {
        {"turquoise", 0x1ec8c8}, {"yellow", 0xffcc1f}, {"blue", 0x3b7bff}, {"green", 0x4cc443},
        {"purple", 0xa45ee5},    {"orange", 0xff8a1f}, {"pink", 0xff5ea8},
    };
    const auto it = table.find(name);
    if (it == table.end()) return false;
    out = hex(it->second);
    return true;
}

TileLook plainLook(Colour body) { return {body, darker(body, 0.45), Emblem::None, false}; }

TileLook mainLook(bool bonus) {
    if (bonus) return {hex(0xffb000), hex(0x9a5a00), Emblem::GoldStar, false};
    return {hex(0xe8333a), hex(0x8c0f16), Emblem::Star, false};
}

TileLook tackloLook() { return {hex(0xa6e22e), hex(0x4f7a0a), Emblem::None, true}; }

void paintTile(cairo_t* cr, const TileLinks& k, const TileLook& look) {
    const Geometry g = geometryOf(k);
    cairo_save(cr);
    tileBodyPath(cr, k);
    set(cr, look.body);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    if (look.emblem == Emblem::GoldStar) {
        // a metal sheen that runs across the whole 2 x 2 piece
        double cx, cy;
        squareCentre(k, cx, cy);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, kTile, kTile);
        linear(cr, cx - kTile, cy - kTile, cx + kTile, cy + kTile,
               {{0, hex(0xffe27a)}, {0.35, hex(0xffb000)}, {0.5, hex(0xfff0b0)}, {0.65, hex(0xffb000)}, {1, hex(0xe08a00)}});
        cairo_fill(cr);
    }
    if (look.bubbles) paintBubbles(cr);
    paintEmblem(cr, k, look.emblem);
    paintBevel(cr, k, g);
    appendRimPath(cr, k, g);
    set(cr, look.rim);
    cairo_set_line_width(cr, kRimWidth * 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void paintTileHighlight(cairo_t* cr, const TileLinks& k) {
    const Geometry g = geometryOf(k);
    cairo_save(cr);
    tileBodyPath(cr, k);
    set(cr, withAlpha(kWhite, 0.45));
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    appendRimPath(cr, k, g);
    set(cr, withAlpha(kWhite, 0.95));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_restore(cr);
}
