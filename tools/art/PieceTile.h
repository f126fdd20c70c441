// One cell of a piece, drawn so that the cells of a polyomino join into one solid piece: the
// body runs to the cell edge wherever the piece continues, and only the piece's own outline
// gets the margin, the rounded outer corners, the bevel and the rim.
#pragma once

#include "Paint.h"

#include <string>

constexpr double kTile = 128.0;  // a cell in high-resolution pixels

struct TileLinks {
    bool up = false, right = false, down = false, left = false;
    bool square = false;  // a cell of the 2 x 2 square: the corner between its links is filled
};

// The links named by a connection-code prefix ("B__", "C_R", ...); false for an unknown prefix.
[[nodiscard]] bool linksOfPrefix(const std::string& prefix, TileLinks& out);

enum class Emblem { None, Star, GoldStar };

struct TileLook {
    paint::Colour body;
    paint::Colour rim;
    Emblem emblem = Emblem::None;
    bool bubbles = false;  // the sticky tacklo material's trapped bubbles
};

// The seven piece colours by their names in frame names ("turquoise", ...).
[[nodiscard]] bool pieceColour(const std::string& name, paint::Colour& out);
[[nodiscard]] TileLook plainLook(paint::Colour body);
[[nodiscard]] TileLook mainLook(bool bonus);
[[nodiscard]] TileLook tackloLook();

// Draws one cell in a kTile x kTile cell at the origin.
void paintTile(cairo_t* cr, const TileLinks& links, const TileLook& look);
// The translucent overlay shown over a touched piece.
void paintTileHighlight(cairo_t* cr, const TileLinks& links);
