// The search for puzzles in which no join can happen (fewer than two tacklo pieces) on boards of
// up to 64 cells. The set of classes is then fixed, so a position is keyed by one field per
// class: the bit board of its groups' first cells, or just the cell number when the class has a
// single group. Every move is then one XOR on the key, and the movable groups of a class are
// found for all its groups at once from the empty cells. Internal to the solver.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/solver/SearchCore.h"

namespace tacklo::detail {

// Offsets of cells relative to a group's first cell, in a fixed array so that the inner loop
// stays in registers and cache.
struct OffsetList {
    static constexpr int kMax = 12;
    std::array<int8_t, kMax> at{};
    int count = 0;
    [[nodiscard]] const int8_t* begin() const { return at.data(); }
    [[nodiscard]] const int8_t* end() const { return at.data() + count; }
    void push(int v) { at[count++] = static_cast<int8_t>(v); }
};

struct FlatClass {
    uint64_t mask = 0;                     // cells relative to the first cell
    OffsetList offsets;                    // the same as cell offsets
    std::array<OffsetList, 4> lead;        // cells a move enters, relative to the first cell
    std::array<uint64_t, 4> valid{};       // first cells from which the move stays on the board
    uint64_t goalAnchors = 0;              // first cells that cover the target (target pieces)
    int fieldPos = 0;
    int fieldBits = 0;
    bool single = false;                   // field holds a cell number, not a bit board
    bool target = false;
    int classId = 0;                       // index in the class list handed out
};

struct FlatLayout {
    int width = 0, height = 0, cells = 0;
    uint64_t all = 0;
    uint64_t emptyReq = 0;
    std::vector<FlatClass> classes;
    std::vector<GroupClass> info;
    int bits = 0;
    bool unreachableTarget = false;  // the target names a piece that is not on the board
    std::array<int, Puzzle::kMaxPiece + 1> pieceClass{};  // index into classes
};

inline uint64_t getField(const uint64_t* k, int pos, int n) {
    const int w = pos >> 6, s = pos & 63;
    uint64_t v = k[w] >> s;
    if (s + n > 64) v |= k[w + 1] << (64 - s);
    return n == 64 ? v : v & ((1ull << n) - 1);
}

inline void xorField(uint64_t* k, int pos, uint64_t v) {
    const int w = pos >> 6, s = pos & 63;
    k[w] ^= v << s;
    if (s && (v >> (64 - s))) k[w + 1] ^= v >> (64 - s);
}

// Anchor bit board of a class in a key.
inline uint64_t anchorsOf(const FlatClass& c, const uint64_t* k) {
    const uint64_t v = getField(k, c.fieldPos, c.fieldBits);
    return c.single ? 1ull << v : v;
}

// Builds the fixed class list and the key layout of a join-free puzzle; false when the board
// is too large for 64-bit boards.
[[nodiscard]] bool buildFlatLayout(const Puzzle& p, FlatLayout& out);

template <int KW, bool kIndexed>
class FlatSearch {
    // A position has at most one move per empty cell and direction, and a board has at most 64 cells.
    static constexpr int kMaxChildren = 4 * 64;

public:
    FlatSearch(const Puzzle& p, const FlatLayout& layout, const SolveOptions& options)
        : m_layout(layout), m_options(options), m_table(1u << 10) {
        for (int i = 0; i < p.cellCount(); ++i) {
            if (p.cells[i] == Puzzle::kWall) m_walls |= 1ull << i;
        }
        m_start.fill(0);
        std::array<uint64_t, Puzzle::kMaxPiece + 1> cells{};
        for (int i = 0; i < p.cellCount(); ++i) {
            if (p.cells[i] != 0 && p.cells[i] != Puzzle::kWall) cells[p.cells[i]] |= 1ull << i;
        }
        for (int piece = 1; piece <= Puzzle::kMaxPiece; ++piece) {
            if (!cells[piece]) continue;
            const FlatClass& c = m_layout.classes[m_layout.pieceClass[piece]];
            const int a = lowBit(cells[piece]);
            xorField(m_start.data(), c.fieldPos, c.single ? static_cast<uint64_t>(a) : 1ull << a);
        }
        xorField(m_start.data(), m_layout.bits, 1);  // the sentinel bit keeps every key non-zero
    }

    Outcome run() {
        bool inserted = false;
        (void)m_table.findOrInsert(m_start, 0, inserted);
        push(m_start, 0, 0, isGoal(m_start.data(), occupancy(m_start.data())));
        if (m_goal[0] && !m_options.exhaust) m_found = 0;
        for (uint32_t s = 0; s < m_keys.size() && m_found < 0; ++s) {
            if (m_options.keepGraph) m_edgeBegin.push_back(static_cast<uint32_t>(m_edgeTo.size()));
            if (!expand(s)) return Outcome::TooLarge;
        }
        if (m_options.keepGraph) m_edgeBegin.push_back(static_cast<uint32_t>(m_edgeTo.size()));
        return Outcome::Done;
    }

    [[nodiscard]] int64_t found() const { return m_found; }

