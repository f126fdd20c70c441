// Board likeness: a piece-numbering-free text of a board, taken in the lesser of both hands.
#include "tools/generator/Likeness.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace tacklo {

void renumber(Puzzle& b) {
    std::array<uint8_t, Puzzle::kMaxPiece + 1> map{};
    std::array<bool, Puzzle::kMaxPiece + 1> tacklo{};
    map[1] = 1;
    uint8_t next = 2;
    for (int i = 0; i < b.cellCount(); ++i) {
        const uint8_t v = b.cells[i];
        if (v > 1 && v != Puzzle::kWall && map[v] == 0) map[v] = next++;
    }
    for (int i = 0; i < b.cellCount(); ++i) {
        const uint8_t v = b.cells[i];
        if (v != 0 && v != Puzzle::kWall) {
            tacklo[map[v]] = b.tacklo[v];
            b.cells[i] = map[v];
        }
    }
    b.tacklo = tacklo;
}

Puzzle mirrored(const Puzzle& b) {
    Puzzle m = b;
    for (int r = 0; r < b.height; ++r) {
        for (int c = 0; c < b.width; ++c) m.cells[r * b.width + c] = b.cells[r * b.width + b.width - 1 - c];
    }
    for (TargetCell& t : m.targets) t.cell = static_cast<uint8_t>(t.cell / b.width * b.width + b.width - 1 - t.cell % b.width);
    renumber(m);
    return m;
}

namespace {
std::string layout(const Puzzle& b) {
    // Each cell tells its offset from its piece's first cell and whether the piece is tacklo, so
    // the text ignores how the pieces are numbered.
    std::array<int, Puzzle::kMaxPiece + 1> first;
    first.fill(-1);
    std::string s = std::to_string(b.width) + "x" + std::to_string(b.height) + ":";
    for (int i = 0; i < b.cellCount(); ++i) {
        const uint8_t v = b.cells[i];
        if (v == 0) {
            s += ".";
            continue;
        }
        if (first[v] < 0) first[v] = i;
        s += (v == 1 ? "T" : b.tacklo[v] ? "t" : "p") + std::to_string(i - first[v]) + ",";
    }
    std::set<int> target;
    for (const TargetCell& t : b.targets) target.insert(t.cell);
    for (int t : target) s += "@" + std::to_string(t);
    return s;
}
}  // namespace

std::string likeness(const Puzzle& b) { return std::min(layout(b), layout(mirrored(b))); }

}  // namespace tacklo
