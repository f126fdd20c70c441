// Counting helpers of the puzzle model and the anti-diagonal reflection between the stored and
// the upright orientation.
#include "tools/solver/Puzzle.h"

#include <bitset>

namespace tacklo {

int Puzzle::highestPiece() const {
    int highest = 0;
    for (int i = 0; i < cellCount(); ++i) {
        if (cells[i] != kWall && cells[i] > highest) highest = cells[i];
    }
    return highest;
}

int Puzzle::pieceCount() const {
    std::bitset<kMaxPiece + 1> seen;
    for (int i = 0; i < cellCount(); ++i) {
        if (cells[i] != 0 && cells[i] != kWall) seen.set(cells[i]);
    }
    return static_cast<int>(seen.count());
}

int Puzzle::tackloCount() const {
    std::bitset<kMaxPiece + 1> seen;
    for (int i = 0; i < cellCount(); ++i) {
        if (cells[i] != 0 && cells[i] != kWall && tacklo[cells[i]]) seen.set(cells[i]);
    }
    return static_cast<int>(seen.count());
}

// On a W x H board (W columns) the cell (r, c) goes to (W - 1 - c, H - 1 - r) of an H x W
// board: the reflection across the anti-diagonal of the square the loader builds, without the
// padding rows it adds and removes again.
Puzzle reflected(const Puzzle& puzzle) {
    Puzzle out = puzzle;
    out.width = puzzle.height;
    out.height = puzzle.width;
    out.cells.fill(0);
    auto map = [&](int cell) {
        const int r = cell / puzzle.width;
        const int c = cell % puzzle.width;
        return (puzzle.width - 1 - c) * out.width + (puzzle.height - 1 - r);
    };
    for (int i = 0; i < puzzle.cellCount(); ++i) out.cells[map(i)] = puzzle.cells[i];
    for (TargetCell& t : out.targets) t.cell = static_cast<uint8_t>(map(t.cell));
    return out;
}

Dir reflected(Dir dir) {
    switch (dir) {
        case Dir::Down: return Dir::Left;
        case Dir::Left: return Dir::Down;
        case Dir::Up: return Dir::Right;
        case Dir::Right: return Dir::Up;
    }
    return dir;
}

int dirRows(Dir dir) { return dir == Dir::Down ? 1 : dir == Dir::Up ? -1 : 0; }
int dirCols(Dir dir) { return dir == Dir::Right ? 1 : dir == Dir::Left ? -1 : 0; }

}  // namespace tacklo
