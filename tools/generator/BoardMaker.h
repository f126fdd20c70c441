// Random upright boards for the generator and the small changes its climb tries: pieces of
// shapes the engine draws whole (plain polyominoes of one to four cells, tacklo singles and
// dominoes), the 2 x 2 target piece 1 and a 2 x 2 target. Everything draws from a seeded
// generator of its own, so a board depends only on its seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/generator/Likeness.h"
#include "tools/solver/Puzzle.h"

namespace tacklo {

class GenRandom {
public:
    explicit GenRandom(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next();
    // Uniform in 0..n-1 (n > 0).
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    uint64_t m_state;
};

struct BoardRules {
    int width = 4;   // upright
    int height = 5;
    int minPieces = 4;
    int maxPieces = 20;
    int minTacklo = 2;
    int maxTacklo = 12;
};

class BoardMaker {
public:
    explicit BoardMaker(const BoardRules& rules);

    // A full random board; false when the draw missed the rules (try again with the same generator).
    [[nodiscard]] bool randomBoard(GenRandom& rng, Puzzle& out) const;
    // One random change of a board that keeps the rules; false when the change did not fit.
    [[nodiscard]] bool mutate(GenRandom& rng, Puzzle& board) const;
    // The piece counts, piece numbers, tacklo counts and the start free of touching tacklo pieces.
    [[nodiscard]] bool withinRules(const Puzzle& board) const;

private:
    struct Shape {
        std::vector<int> rows, cols;  // from the first cell in row order
        int weight;
    };
    [[nodiscard]] bool place(const Shape& s, int anchor, uint8_t piece, Puzzle& b) const;
    [[nodiscard]] const Shape& randomShape(GenRandom& rng, int maxCells) const;
    [[nodiscard]] bool addPiece(GenRandom& rng, Puzzle& b) const;
    [[nodiscard]] bool removePiece(GenRandom& rng, Puzzle& b) const;
    [[nodiscard]] bool shiftPiece(GenRandom& rng, Puzzle& b, bool targetPiece) const;
    [[nodiscard]] bool toggleTacklo(GenRandom& rng, Puzzle& b) const;
    [[nodiscard]] bool moveTarget(GenRandom& rng, Puzzle& b) const;
    void setTarget(Puzzle& b, int topLeft) const;

    BoardRules m_rules;
    std::vector<Shape> m_shapes;
    int m_totalWeight = 0;
};

}  // namespace tacklo
