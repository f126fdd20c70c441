// A puzzle as the catalogue tools see it: a rectangular board of piece numbers, which pieces
// are tacklo pieces, and the cells the target names. Boards are kept row by row from the top
// left, in whatever orientation the caller works in (as stored, or upright as the game loads).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tacklo {

enum class Dir : uint8_t { Left, Right, Down, Up };

// One move of a group: the key (the piece number the group moves under) and a direction.
struct Move {
    uint8_t key = 0;
    Dir dir = Dir::Left;
    bool operator==(const Move&) const = default;
};

struct TargetCell {
    uint8_t piece = 0;  // 0 asks for the cell to be empty
    uint8_t cell = 0;   // row * width + column, both from 0
    bool operator==(const TargetCell&) const = default;
};

struct Puzzle {
    static constexpr int kMaxSide = 11;
    static constexpr int kMaxCells = kMaxSide * kMaxSide;
    static constexpr int kMaxPiece = 26;
    static constexpr uint8_t kWall = 0x1f;  // a cell inside the board that nothing may enter

    int width = 0;
    int height = 0;
    std::array<uint8_t, kMaxCells> cells{};
    std::array<bool, kMaxPiece + 1> tacklo{};
    std::vector<TargetCell> targets;

    [[nodiscard]] int cellCount() const { return width * height; }
    [[nodiscard]] uint8_t at(int row, int col) const { return cells[row * width + col]; }
    [[nodiscard]] int highestPiece() const;
    [[nodiscard]] int pieceCount() const;
    [[nodiscard]] int tackloCount() const;
    bool operator==(const Puzzle&) const = default;
};

// The same puzzle stood upright (or the reverse turn, as the map is its own inverse): the
// anti-diagonal reflection the loader applies, which swaps width and height.
[[nodiscard]] Puzzle reflected(const Puzzle& puzzle);
// A direction as seen on the reflected board.
[[nodiscard]] Dir reflected(Dir dir);

// Row and column change of a direction.
[[nodiscard]] int dirRows(Dir dir);
[[nodiscard]] int dirCols(Dir dir);

}  // namespace tacklo
