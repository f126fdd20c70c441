// Places frames in a sprite-sheet texture: shelves of frames sorted by height, padded on every
// side, trying each power-of-two width (and the widest frame's own width) and keeping the
// texture closest to square, then the smallest.
#pragma once

#include <vector>

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackPoint {
    int x = 0;
    int y = 0;
};

struct PackResult {
    int width = 0;
    int height = 0;
    std::vector<PackPoint> places;  // top-left corner of each item, in input order
};

// False when the items cannot fit within maxSide x maxSide.
[[nodiscard]] bool packShelves(const std::vector<PackSize>& items, int padding, int maxSide, PackResult& out);
