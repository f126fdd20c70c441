// The splash picture: the game's logo over a tumble of pieces and a few of the creatures, laid
// out for a portrait or a landscape screen.
#include "FrameArt.h"
#include "Paint.h"
#include "PieceTile.h"
#include "SceneArt.h"

#include <algorithm>
#include <cmath>

namespace {

// How far in from the picture's edges pieces fade into the plain backdrop, as a share of its
// shorter side.
constexpr double kEdgeFade = 0.06;

// Paints the named frame with its top-left corner at (x, y), scaled by k and turned by angle.
void place(cairo_t* cr, const char* frame, double x, double y, double k, double angle) {
    FrameArt art;
    if (!findArt(frame, art)) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, k, k);
    art.paint(cr);
    cairo_restore(cr);
}

// A small piece built from board tiles: cells given as (column, row, frame). The cells are
// drawn unturned into a picture of their own, which is then turned as a whole, so the seams
// between cells stay invisible.
struct Cell {
    int c, r;
    const char* frame;
};

void piece(cairo_t* cr, std::initializer_list<Cell> cells, double x, double y, double cell, double angle) {
    int columns = 0, rows = 0;
    for (const Cell& c : cells) {
        columns = std::max(columns, c.c + 1);
        rows = std::max(rows, c.r + 1);
    }
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double device = std::max(std::abs(m.xx), std::abs(m.yy));  // keeps the low art folder sharp too
    const int side = static_cast<int>(kTile);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * side, rows * side);
    cairo_t* pc = cairo_create(picture);
    for (const Cell& c : cells) place(pc, c.frame, c.c * kTile, c.r * kTile, 1.0, 0);
    cairo_destroy(pc);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, cell / kTile, cell / kTile);
    // a soft shadow first: the piece's own shape, dark and offset
    for (int i = 0; i < 4; ++i) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.07);
        cairo_mask_surface(cr, picture, 4 + 2 * i, 8 + 3 * i);
    }
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), device * cell / kTile < 0.99 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(picture);
}

// Paints the backdrop without its motif over everything near the picture's edges, fading to
// nothing `margin` in: pieces and shapes that cross an edge melt into the plain backdrop there,
// so that a screen of another shape can go on with the picture's edge rows and columns drawn
// outwards without streaks.
void fadeEdges(cairo_t* cr, double width, double height, double margin) {
    const int w = static_cast<int>(std::ceil(width));
    const int h = static_cast<int>(std::ceil(height));
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double edge = std::min({x + 0.5, width - x - 0.5, y + 0.5, height - y - 0.5});
            const double t = std::clamp(1.0 - edge / margin, 0.0, 1.0);
            data[y * stride + x] = static_cast<unsigned char>(std::lround(255.0 * t * t * (3.0 - 2.0 * t)));
        }
    }
    cairo_surface_mark_dirty(mask);
    cairo_push_group(cr);
    paintBackdrop(cr, 7, width, height, false);
    cairo_pop_group_to_source(cr);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_surface_destroy(mask);
}

}  // namespace

void paintSplash(cairo_t* cr, double width, double height) {
    paintBackdrop(cr, 7, width, height);
    const bool landscape = width > height;
    const double unit = std::min(width, height) / 1080.0;
    // the tumble of pieces along the bottom
    const double cell = (landscape ? 112 : 150) * unit, base = height - (landscape ? 230 : 420) * unit;
    cairo_save(cr);
    cairo_translate(cr, width / 2, base);
    const double spread = landscape ? 2.0 : 1.0;
    piece(cr, {{0, 0, "C_R-pink"}, {1, 0, "U_L-pink"}, {0, 1, "U_U-pink"}}, -470 * unit * spread, -60 * unit, cell, -0.18);
    piece(cr, {{0, 0, "U_R-blue"}, {1, 0, "I_R-blue"}, {2, 0, "U_L-blue"}, {1, 1, "U_U-blue"}}, -200 * unit * spread, 40 * unit, cell, 0.08);
    piece(cr, {{0, 0, "L_R-MAIN"}, {1, 0, "L_D-MAIN"}, {0, 1, "L_U-MAIN"}, {1, 1, "L_L-MAIN"}}, -40 * unit, (landscape ? -220 : -300) * unit, cell, -0.06);
    piece(cr, {{0, 0, "H_U-yellow"}, {0, 1, "C_U-yellow"}, {1, 1, "U_L-yellow"}}, 150 * unit * spread, -40 * unit, cell, 0.15);
    piece(cr, {{0, 0, "U_R-green"}, {1, 0, "U_L-green"}}, 330 * unit * spread, 150 * unit, cell, -0.1);
    piece(cr, {{0, 0, "U_R-tacklo_Rip5_R2"}, {1, 0, "U_L-tacklo_Rip5_R2"}}, -460 * unit * spread, 230 * unit, cell, 0.1);
    piece(cr, {{0, 0, "B__-orange"}}, 60 * unit * spread, 250 * unit, cell, -0.2);
    piece(cr, {{0, 0, "B__-purple"}}, 440 * unit * spread, -120 * unit, cell, 0.25);
    cairo_restore(cr);
    // creatures peeking in
    place(cr, "frogC_3", width * 0.08, base - 300 * unit, 1.5 * unit, -0.1);
    place(cr, "butterfly3_006", width * 0.72, height * (landscape ? 0.08 : 0.36), 1.6 * unit, 0.3);
    place(cr, "ladybird_fly_2", width * 0.8, base - 340 * unit, 1.3 * unit, 0.5);
    place(cr, "gem_blue", width * 0.5 + 330 * unit, base + 230 * unit, 1.1 * unit, 0);
    fadeEdges(cr, width, height, kEdgeFade * std::min(width, height));
    // the logo
    const double logoW = (landscape ? 0.5 : 0.92) * width;
    const double k = logoW / 1000;
    place(cr, "logo", (width - logoW) / 2, (landscape ? 0.05 : 0.16) * height, k, 0);
}
