// Tacklo pieces on the board: a sticky lime jelly whose outline ripples. Each ripple frame is
// the whole one- or two-cell piece drawn in its own coordinates and cut to the one cell, so the
// two cells of a domino always meet without a seam. The number in a frame name is how far the
// ripple has built up (2 at rest, 9 at its strongest); the suffix leans the jelly that way.
// Also the join markers that flash where two tacklo pieces have just stuck together.
#include "ArtRandom.h"
#include "FrameArt.h"
#include "Paint.h"
#include "PieceTile.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace paint;

namespace {

struct Ripple {
    int columns = 1, rows = 1;  // the piece, in cells
    int column = 0, row = 0;    // this cell within it
    int level = 0;              // 0..4 for Rip2, Rip3, Rip5, Rip7, Rip9
    double leanX = 0, leanY = 0;
};

bool pieceOfPrefix(const std::string& p, Ripple& r) {
    if (p == "B__") r = {1, 1, 0, 0};
    else if (p == "U_U") r = {1, 2, 0, 1};
    else if (p == "U_D") r = {1, 2, 0, 0};
    else if (p == "U_R") r = {2, 1, 0, 0};
    else if (p == "U_L") r = {2, 1, 1, 0};
    else return false;
    return true;
}

bool levelOf(const std::string& n, int& level) {
    const char* names[] = {"2", "3", "5", "7", "9"};
    for (int i = 0; i < 5; ++i) {
        if (n == names[i]) {
            level = i;
            return true;
        }
    }
    return false;
}

struct Point {
    double x, y;
};

// The rippled outline of the whole piece, as points in piece coordinates.
std::vector<Point> outline(const Ripple& r) {
    const double inset = 11, radius = 36;
    const double w = r.columns * kTile - 2 * inset, h = r.rows * kTile - 2 * inset;
    const double straightW = w - 2 * radius, straightH = h - 2 * radius;
    const double perimeter = 2 * (straightW + straightH) + 2 * M_PI * radius;
    const int n = 360;
    const double waves = r.columns * r.rows == 1 ? 5 : 8;
    const double amplitude = 1.0 + 1.45 * r.level, phase = 1.15 * r.level;
    std::vector<Point> pts;
    for (int i = 0; i < n; ++i) {
        double s = perimeter * i / n;
        double x, y, nx, ny;
        // walk the rounded rectangle: top, right corner, right, ...
        auto corner = [&](double cx, double cy, double a0) {
            const double a = a0 + s / radius;
            nx = std::cos(a);
            ny = std::sin(a);
            x = cx + radius * nx;
            y = cy + radius * ny;
        };
        const double l = inset, t = inset, rr = inset + w, b = inset + h;
        if (s < straightW) { x = l + radius + s; y = t; nx = 0; ny = -1; }
        else if ((s -= straightW) < M_PI / 2 * radius) corner(rr - radius, t + radius, -M_PI / 2);
        else if ((s -= M_PI / 2 * radius) < straightH) { x = rr; y = t + radius + s; nx = 1; ny = 0; }
        else if ((s -= straightH) < M_PI / 2 * radius) corner(rr - radius, b - radius, 0);
        else if ((s -= M_PI / 2 * radius) < straightW) { x = rr - radius - s; y = b; nx = 0; ny = 1; }
        else if ((s -= straightW) < M_PI / 2 * radius) corner(l + radius, b - radius, M_PI / 2);
        else if ((s -= M_PI / 2 * radius) < straightH) { x = l; y = b - radius - s; nx = -1; ny = 0; }
        else { s -= straightH; corner(l + radius, t + radius, M_PI); }
        const double u = static_cast<double>(i) / n;
        double d = amplitude * std::sin(2 * M_PI * waves * u + phase) + (nx * r.leanX + ny * r.leanY);
        d = std::clamp(d, -14.0, inset - 2);
        pts.push_back({x + nx * d, y + ny * d});
    }
    return pts;
}

void polygon(cairo_t* cr, const std::vector<Point>& pts) {
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

// The glossy top coat of the jelly, running down in drips, in piece coordinates.
void topCoat(cairo_t* cr, const Ripple& r) {
    const double w = r.columns * kTile;
    const double base = 40 + r.leanY * 0.8;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, base);
    const int drips = r.columns * 2 + 1;
    for (int i = drips; i > 0; --i) {
        const double x1 = w * i / drips, x0 = w * (i - 1) / drips, mid = (x0 + x1) / 2 + r.leanX;
        const double depth = (i % 2 ? 26 : 12) + 2.0 * r.level;
        cairo_curve_to(cr, x1 - 6, base, mid + 10, base + depth * 0.4, mid + 7, base + depth);
        cairo_curve_to(cr, mid + 5, base + depth + 8, mid - 5, base + depth + 8, mid - 7, base + depth);
        cairo_curve_to(cr, mid - 10, base + depth * 0.4, x0 + 6, base, x0, base);
    }
    cairo_close_path(cr);
}

void paintRipple(cairo_t* cr, const Ripple& r) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kTile, kTile);
    cairo_clip(cr);
    cairo_translate(cr, -r.column * kTile, -r.row * kTile);
    const double w = r.columns * kTile, h = r.rows * kTile;
    const auto pts = outline(r);
    polygon(cr, pts);
    softShadow(cr, 0, 4, 5, 0.28);
    radial(cr, w * 0.3 + r.leanX, h * 0.25 + r.leanY, 6, w * 0.5, h * 0.5, std::max(w, h) * 0.7,
           {{0, hex(0xe4ff8a)}, {0.45, hex(0xa6e22e)}, {1, hex(0x6fae12)}});
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    topCoat(cr, r);
    set(cr, withAlpha(hex(0xf4ffc4), 0.45));
    cairo_fill(cr);
    // trapped bubbles, drifting with the lean
    Random rnd(7u + r.columns * 3u + r.rows);
    const int bubbles = 4 * r.columns * r.rows;
    for (int i = 0; i < bubbles; ++i) {
        const double bx = rnd.range(22, w - 22) + r.leanX * 0.6, by = rnd.range(50, h - 22) + r.leanY * 0.6;
        const double br = rnd.range(3, 8);
        circle(cr, bx, by, br);
        set(cr, withAlpha(kWhite, 0.28));
        cairo_fill_preserve(cr);
        set(cr, withAlpha(kWhite, 0.65));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        circle(cr, bx - br * 0.35, by - br * 0.35, br * 0.3);
        set(cr, withAlpha(kWhite, 0.9));
        cairo_fill(cr);
    }
    // the wet shine
    ellipse(cr, 40 + r.leanX * 0.5, 30 + r.leanY * 0.5, 20, 9);
    set(cr, withAlpha(kWhite, 0.75));
    cairo_fill(cr);
    cairo_restore(cr);
    polygon(cr, pts);
    set(cr, hex(0x4a7a06));
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

