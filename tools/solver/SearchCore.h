// The breadth-first search itself, generic over the board's bit type (64 bits for boards of up
// to 64 cells, 128 above) and the key width in 64-bit words. A position is keyed by the board's
// occupancy followed by one class code per group, groups in the order of their first cell, so
// identical groups are interchangeable by construction. Internal to the solver.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "tools/solver/Solver.h"
#include "tools/solver/StateTable.h"

namespace tacklo::detail {

enum class Outcome { Done, ClassOverflow, TooLarge, TooDeep };

// How a piece behaves: target pieces are told apart from everything, tacklo pieces from plain.
inline int kindOf(const Puzzle& p, int piece) {
    for (const TargetCell& t : p.targets) {
        if (t.piece == piece) return GroupClass::kTargetBase + piece;
    }
    return p.tacklo[piece] ? GroupClass::kTacklo : GroupClass::kPlain;
}

__extension__ using U128 = unsigned __int128;  // boards of 65..121 cells

inline int lowBit(uint64_t x) { return __builtin_ctzll(x); }
inline int lowBit(U128 x) {
    const auto lo = static_cast<uint64_t>(x);
    return lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(static_cast<uint64_t>(x >> 64));
}

// Fields of at most 8 bits at any bit position of a key.
template <int KW>
inline void putBits(Key<KW>& k, int pos, uint64_t v, int n) {
    const int w = pos >> 6, s = pos & 63;
    k[w] |= v << s;
    if constexpr (KW > 1) {
        if (s + n > 64) k[w + 1] |= v >> (64 - s);
    }
}

template <int KW>
inline uint64_t getBits(const Key<KW>& k, int pos, int n) {
    const int w = pos >> 6, s = pos & 63;
    uint64_t v = k[w] >> s;
    if constexpr (KW > 1) {
        if (s + n > 64) v |= k[w + 1] << (64 - s);
    }
    return v & ((1ull << n) - 1);
}

constexpr int kMaxGroups = Puzzle::kMaxPiece;

template <class Bits>
struct Groups {
    int count = 0;
    std::array<Bits, kMaxGroups> cells;
    std::array<uint8_t, kMaxGroups> cls;
    std::array<uint8_t, kMaxGroups> anchor;
};

// Board geometry as bit masks: bit i is cell i in row order.
template <class Bits>
struct Geometry {
    int width = 0, height = 0, cells = 0;
    Bits all = 0, firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
    std::array<Bits, Puzzle::kMaxSide> col{};

    explicit Geometry(int w, int h) : width(w), height(h), cells(w * h) {
        for (int i = 0; i < cells; ++i) {
            const Bits b = Bits(1) << i;
            all |= b;
            col[i % w] |= b;
            if (i < w) firstRow |= b;
            if (i >= cells - w) lastRow |= b;
        }
        firstCol = col[0];
        lastCol = col[w - 1];
    }

    // Cells next to x (not x itself unless it touches itself).
    [[nodiscard]] Bits around(Bits x) const {
        return ((x & ~firstCol) >> 1) | ((x & ~lastCol) << 1) | (x >> width) | ((x << width) & all);
    }
    [[nodiscard]] int minCol(Bits x) const {
        for (int c = 0;; ++c) {
            if (x & col[c]) return c;
        }
    }
};

struct ClassKey {
    U128 mask;
    int kind;
    int reachLeft;  // columns the shape extends left of its first cell
    bool operator<(const ClassKey& o) const {
        return std::tie(mask, kind, reachLeft) < std::tie(o.mask, o.kind, o.reachLeft);
    }
};

// Interned classes; a join may add classes while the search runs.
template <class Bits>
struct ClassTable {
    std::vector<Bits> mask;
    std::vector<uint8_t> tacklo;
    std::vector<GroupClass> info;
    std::map<ClassKey, int> index;

    int intern(const Geometry<Bits>& g, Bits cells, int kind) {
        const int a = lowBit(cells);
        const Bits m = cells >> a;
        const ClassKey key{static_cast<U128>(m), kind, a % g.width - g.minCol(cells)};
        const auto it = index.find(key);
        if (it != index.end()) return it->second;
        const int id = static_cast<int>(mask.size());
        mask.push_back(m);
        tacklo.push_back(kind == GroupClass::kTacklo ? 1 : 0);
        GroupClass gc;
        gc.kind = kind;
        for (Bits rest = cells; rest; rest &= rest - 1) {
            const int i = lowBit(rest);
            gc.rows.push_back(i / g.width - a / g.width);
            gc.cols.push_back(i % g.width - a % g.width);
        }
        info.push_back(gc);
        index.emplace(key, id);
        return id;
    }

    // Forgets the classes from number n on.
    void truncate(int n) {
        for (auto it = index.begin(); it != index.end();) {
            it = it->second >= n ? index.erase(it) : std::next(it);
        }
        mask.resize(n);
        tacklo.resize(n);
        info.resize(n);
    }
};

}  // namespace tacklo::detail