    void fill(SpaceGraph& g) {
        g.stateCount = static_cast<uint32_t>(m_keys.size());
        g.parent = std::move(m_parent);
        g.depth = std::move(m_depth);
        g.goal = std::move(m_goal);
        g.edgeBegin = std::move(m_edgeBegin);
        g.edgeTo = std::move(m_edgeTo);
        g.edgeJoin.assign(g.edgeTo.size(), SpaceGraph::kNoJoin);
        g.classes = m_layout.info;
        g.wordsPerKey = KW;
        g.width = m_layout.width;
        g.height = m_layout.height;
        g.keys.resize(m_keys.size() * KW);
        std::memcpy(g.keys.data(), m_keys.data(), g.keys.size() * sizeof(uint64_t));
        const FlatLayout layout = m_layout;
        g.placements = [layout](const uint64_t* k) {
            std::vector<std::pair<int, int>> out;
            for (const FlatClass& c : layout.classes) {
                for (uint64_t b = anchorsOf(c, k); b; b &= b - 1) out.push_back({lowBit(b), c.classId});
            }
            std::sort(out.begin(), out.end());
            return out;
        };
    }

private:
    [[nodiscard]] uint64_t occupancy(const uint64_t* k) const {
        uint64_t occ = 0;
        for (const FlatClass& c : m_layout.classes) {
            const uint64_t b = anchorsOf(c, k);
            for (int o : c.offsets) occ |= b << o;
        }
        return occ;
    }

    [[nodiscard]] bool isGoal(const uint64_t* k, uint64_t occ) const {
        if (m_layout.unreachableTarget || (occ & m_layout.emptyReq)) return false;
        for (const FlatClass& c : m_layout.classes) {
            if (c.target && !(anchorsOf(c, k) & c.goalAnchors)) return false;
        }
        return true;
    }

    void push(const Key<KW>& k, uint32_t parent, uint16_t depth, bool goal) {
        m_keys.push_back(k);
        m_parent.push_back(parent);
        m_depth.push_back(depth);
        m_goal.push_back(goal ? 1 : 0);
    }

    bool expand(uint32_t s) {
        const Key<KW> key = m_keys[s];
        const int n = static_cast<int>(m_layout.classes.size());
        std::array<uint64_t, kMaxGroups> anchors;
        uint64_t occ = 0;
        for (int c = 0; c < n; ++c) {
            const FlatClass& fc = m_layout.classes[c];
            anchors[c] = anchorsOf(fc, key.data());
            for (int o : fc.offsets) occ |= anchors[c] << o;
        }
        const uint64_t empty = m_layout.all & ~(occ | m_walls);
        const bool parentGoal = m_goal[s] != 0;
        const uint16_t depth = static_cast<uint16_t>(m_depth[s] + 1);
        const int steps[4] = {-1, 1, m_layout.width, -m_layout.width};
        // Children are collected first and their table slots prefetched, so that the probes of
        // one position overlap instead of waiting on memory one after the other.
        std::array<Key<KW>, kMaxChildren> children;
        std::array<bool, kMaxChildren> goals;
        int count = 0;
        for (int c = 0; c < n; ++c) {
            const FlatClass& fc = m_layout.classes[c];
            for (int d = 0; d < 4; ++d) {
                uint64_t movable = anchors[c] & fc.valid[d];
                for (int l : fc.lead[d]) {
                    if (!movable) break;
                    movable &= l >= 0 ? empty >> l : empty << -l;
                }
                for (; movable && count < kMaxChildren; movable &= movable - 1) {
                    const int a = lowBit(movable);
                    const int b = a + steps[d];
                    Key<KW>& child = children[count];
                    child = key;
                    xorField(child.data(), fc.fieldPos,
                             fc.single ? static_cast<uint64_t>(a ^ b) : (1ull << a) ^ (1ull << b));
                    goals[count] = fc.target || m_layout.emptyReq ? goalOf(child.data()) : parentGoal;
                    m_table.prefetch(child);
                    ++count;
                }
            }
        }
        for (int j = 0; j < count; ++j) {
            if (!insertChild(s, children[j], depth, goals[j])) return false;
            if (m_found >= 0) return true;
        }
        return true;
    }

    [[nodiscard]] bool goalOf(const uint64_t* k) const { return isGoal(k, m_layout.emptyReq ? occupancy(k) : 0); }

    bool insertChild(uint32_t s, const Key<KW>& child, uint16_t depth, bool goal) {
        bool inserted = false;
        const uint32_t next = static_cast<uint32_t>(m_keys.size());
        const uint32_t index = m_table.findOrInsert(child, next, inserted);
        if (m_options.keepGraph) m_edgeTo.push_back(index);
        if (!inserted) return true;
        if (m_keys.size() >= m_options.maxStates) return false;
        push(child, s, depth, goal);
        if (goal && !m_options.exhaust) m_found = next;
        return true;
    }

    FlatLayout m_layout;
    SolveOptions m_options;
    StateTable<KW, kIndexed> m_table;
    uint64_t m_walls = 0;
    Key<KW> m_start;
    std::vector<Key<KW>> m_keys;
    std::vector<uint32_t> m_parent;
    std::vector<uint16_t> m_depth;
    std::vector<uint8_t> m_goal;
    std::vector<uint32_t> m_edgeBegin;
    std::vector<uint32_t> m_edgeTo;
    int64_t m_found = -1;
};

}  // namespace tacklo::detail