bool findRipple(const std::string& name, FrameArt& out) {
    // <prefix>-tacklo_Rip<level>[_<L|R|U|D>2]
    const std::string tag = "-tacklo_Rip";
    if (name.size() < 3 + tag.size() + 1 || name.compare(3, tag.size(), tag) != 0) return false;
    Ripple r;
    if (!pieceOfPrefix(name.substr(0, 3), r)) return false;
    std::string rest = name.substr(3 + tag.size());
    std::string lean;
    if (const auto us = rest.find('_'); us != std::string::npos) {
        lean = rest.substr(us + 1);
        rest = rest.substr(0, us);
    }
    if (!levelOf(rest, r.level)) return false;
    const double push = 3.0 + 1.6 * r.level;
    if (lean == "L2") r.leanX = -push;
    else if (lean == "R2") r.leanX = push;
    else if (lean == "U2") r.leanY = -push;
    else if (lean == "D2") r.leanY = push;
    else if (!lean.empty()) return false;
    out = {static_cast<int>(kTile), static_cast<int>(kTile), [r](cairo_t* cr) { paintRipple(cr, r); }};
    return true;
}

// A join marker: a flash along the seam between two cells, growing over frames 0..2. The seam
// runs across the middle of the frame (the code places the frame half a cell before the seam).
void paintJoin(cairo_t* cr, bool vertical, int frame) {
    cairo_save(cr);
    if (vertical) {
        cairo_translate(cr, kTile, 0);
        cairo_rotate(cr, M_PI / 2);
    }
    const double cx = kTile / 2, cy = kTile / 2;
    const double rx = 34 + 14 * frame, ry = 10 + 6 * frame;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    circle(cr, 0, 0, 1);
    radial(cr, 0, 0, 0, 0, 0, 1, {{0, kWhite}, {0.45, hex(0xfff59a)}, {1, withAlpha(hex(0xd6ff5a), 0)}});
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - rx * 0.9, cy);
    cairo_line_to(cr, cx + rx * 0.9, cy);
    set(cr, kWhite);
    cairo_set_line_width(cr, 3 + frame);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int i = 0; i < 2 * frame + 2; ++i) {
        const double side = i % 2 ? 1 : -1;
        const double along = (i / 2 + 1) * (rx / (frame + 1.5));
        star(cr, cx + side * along * 0.9, cy - side * (8 + 6 * frame) * ((i / 2) % 2 ? -1 : 1), 6 + 2 * frame, 2.5, 4, 0);
        set(cr, withAlpha(kWhite, 0.95));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

bool findJoin(const std::string& name, FrameArt& out) {
    for (const bool vertical : {false, true}) {
        const std::string stem = vertical ? "left_right_" : "up_down_";
        if (name.size() == stem.size() + 1 && name.compare(0, stem.size(), stem) == 0 && name.back() >= '0' &&
            name.back() <= '2') {
            const int frame = name.back() - '0';
            out = {static_cast<int>(kTile), static_cast<int>(kTile), [vertical, frame](cairo_t* cr) { paintJoin(cr, vertical, frame); }};
            return true;
        }
    }
    return false;
}

}  // namespace

bool findTackloArt(const std::string& name, FrameArt& out) { return findRipple(name, out) || findJoin(name, out); }
