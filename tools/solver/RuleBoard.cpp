// The move rules played literally, cell by cell, in the engine's scan orders.
#include "tools/solver/RuleBoard.h"

#include <algorithm>

namespace tacklo {
namespace {
constexpr Dir kDirOrder[4] = {Dir::Left, Dir::Right, Dir::Down, Dir::Up};
constexpr int kPieceLimit = 27;  // bytes below this are pieces (or empty)
}  // namespace

RuleBoard::RuleBoard(const Puzzle& puzzle)
    : m_width(puzzle.width), m_height(puzzle.height), m_highest(puzzle.highestPiece()), m_targets(puzzle.targets) {
    m_cells = puzzle.cells;
    for (int p = 0; p < 32; ++p) m_group[p] = static_cast<uint8_t>(p);
    for (int p = 1; p <= Puzzle::kMaxPiece; ++p) m_tacklo[p] = puzzle.tacklo[p];
}

int RuleBoard::neighbour(int cell, Dir dir) const {
    const int r = cell / m_width + dirRows(dir);
    const int c = cell % m_width + dirCols(dir);
    if (r < 0 || c < 0 || r >= m_height || c >= m_width) return -1;
    return r * m_width + c;
}

int RuleBoard::cellsOf(uint8_t key, std::array<int, Puzzle::kMaxCells>& out) const {
    int n = 0;
    for (int i = 0; i < m_width * m_height; ++i) {
        if (m_cells[i] != Puzzle::kWall && keyAt(i) == key) out[n++] = i;
    }
    return n;
}

bool RuleBoard::isFree(uint8_t key, std::span<const int> cells, Dir dir) const {
    for (int cell : cells) {
        const int next = neighbour(cell, dir);
        if (next < 0) return false;
        if (m_cells[next] != 0 && (m_cells[next] == Puzzle::kWall || keyAt(next) != key)) return false;
    }
    return true;
}

// A tacklo key joins when some cell it moves into touches a raw byte of another piece that can
// still join. The mover's own cells hold its key, and joined pieces have lost their flags.
bool RuleBoard::joins(uint8_t key, std::span<const int> cells, Dir dir) const {
    if (!m_tacklo[key]) return false;
    for (int cell : cells) {
        const int dest = neighbour(cell, dir);
        for (Dir d : kDirOrder) {
            const int n = neighbour(dest, d);
            if (n < 0) continue;
            const uint8_t v = m_cells[n];
            if (v != key && v < kPieceLimit && m_tacklo[v]) return true;
        }
    }
    return false;
}

std::vector<RuleMove> RuleBoard::generateMoves() const {
    std::vector<RuleMove> moves;
    std::array<RuleMove, 4> ofKey;
    for (int k = 1; k <= m_highest; ++k) {
        const int n = movesOf(static_cast<uint8_t>(k), ofKey);
        moves.insert(moves.end(), ofKey.begin(), ofKey.begin() + n);
    }
    return moves;
}

int RuleBoard::movesOf(uint8_t key, std::array<RuleMove, 4>& out) const {
    std::array<int, Puzzle::kMaxCells> buffer;
    const std::span<const int> cells(buffer.data(), static_cast<size_t>(cellsOf(key, buffer)));
    if (cells.empty()) return 0;
    int n = 0;
    for (Dir dir : kDirOrder) {
        if (isFree(key, cells, dir)) out[n++] = {key, dir, joins(key, cells, dir)};
    }
    return n;
}

bool RuleBoard::findMove(uint8_t key, Dir dir, RuleMove& out) const {
    for (const RuleMove& m : generateMoves()) {
        if (m.key == key && m.dir == dir) {
            out = m;
            return true;
        }
    }
    return false;
}

void RuleBoard::joinAround(int destination, uint8_t key, std::array<bool, 32>& joined) {
    for (Dir d : {Dir::Right, Dir::Down, Dir::Left, Dir::Up}) {
        const int n = neighbour(destination, d);
        if (n < 0) continue;
        const uint8_t v = m_cells[n];
        if (v < kPieceLimit && m_tacklo[v]) {
            m_tacklo[v] = false;
            m_group[v] = key;
            joined[v] = true;
        }
    }
}

// Cells are visited so that each one moves into a cell that is free or was just vacated: for a
// move left or up columns from the left, each from the top; otherwise the mirror order.
void RuleBoard::play(const RuleMove& move) {
    const uint8_t key = move.key;
    const bool backwards = move.dir == Dir::Left || move.dir == Dir::Up;
    std::array<bool, 32> joined{};
    for (int step = 0; step < m_width; ++step) {
        const int c = backwards ? step : m_width - 1 - step;
        for (int rs = 0; rs < m_height; ++rs) {
            const int r = backwards ? rs : m_height - 1 - rs;
            const int cell = r * m_width + c;
            const uint8_t b = m_cells[cell];
            if (b >= 32 || b == 0 || m_group[b] != key || joined[b]) continue;
            const int dest = neighbour(cell, move.dir);
            if (dest < 0 || m_cells[dest] != 0) continue;
            m_cells[dest] = key;
            m_cells[cell] = 0;
            if (move.join) {
                m_tacklo[key] = false;
                joinAround(dest, key, joined);
            }
        }
    }
}

bool RuleBoard::solved() const {
    return std::all_of(m_targets.begin(), m_targets.end(),
                       [&](const TargetCell& t) { return m_cells[t.cell] == t.piece; });
}

std::vector<uint8_t> RuleBoard::fingerprint() const {
    std::vector<uint8_t> f(m_cells.begin(), m_cells.begin() + m_width * m_height);
    f.insert(f.end(), m_group.begin(), m_group.end());
    for (bool t : m_tacklo) f.push_back(t ? 1 : 0);
    return f;
}

}  // namespace tacklo
