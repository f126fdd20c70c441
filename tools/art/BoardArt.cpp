// The board's own furniture (grid and target squares, the target's outline, the gem pit), the sparkle, the social
// badge of the demo board, and the five gem cuts in four colours.
#include "FrameArt.h"
#include "Paint.h"
#include "PieceTile.h"

#include <cmath>
#include <map>

using namespace paint;

namespace {

// Shown at a quarter opacity over the background, so it is drawn strong.
void paintGridSquare(cairo_t* cr) {
    roundedRect(cr, 3, 3, kTile - 6, kTile - 6, 16);
    set(cr, withAlpha(hex(0x0a0a28), 0.62));
    cairo_fill_preserve(cr);
    set(cr, withAlpha(kWhite, 0.95));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void paintTargetSquare(cairo_t* cr) {
    roundedRect(cr, 0, 0, kTile, kTile, 18);
    radial(cr, 64, 64, 8, 64, 64, 92, {{0, hex(0xffe066)}, {0.5, hex(0xff5a5f)}, {1, hex(0xd01f3c)}});
    cairo_fill(cr);
    star(cr, 64, 66, 40, 17, 5, 0);
    set(cr, kWhite);
    cairo_fill(cr);
}

// The frame of a 2 x 2 target area, drawn over the pieces at a low opacity so that the area
// shows even when pieces cover every target square: a dashed light line on a dark edge reads on
// light and dark pieces alike, and an open star says what goes there.
void strokeLightOnDark(cairo_t* cr, double darkWidth, double lightWidth) {
    set(cr, hex(0x1a1030));
    cairo_set_line_width(cr, darkWidth);
    cairo_stroke_preserve(cr);
    set(cr, hex(0xfff1a8));
    cairo_set_line_width(cr, lightWidth);
    cairo_stroke(cr);
}

void paintTargetOutline(cairo_t* cr) {
    const double dashes[] = {24, 12};
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_dash(cr, dashes, 2, 6);
    roundedRect(cr, 10, 10, 236, 236, 30);
    strokeLightOnDark(cr, 14, 7);
    cairo_set_dash(cr, nullptr, 0, 0);
    star(cr, 128, 132, 44, 19, 5, 0);
    strokeLightOnDark(cr, 11, 5);
}

void paintPit(cairo_t* cr) {
    ellipse(cr, 64, 68, 50, 40);
    radial(cr, 64, 74, 4, 64, 68, 52, {{0, hex(0x120800)}, {0.7, hex(0x3a2210)}, {1, hex(0x8a6238)}});
    cairo_fill(cr);
    ellipse(cr, 64, 68, 50, 40);
    set(cr, hex(0xc9a06a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void paintSparkle(cairo_t* cr) {
    circle(cr, 48, 48, 46);
    radial(cr, 48, 48, 0, 48, 48, 46, {{0, withAlpha(hex(0xfffbe0), 0.9)}, {0.35, withAlpha(hex(0xffe680), 0.35)}, {1, withAlpha(hex(0xffe680), 0)}});
    cairo_fill(cr);
    star(cr, 48, 48, 46, 7, 4, 0);
    radial(cr, 48, 48, 0, 48, 48, 46, {{0, kWhite}, {0.6, hex(0xfff6c0)}, {1, withAlpha(hex(0xffd84a), 0.6)}});
    cairo_fill(cr);
    star(cr, 48, 48, 24, 5, 4, M_PI / 4);
    set(cr, withAlpha(kWhite, 0.9));
    cairo_fill(cr);
}

// The demo board's badge for the game's social page: a friendly thumbs-up speech bubble.
void paintSocialBadge(cairo_t* cr) {
    roundedRect(cr, 2, 2, 60, 60, 14);
    linear(cr, 0, 0, 0, 64, {{0, hex(0x5b8cff)}, {1, hex(0x2a4fc4)}});
    cairo_fill(cr);
    roundedRect(cr, 12, 14, 40, 28, 10);
    cairo_move_to(cr, 20, 40);
    cairo_line_to(cr, 16, 52);
    cairo_line_to(cr, 30, 41);
    set(cr, kWhite);
    cairo_fill(cr);
    heart(cr, 32, 29, 20);
    set(cr, hex(0xff4f7b));
    cairo_fill(cr);
}

struct GemColour {
    unsigned light, mid, dark;
};

bool gemColour(const std::string& name, GemColour& out) {
    static const std::map<std::string, GemColour> table = {
        {"red", {0xff8a8a, 0xe5262e, 0x7c0a12}},
        {"blue", {0x9fd0ff, 0x1e78e6, 0x0a2f7a}},
        {"green", {0xa6f5a0, 0x26a83a, 0x0b5218}},
        {"yellow", {0xfff7a0, 0xffcc14, 0x9a6a00}},
    };
    const auto it = table.find(name);
    if (it == table.end()) return false;
    out = it->second;
    return true;
}

void facet(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts, Colour c) {
    cairo_new_path(cr);
    for (const auto& [x, y] : pts) cairo_line_to(cr, x, y);
    cairo_close_path(cr);
    set(cr, c);
    cairo_fill_preserve(cr);
    set(cr, withAlpha(kWhite, 0.35));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void gemShine(cairo_t* cr, double x, double y) {
    star(cr, x, y, 14, 3, 4, 0);
    set(cr, kWhite);
    cairo_fill(cr);
}

void squareCut(cairo_t* cr, const GemColour& g) {
    const Colour l = hex(g.light), m = hex(g.mid), d = hex(g.dark);
    facet(cr, {{34, 20}, {94, 20}, {112, 38}, {112, 90}, {94, 108}, {34, 108}, {16, 90}, {16, 38}}, d);
    facet(cr, {{34, 20}, {94, 20}, {80, 38}, {48, 38}}, lighter(m, 0.45));
    facet(cr, {{112, 38}, {112, 90}, {96, 80}, {96, 48}}, darker(m, 0.15));
    facet(cr, {{94, 108}, {34, 108}, {48, 90}, {80, 90}}, darker(m, 0.35));
    facet(cr, {{16, 90}, {16, 38}, {32, 48}, {32, 80}}, lighter(m, 0.2));
    facet(cr, {{48, 38}, {80, 38}, {96, 48}, {96, 80}, {80, 90}, {48, 90}, {32, 80}, {32, 48}}, m);
    facet(cr, {{48, 48}, {80, 48}, {80, 80}, {48, 80}}, mix(m, l, 0.35));
    gemShine(cr, 44, 34);
}

void roundCut(cairo_t* cr, const GemColour& g) {
    const Colour l = hex(g.light), m = hex(g.mid), d = hex(g.dark);
    circle(cr, 64, 64, 50);
    set(cr, d);
    cairo_fill(cr);
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * M_PI * i / n - M_PI / 2, a1 = 2 * M_PI * (i + 1) / n - M_PI / 2, am = (a0 + a1) / 2;
        const double t = 0.5 + 0.5 * std::cos(am + M_PI * 0.75);
        facet(cr, {{64 + 50 * std::cos(a0), 64 + 50 * std::sin(a0)}, {64 + 50 * std::cos(a1), 64 + 50 * std::sin(a1)},
                   {64 + 28 * std::cos(am), 64 + 28 * std::sin(am)}},
              mix(darker(m, 0.3), l, t * 0.8));
        facet(cr, {{64 + 28 * std::cos(am), 64 + 28 * std::sin(am)}, {64 + 50 * std::cos(a1), 64 + 50 * std::sin(a1)},
                   {64 + 28 * std::cos(am + 2 * M_PI / n), 64 + 28 * std::sin(am + 2 * M_PI / n)}},
              mix(m, l, t * 0.5));
    }
    cairo_new_path(cr);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (i + 0.5) / n - M_PI / 2;
        cairo_line_to(cr, 64 + 28 * std::cos(a), 64 + 28 * std::sin(a));
    }
    cairo_close_path(cr);
    radial(cr, 56, 54, 2, 64, 64, 30, {{0, l}, {1, m}});
    cairo_fill(cr);
    gemShine(cr, 46, 40);
}

void rhombusCut(cairo_t* cr, const GemColour& g) {
    const Colour l = hex(g.light), m = hex(g.mid), d = hex(g.dark);
    facet(cr, {{64, 10}, {108, 64}, {64, 118}, {20, 64}}, d);
    facet(cr, {{64, 10}, {64, 64}, {20, 64}}, lighter(m, 0.4));
    facet(cr, {{64, 10}, {108, 64}, {64, 64}}, m);
    facet(cr, {{20, 64}, {64, 64}, {64, 118}}, darker(m, 0.15));
    facet(cr, {{64, 64}, {108, 64}, {64, 118}}, darker(m, 0.4));
    facet(cr, {{64, 36}, {86, 64}, {64, 92}, {42, 64}}, mix(m, l, 0.4));
    gemShine(cr, 50, 40);
}

void swirlCut(cairo_t* cr, const GemColour& g) {
    const Colour l = hex(g.light), m = hex(g.mid), d = hex(g.dark);
    circle(cr, 64, 64, 50);
    radial(cr, 50, 46, 4, 64, 64, 52, {{0, l}, {0.6, m}, {1, d}});
    cairo_fill(cr);
    cairo_save(cr);
    circle(cr, 64, 64, 48);
    cairo_clip(cr);
    cairo_new_path(cr);
    for (int i = 0; i <= 180; ++i) {
        const double t = i / 180.0, a = t * 4.2 * M_PI, r = 4 + 44 * t;
        cairo_line_to(cr, 64 + r * std::cos(a), 64 + r * std::sin(a));
    }
    set(cr, withAlpha(kWhite, 0.55));
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    circle(cr, 64, 64, 50);
    set(cr, withAlpha(d, 0.9));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    gemShine(cr, 44, 40);
}

void brilliantCut(cairo_t* cr, const GemColour& g) {
    const Colour l = hex(g.light), m = hex(g.mid), d = hex(g.dark);
    // crown across the top, pavilion down to the point
    facet(cr, {{38, 22}, {90, 22}, {114, 48}, {64, 114}, {14, 48}}, d);
    facet(cr, {{38, 22}, {52, 48}, {14, 48}}, lighter(m, 0.35));
    facet(cr, {{38, 22}, {90, 22}, {76, 48}, {52, 48}}, lighter(m, 0.55));
    facet(cr, {{90, 22}, {114, 48}, {76, 48}}, m);
    facet(cr, {{14, 48}, {52, 48}, {64, 114}}, mix(m, l, 0.2));
    facet(cr, {{52, 48}, {76, 48}, {64, 114}}, m);
    facet(cr, {{76, 48}, {114, 48}, {64, 114}}, darker(m, 0.35));
    gemShine(cr, 46, 32);
}

bool findGem(const std::string& name, FrameArt& out) {
    using Cut = void (*)(cairo_t*, const GemColour&);
    static const std::pair<const char*, Cut> cuts[] = {
        {"square_", squareCut}, {"gem_", roundCut}, {"diam_", rhombusCut}, {"swirl_", swirlCut}, {"diamond_", brilliantCut}};
    for (const auto& [stem, cut] : cuts) {
        const std::string s = stem;
        GemColour g;
        if (name.compare(0, s.size(), s) == 0 && gemColour(name.substr(s.size()), g)) {
            out = {128, 128, [g, c = cut](cairo_t* cr) {
                       // a soft drop shadow under every gem
                       ellipse(cr, 64, 112, 36, 8);
                       set(cr, withAlpha(kBlack, 0.22));
                       cairo_fill(cr);
                       c(cr, g);
                   }};
            return true;
        }
    }
    return false;
}

}  // namespace

bool findBoardArt(const std::string& name, FrameArt& out) {
    static const std::map<std::string, FrameArt> fixed = {
        {"grid-square", {128, 128, paintGridSquare}},
        {"target-square", {128, 128, paintTargetSquare}},
        {"target-outline", {256, 256, paintTargetOutline}},
        {"pit", {128, 128, paintPit}},
        {"sparkle", {96, 96, paintSparkle}},
        {"facebook64x64", {64, 64, paintSocialBadge}},
    };
    if (const auto it = fixed.find(name); it != fixed.end()) {
        out = it->second;
        return true;
    }
    return findGem(name, out);
}
