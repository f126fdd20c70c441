// Full-screen pictures: the twelve backgrounds the player cycles through, and the portrait and
// landscape splash pictures. Backgrounds are square (1920 x 1920) so that one picture covers
// a phone in either orientation; they stay soft so the board reads clearly on top of them.
#include "ArtRandom.h"
#include "FrameArt.h"
#include "Paint.h"
#include "SceneArt.h"

#include <cmath>
#include <string>

using namespace paint;

namespace {

constexpr double kSide = 1920;

struct Theme {
    unsigned top, bottom;     // base gradient
    unsigned accent;          // colour of the motif
    int motif;
};

// Background 11 is the bright one: the board grid is drawn stronger over it.
constexpr Theme kThemes[12] = {
    {0x5fb8ff, 0x2456c8, 0xffffff, 0}, {0xffb46b, 0xc2407a, 0xfff0c8, 1}, {0x1fb5b0, 0x0b2f66, 0xbff6ff, 2},
    {0x9be36d, 0x2f8f4a, 0xeaffc0, 3}, {0x5a3ba8, 0x140a3a, 0xfff6c0, 4}, {0xff8fc6, 0xc23c8a, 0xffffff, 5},
    {0xffd35c, 0xff7a2f, 0xfff6d0, 6}, {0x6a8cff, 0x2b2f9e, 0xffffff, 7}, {0x3fae6a, 0x0f4a34, 0xd8ffc8, 8},
    {0x3a2f8f, 0xb0307a, 0x8affd8, 9}, {0xc9b2ff, 0x7a5ad6, 0xffffff, 10}, {0xfff7e6, 0xffd9c2, 0xff9a7a, 11},
};

void bokeh(cairo_t* cr, Random& rnd, Colour c, int count, double rMin, double rMax, double alpha) {
    for (int i = 0; i < count; ++i) {
        const double x = rnd.range(-100, kSide + 100), y = rnd.range(-100, kSide + 100), r = rnd.range(rMin, rMax);
        const double a = alpha * rnd.range(0.4, 1.0);
        circle(cr, x, y, r);
        radial(cr, x, y, r * 0.2, x, y, r, {{0, withAlpha(c, a)}, {0.8, withAlpha(c, a * 0.7)}, {1, withAlpha(c, 0)}});
        cairo_fill(cr);
    }
}

void waves(cairo_t* cr, Colour c, int bands, double amplitude, double alpha) {
    for (int b = 0; b < bands; ++b) {
        const double base = kSide * (0.35 + 0.65 * b / bands);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, kSide);
        for (int x = 0; x <= 64; ++x) {
            const double px = kSide * x / 64;
            cairo_line_to(cr, px, base + amplitude * std::sin(px / kSide * 2 * M_PI * (1.5 + 0.3 * b) + b * 1.7));
        }
        cairo_line_to(cr, kSide, kSide);
        cairo_close_path(cr);
        set(cr, withAlpha(c, alpha));
        cairo_fill(cr);
    }
}

void rays(cairo_t* cr, Colour c, double cx, double cy, int count, double alpha) {
    for (int i = 0; i < count; ++i) {
        const double a0 = 2 * M_PI * i / count, a1 = a0 + M_PI / count;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, kSide * 1.5, a0, a1);
        cairo_close_path(cr);
        radial(cr, cx, cy, 0, cx, cy, kSide * 1.2, {{0, withAlpha(c, alpha)}, {1, withAlpha(c, 0)}});
        cairo_fill(cr);
    }
}

void stars(cairo_t* cr, Random& rnd, Colour c, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = rnd.range(0, kSide), y = rnd.range(0, kSide), r = rnd.range(4, 16);
        star(cr, x, y, r, r * 0.3, 4, rnd.range(0, 1));
        set(cr, withAlpha(c, rnd.range(0.3, 0.9)));
        cairo_fill(cr);
    }
}

void hills(cairo_t* cr, Colour c) {
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        const double base = kSide * (0.62 + 0.12 * i);
        cairo_move_to(cr, 0, kSide);
        for (int x = 0; x <= 48; ++x) {
            const double px = kSide * x / 48;
            cairo_line_to(cr, px, base - 90 * std::sin(px / kSide * M_PI * (1.2 + 0.5 * i) + i * 2.1));
        }
        cairo_line_to(cr, kSide, kSide);
        cairo_close_path(cr);
        set(cr, withAlpha(darker(c, 0.15 * i), 0.22 + 0.08 * i));
        cairo_fill(cr);
    }
}

void stripes(cairo_t* cr, Colour c, double width, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, kSide / 2, kSide / 2);
    cairo_rotate(cr, -M_PI / 5);
    for (double x = -kSide * 1.5; x < kSide * 1.5; x += width * 2) {
        cairo_rectangle(cr, x, -kSide * 1.5, width, kSide * 3);
    }
    set(cr, withAlpha(c, alpha));
    cairo_fill(cr);
    cairo_restore(cr);
}

void rings(cairo_t* cr, Colour c, double cx, double cy) {
    for (int i = 1; i < 14; ++i) {
        circle(cr, cx, cy, i * 150);
        set(cr, withAlpha(c, 0.10));
        cairo_set_line_width(cr, 48);
        cairo_stroke(cr);
    }
}

