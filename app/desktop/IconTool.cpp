// Draws the program's icon for the desktop's hicolor theme: a rounded board with the red 2 x 2
// target piece home at the bottom and a few blocks around it. Usage: tacklo-icons OUTDIR NAME
// writes OUTDIR/<n>x<n>/apps/NAME.png for every size the theme lists.
#include "Paint.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

struct Block {
    double col, row, w, h;  // in cells of a 4 x 5 board
    double r, g, b;
};

// The board as the game draws its first puzzles: the target piece, two tall blocks, a wide one
// and two small ones.
constexpr Block kBlocks[] = {
    {1, 3, 2, 2, 0.86, 0.18, 0.16},
    {0, 0, 1, 2, 0.20, 0.55, 0.90},
    {3, 0, 1, 2, 0.20, 0.55, 0.90},
    {1, 0, 2, 1, 0.98, 0.72, 0.10},
    {0, 3, 1, 1, 0.30, 0.75, 0.35},
    {3, 3, 1, 1, 0.30, 0.75, 0.35},
    {1, 1, 1, 1, 0.62, 0.40, 0.85},
};

void drawIcon(cairo_t* cr, double size) {
    const double margin = size * 0.04;
    paint::roundedRect(cr, margin, margin, size - 2 * margin, size - 2 * margin, size * 0.18);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(wood, 0, 0.45, 0.28, 0.16);
    cairo_pattern_add_color_stop_rgb(wood, 1, 0.30, 0.17, 0.09);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);

    // The board is 4 cells wide and 5 high, centred.
    const double cell = (size - 2 * margin) * 0.17;
    const double left = (size - 4 * cell) / 2;
    const double top = (size - 5 * cell) / 2;
    const double gap = std::max(1.0, cell * 0.08);
    for (const Block& b : kBlocks) {
        const double x = left + b.col * cell + gap / 2;
        const double y = top + b.row * cell + gap / 2;
        paint::roundedRect(cr, x, y, b.w * cell - gap, b.h * cell - gap, cell * 0.18);
        cairo_set_source_rgb(cr, b.r, b.g, b.b);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_set_line_width(cr, std::max(0.5, cell * 0.05));
        cairo_stroke(cr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tacklo-icons OUTDIR NAME\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (const int size : kSizes) {
        const std::filesystem::path dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        drawIcon(cr, size);
        cairo_destroy(cr);
        const std::string file = (dir / (name + ".png")).string();
        const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        if (!ok) {
            std::fprintf(stderr, "tacklo-icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
