// Board drawing and mutation for the generator.
#include "tools/generator/BoardMaker.h"

#include <algorithm>
#include <cstdlib>
#include <array>
#include <set>
#include <string>

#include "engine/data/ShapeTables.h"
#include "tools/catalogue/ShapeCheck.h"
#include "tools/generator/PuzzleAnalysis.h"

namespace tacklo {
namespace {

constexpr int kMinFree = 2;

bool connected(const std::vector<int>& rows, const std::vector<int>& cols) {
    std::vector<bool> seen(rows.size(), false);
    std::vector<size_t> stack{0};
    seen[0] = true;
    size_t count = 1;
    while (!stack.empty()) {
        const size_t i = stack.back();
        stack.pop_back();
        for (size_t j = 0; j < rows.size(); ++j) {
            if (!seen[j] && std::abs(rows[i] - rows[j]) + std::abs(cols[i] - cols[j]) == 1) {
                seen[j] = true;
                ++count;
                stack.push_back(j);
            }
        }
    }
    return count == rows.size();
}

int cellsOf(const Puzzle& b, int piece, std::vector<int>* out = nullptr) {
    int n = 0;
    for (int i = 0; i < b.cellCount(); ++i) {
        if (b.cells[i] == piece) {
            ++n;
            if (out) out->push_back(i);
        }
    }
    return n;
}

int freeCells(const Puzzle& b) { return cellsOf(b, 0); }

}  // namespace

uint64_t GenRandom::next() {
    // splitmix64: tiny, fast and the same on every platform.
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

BoardMaker::BoardMaker(const BoardRules& rules) : m_rules(rules) {
    // Every connected shape of one to four cells in the engine's table; small ones come more often.
    static constexpr int kWeightBySize[] = {0, 6, 5, 2, 1};
    for (int s = 0; s < KShapeCount; ++s) {
        const unsigned char* pattern = KShapeList + s * KShapePatternSize;
        if (pattern[0] == 0x1a) break;
        Shape shape;
        int r0 = -1, c0 = 0;
        for (int i = 0; i < KShapePatternSize; ++i) {
            if (pattern[i] == '%') continue;
            if (r0 < 0) {
                r0 = i / 5;
                c0 = i % 5;
            }
            shape.rows.push_back(i / 5 - r0);
            shape.cols.push_back(i % 5 - c0);
        }
        const size_t n = shape.rows.size();
        if (n == 0 || n > 4 || !connected(shape.rows, shape.cols)) continue;
        if (!drawnWhole(GroupClass{shape.rows, shape.cols, GroupClass::kPlain})) continue;
        shape.weight = kWeightBySize[n];
        m_totalWeight += shape.weight;
        m_shapes.push_back(shape);
    }
}

const BoardMaker::Shape& BoardMaker::randomShape(GenRandom& rng, int maxCells) const {
    for (;;) {
        int pick = rng.below(m_totalWeight);
        for (const Shape& s : m_shapes) {
            pick -= s.weight;
            if (pick < 0) {
                if (static_cast<int>(s.rows.size()) <= maxCells) return s;
                break;
            }
        }
    }
}

bool BoardMaker::place(const Shape& s, int anchor, uint8_t piece, Puzzle& b) const {
    const int r = anchor / b.width, c = anchor % b.width;
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const int rr = r + s.rows[i], cc = c + s.cols[i];
        if (rr < 0 || cc < 0 || rr >= b.height || cc >= b.width || b.cells[rr * b.width + cc] != 0) return false;
    }
    for (size_t i = 0; i < s.rows.size(); ++i) b.cells[(r + s.rows[i]) * b.width + c + s.cols[i]] = piece;
    return true;
}

void BoardMaker::setTarget(Puzzle& b, int topLeft) const {
    b.targets.clear();
    for (int d : {0, 1, b.width, b.width + 1}) b.targets.push_back({1, static_cast<uint8_t>(topLeft + d)});
}

bool BoardMaker::randomBoard(GenRandom& rng, Puzzle& b) const {
    b = Puzzle{};
    b.width = m_rules.width;
    b.height = m_rules.height;
    const Shape square{{0, 0, 1, 1}, {0, 1, 0, 1}, 0};
    const int start = rng.below(b.height - 1) * b.width + rng.below(b.width - 1);
    if (!place(square, start, 1, b)) return false;
    // The target well away from the start, so that the target piece has somewhere to go.
    int goal = 0;
    do {
        goal = rng.below(b.height - 1) * b.width + rng.below(b.width - 1);
    } while (std::abs(goal / b.width - start / b.width) + std::abs(goal % b.width - start % b.width) < 2);
    setTarget(b, goal);
    uint8_t piece = 2;
    for (int cell = 0; cell < b.cellCount(); ++cell) {
        if (b.cells[cell] != 0) continue;
        for (int tries = 0; tries < 12 && b.cells[cell] == 0; ++tries) {
            if (place(randomShape(rng, 4), cell, piece, b)) ++piece;
        }
        if (b.cells[cell] == 0 && place(m_shapes.back(), cell, piece, b)) ++piece;
        if (piece > Puzzle::kMaxPiece) return false;
    }
    const int wantFree = kMinFree + rng.below(3);
    while (freeCells(b) < wantFree) {
        if (!removePiece(rng, b)) return false;
    }
    renumber(b);
    // Tacklo pieces among the singles and dominoes, never two touching at the start.
    const int want = m_rules.minTacklo + rng.below(std::max(1, std::min(m_rules.maxTacklo, 7) - m_rules.minTacklo + 1));
    for (int tries = 0; tries < 40 && b.tackloCount() < want; ++tries) {
        Puzzle next = b;
        if (toggleTacklo(rng, next) && next.tackloCount() > b.tackloCount() && !tackloTouching(next)) b = next;
    }
    return withinRules(b);
}

bool BoardMaker::removePiece(GenRandom& rng, Puzzle& b) const {
    const int highest = b.highestPiece();
    if (highest < 2) return false;
    const int piece = 2 + rng.below(highest - 1);
    if (cellsOf(b, piece) == 0) return false;
    for (int i = 0; i < b.cellCount(); ++i) {
        if (b.cells[i] == piece) b.cells[i] = 0;
    }
    b.tacklo[piece] = false;
    return true;
}

bool BoardMaker::addPiece(GenRandom& rng, Puzzle& b) const {
    std::vector<int> free;
    cellsOf(b, 0, &free);
    const int spare = static_cast<int>(free.size()) - kMinFree;
    if (spare < 1) return false;
    const Shape& s = randomShape(rng, std::min(4, spare));
    const uint8_t piece = static_cast<uint8_t>(b.highestPiece() + 1);
    if (piece > 20) return false;
    if (!place(s, free[rng.below(static_cast<int>(free.size()))], piece, b)) return false;
    if (s.rows.size() <= 2 && rng.chance(40)) b.tacklo[piece] = true;
    return true;
}

bool BoardMaker::shiftPiece(GenRandom& rng, Puzzle& b, bool targetPiece) const {
    const int highest = b.highestPiece();
    const int piece = targetPiece ? 1 : 2 + rng.below(std::max(1, highest - 1));
    std::vector<int> cells;
    if (cellsOf(b, piece, &cells) == 0) return false;
    Shape s{{}, {}, 0};
    for (int c : cells) {
        s.rows.push_back(c / b.width - cells[0] / b.width);
        s.cols.push_back(c % b.width - cells[0] % b.width);
    }
    for (int c : cells) b.cells[c] = 0;
    std::vector<int> free;
    cellsOf(b, 0, &free);
    for (int tries = 0; tries < 20; ++tries) {
        if (place(s, free[rng.below(static_cast<int>(free.size()))], static_cast<uint8_t>(piece), b)) return true;
    }
    for (int c : cells) b.cells[c] = static_cast<uint8_t>(piece);
    return false;
}

bool BoardMaker::toggleTacklo(GenRandom& rng, Puzzle& b) const {
    const int highest = b.highestPiece();
    if (highest < 2) return false;
    const int piece = 2 + rng.below(highest - 1);
    const int n = cellsOf(b, piece);
    if (n == 0 || n > 2) return false;
    b.tacklo[piece] = !b.tacklo[piece];
    return true;
}

bool BoardMaker::moveTarget(GenRandom& rng, Puzzle& b) const {
    setTarget(b, rng.below(b.height - 1) * b.width + rng.below(b.width - 1));
    return true;
}

bool BoardMaker::mutate(GenRandom& rng, Puzzle& b) const {
    Puzzle next = b;
    bool done = false;
    switch (rng.below(10)) {
        case 0: done = removePiece(rng, next) && freeCells(next) <= 5; break;
        case 1:
        case 2: done = addPiece(rng, next); break;
        case 3:
        case 4:
        case 5: done = shiftPiece(rng, next, false); break;
        case 6: done = shiftPiece(rng, next, true); break;
        case 7:
        case 8: done = toggleTacklo(rng, next); break;
        default: done = moveTarget(rng, next); break;
    }
    if (!done) return false;
    renumber(next);
    if (!withinRules(next)) return false;
    b = next;
    return true;
}

bool BoardMaker::withinRules(const Puzzle& b) const {
    const int pieces = b.pieceCount(), tacklo = b.tackloCount();
    return cellsOf(b, 1) == 4 && !b.tacklo[1] && pieces >= m_rules.minPieces && pieces <= m_rules.maxPieces &&
           tacklo >= m_rules.minTacklo && tacklo <= m_rules.maxTacklo && b.highestPiece() <= 20 &&
           freeCells(b) >= kMinFree && !tackloTouching(b);
}

}  // namespace tacklo