void floatingBlocks(cairo_t* cr, Random& rnd, Colour c, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = rnd.range(0, kSide), y = rnd.range(0, kSide), s = rnd.range(60, 220);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rnd.range(-0.6, 0.6));
        roundedRect(cr, -s / 2, -s / 2, s, s, s * 0.22);
        set(cr, withAlpha(c, rnd.range(0.06, 0.16)));
        cairo_fill_preserve(cr);
        set(cr, withAlpha(c, 0.18));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void leaves(cairo_t* cr, Random& rnd, Colour c, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = rnd.range(0, kSide), y = rnd.range(0, kSide), s = rnd.range(40, 130);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rnd.range(0, 2 * M_PI));
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -s);
        cairo_curve_to(cr, s * 0.7, -s * 0.4, s * 0.6, s * 0.5, 0, s);
        cairo_curve_to(cr, -s * 0.6, s * 0.5, -s * 0.7, -s * 0.4, 0, -s);
        set(cr, withAlpha(c, rnd.range(0.08, 0.2)));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void aurora(cairo_t* cr, Colour c) {
    for (int b = 0; b < 4; ++b) {
        cairo_new_path(cr);
        const double base = kSide * (0.2 + 0.12 * b);
        for (int x = 0; x <= 64; ++x) {
            const double px = kSide * x / 64;
            cairo_line_to(cr, px, base + 160 * std::sin(px / kSide * 2 * M_PI * 0.8 + b * 1.3));
        }
        for (int x = 64; x >= 0; --x) {
            const double px = kSide * x / 64;
            cairo_line_to(cr, px, base + 260 + 140 * std::sin(px / kSide * 2 * M_PI * 0.8 + b * 1.3 + 0.6));
        }
        cairo_close_path(cr);
        linear(cr, 0, base, 0, base + 400, {{0, withAlpha(c, 0)}, {0.5, withAlpha(c, 0.16)}, {1, withAlpha(c, 0)}});
        cairo_fill(cr);
    }
}

void dots(cairo_t* cr, Colour c, double step, double r, double alpha) {
    for (double y = 0; y < kSide + step; y += step) {
        const bool odd = static_cast<int>(y / step) % 2;
        for (double x = odd ? step / 2 : 0; x < kSide + step; x += step) circle(cr, x, y, r);
    }
    set(cr, withAlpha(c, alpha));
    cairo_fill(cr);
}

void paintGradient(cairo_t* cr, const Theme& t) {
    linear(cr, 0, 0, 0, kSide, {{0, hex(t.top)}, {1, hex(t.bottom)}});
    cairo_paint(cr);
}

// A gentle vignette keeps the middle, where the board sits, calm.
void paintVignette(cairo_t* cr, int index) {
    cairo_rectangle(cr, 0, 0, kSide, kSide);
    radial(cr, kSide / 2, kSide / 2, kSide * 0.35, kSide / 2, kSide / 2, kSide * 0.8,
           {{0, withAlpha(kBlack, 0)}, {1, withAlpha(kBlack, index == 11 ? 0.06 : 0.22)}});
    cairo_fill(cr);
}

void paintBackground(cairo_t* cr, int index, bool motif) {
    const Theme& t = kThemes[index];
    const Colour accent = hex(t.accent);
    paintGradient(cr, t);
    Random rnd(1000u + index * 7919u);
    switch (motif ? t.motif : -1) {
        case -1: break;
        case 0: bokeh(cr, rnd, accent, 40, 40, 220, 0.16); break;
        case 1: rays(cr, accent, kSide / 2, kSide * 1.05, 18, 0.16); bokeh(cr, rnd, accent, 18, 30, 120, 0.14); break;
        case 2: bokeh(cr, rnd, accent, 70, 10, 70, 0.2); waves(cr, accent, 4, 60, 0.06); break;
        case 3: hills(cr, accent); bokeh(cr, rnd, accent, 24, 20, 90, 0.15); break;
        case 4: stars(cr, rnd, accent, 220); bokeh(cr, rnd, hex(0xa88bff), 14, 100, 300, 0.12); break;
        case 5: stripes(cr, accent, 90, 0.08); bokeh(cr, rnd, accent, 20, 30, 140, 0.14); break;
        case 6: rings(cr, accent, kSide * 0.5, kSide * 0.45); break;
        case 7: floatingBlocks(cr, rnd, accent, 46); break;
        case 8: leaves(cr, rnd, accent, 70); break;
        case 9: aurora(cr, accent); stars(cr, rnd, kWhite, 120); break;
        case 10: dots(cr, accent, 120, 18, 0.16); break;
        default: dots(cr, accent, 96, 10, 0.16); floatingBlocks(cr, rnd, hex(0xffb38a), 24); break;
    }
    paintVignette(cr, index);
}

bool findBackground(const std::string& name, FrameArt& out) {
    const std::string stem = "background";
    if (name.compare(0, stem.size(), stem) != 0 || name.size() == stem.size() || name.size() > stem.size() + 2) return false;
    const std::string digits = name.substr(stem.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || (digits.size() == 2 && digits[0] == '0')) return false;
    const int index = std::stoi(digits);
    if (index > 11) return false;
    out = {static_cast<int>(kSide), static_cast<int>(kSide), [index](cairo_t* cr) { paintBackground(cr, index, true); }};
    return true;
}

}  // namespace

void paintBackdrop(cairo_t* cr, int index, double width, double height, bool motif) {
    cairo_save(cr);
    const double k = std::max(width, height) / kSide;
    cairo_translate(cr, (width - kSide * k) / 2, (height - kSide * k) / 2);
    cairo_scale(cr, k, k);
    paintBackground(cr, index, motif);
    cairo_restore(cr);
}

bool findSceneArt(const std::string& name, FrameArt& out) {
    if (findBackground(name, out)) return true;
    if (name == "splash") {
        out = {1080, 1920, [](cairo_t* cr) { paintSplash(cr, 1080, 1920); }};
        return true;
    }
    if (name == "splash-landscape") {
        out = {1920, 1080, [](cairo_t* cr) { paintSplash(cr, 1920, 1080); }};
        return true;
    }
    return false;
}
