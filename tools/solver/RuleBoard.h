// A concrete board played cell by cell by the game's move rules: raw cell bytes, the group map
// and the current tacklo flags, with move generation (join flags included) and playing in the
// engine's visiting order. The fast solver is checked against it, and it turns the solver's
// canonical paths back into real moves with real keys.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/solver/Puzzle.h"

namespace tacklo {

struct RuleMove {
    uint8_t key = 0;
    Dir dir = Dir::Left;
    bool join = false;
};

class RuleBoard {
public:
    explicit RuleBoard(const Puzzle& puzzle);

    // Legal moves in the engine's order: keys ascending, then left, right, down, up.
    [[nodiscard]] std::vector<RuleMove> generateMoves() const;
    // The legal moves of one key, in the same direction order; returns how many it wrote.
    [[nodiscard]] int movesOf(uint8_t key, std::array<RuleMove, 4>& out) const;
    // Plays a generated move (its join flag decides the join).
    void play(const RuleMove& move);
    // Finds the legal move of this key and direction; false when there is none.
    [[nodiscard]] bool findMove(uint8_t key, Dir dir, RuleMove& out) const;
    [[nodiscard]] bool solved() const;

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    [[nodiscard]] uint8_t raw(int cell) const { return m_cells[cell]; }
    // Key of the group covering a cell: 0 empty, Puzzle::kWall for a wall.
    [[nodiscard]] uint8_t keyAt(int cell) const {
        const uint8_t b = m_cells[cell];
        return b < 32 ? m_group[b] : b;
    }
    [[nodiscard]] bool tackloNow(uint8_t piece) const { return m_tacklo[piece]; }
    [[nodiscard]] uint8_t groupOf(uint8_t piece) const { return m_group[piece]; }
    [[nodiscard]] const std::vector<TargetCell>& targets() const { return m_targets; }
    // Everything that decides the future exactly (identical pieces told apart).
    [[nodiscard]] std::vector<uint8_t> fingerprint() const;

private:
    [[nodiscard]] int neighbour(int cell, Dir dir) const;  // -1 off the board
    [[nodiscard]] bool isFree(uint8_t key, std::span<const int> cells, Dir dir) const;
    [[nodiscard]] bool joins(uint8_t key, std::span<const int> cells, Dir dir) const;
    // The cells of a key in row order, written to `out`; returns how many.
    [[nodiscard]] int cellsOf(uint8_t key, std::array<int, Puzzle::kMaxCells>& out) const;
    void joinAround(int destination, uint8_t key, std::array<bool, 32>& joined);

    int m_width;
    int m_height;
    int m_highest;
    std::array<uint8_t, Puzzle::kMaxCells> m_cells{};
    std::array<uint8_t, 32> m_group{};
    std::array<bool, 32> m_tacklo{};
    std::vector<TargetCell> m_targets;
};

}  // namespace tacklo
