// Statistics drawn as blocky digits.
#include "platform/app/StatsOverlay.h"

#include "platform/app/Director.h"
#include "platform/app/Renderer.h"

#include <cstdio>

namespace {

// 3 x 5 digit glyphs, one row per 3 bits, top row first.
constexpr unsigned char kGlyphs[11][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 0, 0, 2},  // '.'
};

// Paints each lit bit of a glyph as a square of side `cell`; x and y are the top-left corner of
// the first character, with y growing downwards.
void drawText(Renderer& renderer, const char* text, float x, float y, float cell) {
    // The step of 4 cells is a 3-cell glyph plus a 1-cell gap. It sits in the loop header so that
    // a skipped character, such as the space between the two counts, still leaves a blank.
    for (const char* c = text; *c; ++c, x += 4 * cell) {
        const int glyph = *c == '.' ? 10 : (*c >= '0' && *c <= '9' ? *c - '0' : -1);
        if (glyph < 0) {
            continue;
        }
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                // The leftmost column is the highest bit: a row of 2 (binary 010) lights only the
                // middle cell.
                if (kGlyphs[glyph][row] & (4 >> col)) {
                    renderer.fillRect(Rect(x + col * cell, y + row * cell, cell, cell), Color4B(255, 255, 255, 230));
                }
            }
        }
    }
}

}  // namespace

void StatsOverlay::draw(Renderer& renderer, const Director& director) {
    const int h = static_cast<int>(renderer.outputSize().height);
    const float cell = h >= 1000 ? 4.0f : 2.0f;
    // The text is formatted before anything is drawn here, so the overlay's own rectangles cannot
    // enter the counts it shows.
    const Renderer::Stats& stats = renderer.frameStats();
    char lines[3][32];
    std::snprintf(lines[0], sizeof lines[0], "%.1f", director.getFrameRate());
    std::snprintf(lines[1], sizeof lines[1], "%.2f", director.getLastFrameSeconds() * 1000.0);
    std::snprintf(lines[2], sizeof lines[2], "%u %u", stats.drawCalls, stats.quads);
    // Five cells of glyph and two of spacing.
    const float lineHeight = 7 * cell;
    renderer.fillRect(Rect(0, static_cast<float>(h) - 3 * lineHeight - cell, 40 * cell, 3 * lineHeight + cell),
                      Color4B(0, 0, 0, 160));
    for (int i = 0; i < 3; ++i) {
        drawText(renderer, lines[i], cell, static_cast<float>(h) - (3 - i) * lineHeight, cell);
    }
}
