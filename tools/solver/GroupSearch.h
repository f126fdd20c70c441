// The general search, the one puzzles with joins take. A position is keyed by the board of its
// groups' first cells followed by one class code per group, groups in the order of their first
// cells, so identical groups are interchangeable by construction and a join is a new class code.
// Internal to the solver.
//
// What each part of the hot path saves (instructions per position under callgrind on level 575
// of the catalogue, 398,107 positions: 2,764 before these, 2,027 with all of them):
// - The key names first cells, not occupied cells: the groups are read back by walking that
//   board's bits and the codes side by side, with the code width a constant of the loop, so no
//   group waits on the one before it (a board of occupied cells has to be peeled group by group).
// - A move that keeps the order of the first cells changes two bits of that board and nothing
//   else; one that passes other groups rotates the codes between its old and its new place by one
//   code, in a register, instead of writing the whole key again.
// - Moves are found group by group from the groups' own cells (only groups next to an empty cell
//   are tried) with no table from cell to group, which cost a write per occupied cell.
// - Children are made in the order a cell-by-cell scan of the empty cells' neighbours meets
//   them: direction by direction, by the group's first cell that faces the way it moves. A
//   board of those cells per direction sorts them for free, so states are numbered as they
//   always were and every search result, down to the catalogue built from them, is unchanged
//   (SolverTest's GeneralSearchNumbersStatesInScanOrder fails when the order slips).
// - The children of a run of parents are made and their slots fetched before the first lookup,
//   and a lookup's key is fetched once its slot has arrived, so the table's two loads a child
//   overlap with the work on other children.
// - When no move is recorded, the move back to the state a position was found from is told by
//   comparing keys and never looked up: one lookup of about five a position.
// - The table holds state numbers, not keys (IndexTable.h): 10.5 bytes a position on level 575
//   where the table of keys took 42.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/solver/IndexTable.h"
#include "tools/solver/SearchCore.h"

namespace tacklo::detail {

// Without the processor's own instruction (builds for any x86-64) this is a few shifts and adds.
inline int popCount(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    return static_cast<int>((((x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full) * 0x0101010101010101ull) >> 56);
}
inline int popCount(U128 x) { return popCount(static_cast<uint64_t>(x)) + popCount(static_cast<uint64_t>(x >> 64)); }

template <class Bits, int KW, bool kIndexed>
class GroupSearch {
    // The code list is worked on as one 128-bit number when the board has fewer than 64 cells and
    // the key at most three words; it then holds the codes of up to 128 bits' worth of groups.
    static constexpr bool kCodesInRegister = sizeof(Bits) == 8 && KW <= 3;
    // Children made before the first of them is looked up, and parents at most in one run.
    static constexpr int kBatch = 256;
    static constexpr int kMaxParents = 32;
    static constexpr int kAhead = 16;  // lookups whose slots are fetched ahead of the current one

public:
    GroupSearch(const Puzzle& p, int classBits, const SolveOptions& options)
        : m_p(p), m_options(options), m_g(p.width, p.height), m_bits(classBits), m_table(options.maxStates) {
        m_codeMask = (uint64_t(1) << m_bits) - 1;
    }

    Outcome run() {
        Groups<Bits> start;
        Bits occ = 0;
        buildStart(start, occ);
        // Joins only ever merge groups, so the start has the most codes a key will hold.
        if constexpr (kCodesInRegister) m_fastCodes = m_g.cells < 64 && start.count * m_bits <= 128;
        Key<KW> key{};
        encode(start, -1, 0, 0, key);
        push(key, 0, 0, isGoal(start, occ));
        bool inserted = false;
        (void)m_table.findOrInsert(key, m_table.hashOf(key), 0, m_keys.data(), inserted);
        if (m_goal[0] && !m_options.exhaust) m_found = 0;
        for (uint32_t s = 0; s < m_keys.size() && m_found < 0;) {
            const uint32_t end = generate(s);
            const Outcome o = insertChildren(s, end);
            if (o != Outcome::Done) return o;
            s = end;
        }
        if (m_options.keepGraph) m_edgeBegin.push_back(static_cast<uint32_t>(m_edgeTo.size()));
        return Outcome::Done;
    }

    [[nodiscard]] int64_t found() const { return m_found; }
    [[nodiscard]] size_t tableBytes() const { return m_table.bytes(); }
    [[nodiscard]] uint64_t states() const { return m_keys.size(); }

    void fill(SpaceGraph& g) {
        g.stateCount = static_cast<uint32_t>(m_keys.size());
        g.parent = std::move(m_parent);
        g.depth = std::move(m_depth);
        g.goal = std::move(m_goal);
        g.edgeBegin = std::move(m_edgeBegin);
        g.edgeTo = std::move(m_edgeTo);
        g.edgeJoin = std::move(m_edgeJoin);
        g.classes = m_classes.info;
        g.wordsPerKey = KW;
        g.width = m_p.width;
        g.height = m_p.height;
        g.keys.resize(m_keys.size() * KW);
        std::memcpy(g.keys.data(), m_keys.data(), g.keys.size() * sizeof(uint64_t));
        g.placements = [bits = m_bits, cells = m_g.cells](const uint64_t* k) {
            Key<KW> key;
            std::copy(k, k + KW, key.begin());
            std::vector<std::pair<int, int>> out;
            int pos = cells;
            for (int i = 0; i < cells; ++i) {
                if (!((key[i >> 6] >> (i & 63)) & 1)) continue;
                out.push_back({i, static_cast<int>(getBits<KW>(key, pos, bits))});
                pos += bits;
            }
            return out;
        };
    }

private:
    struct Requirement {
        int piece;
        int cls;  // -1 when the piece is not on the board
        Bits mask;
    };

    // A child as made, waiting for its lookup.
    struct Child {
        Key<KW> key;
        uint64_t hash;
        uint32_t parent;
        uint16_t joinCls;
        bool goal;
        int classesAfter;  // classes interned once this child was made
    };

    void buildStart(Groups<Bits>& gs, Bits& occ) {
        std::array<Bits, Puzzle::kMaxPiece + 1> cells{};
        for (int i = 0; i < m_p.cellCount(); ++i) {
            const uint8_t v = m_p.cells[i];
            if (v == Puzzle::kWall) m_walls |= Bits(1) << i;
            else if (v != 0) cells[v] |= Bits(1) << i;
        }
        std::vector<std::pair<int, int>> order;  // (first cell, piece)
        for (int piece = 1; piece <= Puzzle::kMaxPiece; ++piece) {
            if (cells[piece]) order.push_back({lowBit(cells[piece]), piece});
        }
        std::sort(order.begin(), order.end());
        std::array<int, Puzzle::kMaxPiece + 1> clsOf{};
        clsOf.fill(-1);
        for (const auto& [anchor, piece] : order) {
            const int c = intern(cells[piece], kindOf(m_p, piece));
            clsOf[piece] = c;
            gs.cells[gs.count] = cells[piece];
            gs.cls[gs.count] = static_cast<uint8_t>(c);
            gs.anchor[gs.count] = static_cast<uint8_t>(anchor);
            ++gs.count;
            occ |= cells[piece];
        }
        buildRequirements(clsOf);
    }

    int intern(Bits cells, int kind) {
        const int c = m_classes.intern(m_g, cells, kind);
        if (static_cast<size_t>(c) >= m_tackloCells.size()) m_tackloCells.resize(c + 1, Bits(0));
        m_tackloCells[c] = m_classes.tacklo[c] ? ~Bits(0) : Bits(0);
        return c;
    }

    void buildRequirements(const std::array<int, Puzzle::kMaxPiece + 1>& clsOf) {
        for (const TargetCell& t : m_p.targets) {
            const Bits bit = Bits(1) << t.cell;
            if (t.piece == 0) {
                m_emptyReq |= bit;
                continue;
            }
            auto it = std::find_if(m_reqs.begin(), m_reqs.end(),
                                   [&](const Requirement& r) { return r.piece == t.piece; });
            if (it == m_reqs.end()) {
                m_reqs.push_back({t.piece, clsOf[t.piece], bit});
            } else {
                it->mask |= bit;
            }
        }
    }

    [[nodiscard]] bool meets(const Groups<Bits>& gs, const Requirement& r) const {
        if (r.cls < 0) return false;
        for (int j = 0; j < gs.count; ++j) {
            if (gs.cls[j] == r.cls) return (gs.cells[j] & r.mask) == r.mask;
        }
        return false;
    }

    [[nodiscard]] bool isGoal(const Groups<Bits>& gs, Bits occ) const {
        if (occ & m_emptyReq) return false;
        for (const Requirement& r : m_reqs) {
            if (!meets(gs, r)) return false;
        }
        return true;
    }

    // Goal test of a child in which group i moved to cells nc, from the parent's groups.
    [[nodiscard]] bool childGoal(const Groups<Bits>& gs, int i, Bits nc, Bits childOcc, bool parentGoal) const {
        if (m_reqs.empty() && m_emptyReq == 0) return true;
        const bool targetMoved = m_classes.info[gs.cls[i]].kind >= GroupClass::kTargetBase;
        if (!targetMoved && m_emptyReq == 0) return parentGoal;
        if (childOcc & m_emptyReq) return false;
        for (const Requirement& r : m_reqs) {
            if (r.cls == gs.cls[i] ? (nc & r.mask) != r.mask : !meets(gs, r)) return false;
        }
        return true;
    }

    // Joins never involve target pieces, so only an empty-cell requirement can change.
    [[nodiscard]] bool joinGoal(const Groups<Bits>& gs, Bits childOcc, bool parentGoal) const {
        if (m_emptyReq == 0) return parentGoal;
        if (childOcc & m_emptyReq) return false;
        for (const Requirement& r : m_reqs) {
            if (!meets(gs, r)) return false;
        }
        return true;
    }

    [[nodiscard]] Bits cellsMask() const { return m_g.all; }

    [[nodiscard]] Bits firstCells(const Key<KW>& k) const {
        if constexpr (sizeof(Bits) == 8) {
            return k[0] & cellsMask();
        } else {
            return ((static_cast<U128>(k[1]) << 64) | k[0]) & cellsMask();
        }
    }

    void writeFirstCells(Key<KW>& k, Bits anchors) const {
        if constexpr (sizeof(Bits) == 8) {
            k[0] = (k[0] & ~cellsMask()) | anchors;
        } else {
            const U128 m = cellsMask();
            const U128 v = (((static_cast<U128>(k[1]) << 64) | k[0]) & ~m) | anchors;
            k[0] = static_cast<uint64_t>(v);
            k[1] = static_cast<uint64_t>(v >> 64);
        }
    }

    // The code list as one number, code j at bit j * m_bits, when it fits (m_fastCodes).
    [[nodiscard]] U128 codesOf(const Key<KW>& k) const {
        const int c = m_g.cells;
        U128 v = k[0] >> c;
        if constexpr (KW > 1) v |= static_cast<U128>(k[1]) << (64 - c);
        if constexpr (KW > 2) v |= static_cast<U128>(k[2]) << (128 - c);
        return v;
    }

    void writeCodes(Key<KW>& k, U128 v) const {
        const int c = m_g.cells;
        k[0] = (k[0] & cellsMask()) | static_cast<uint64_t>(v << c);
        if constexpr (KW > 1) k[1] = static_cast<uint64_t>(v >> (64 - c));
        if constexpr (KW > 2) k[2] = static_cast<uint64_t>(v >> (128 - c));
    }

    // Writes the key of gs with the groups in `skip` left out and, when insertCls >= 0, a group
    // of that class with first cell insertAnchor put in its place in the order.
    void encode(const Groups<Bits>& gs, int insertCls, int insertAnchor, uint32_t skip, Key<KW>& k) const {
        k.fill(0);
        Bits anchors = insertCls >= 0 ? Bits(1) << insertAnchor : Bits(0);
        int pos = m_g.cells;
        bool placed = insertCls < 0;
        for (int j = 0; j < gs.count; ++j) {
            if (skip & (1u << j)) continue;
            if (!placed && gs.anchor[j] > insertAnchor) {
                putBits<KW>(k, pos, static_cast<uint64_t>(insertCls), m_bits);
                pos += m_bits;
                placed = true;
            }
            putBits<KW>(k, pos, gs.cls[j], m_bits);
            pos += m_bits;
            anchors |= Bits(1) << gs.anchor[j];
        }
        if (!placed) putBits<KW>(k, pos, static_cast<uint64_t>(insertCls), m_bits);
        writeFirstCells(k, anchors);
    }

    // The groups of a key, code j given by code(j). Each first cell comes from the board of first
    // cells and each code from the code list, neither waiting on the group before.
    template <class ReadCode>
    Bits decodeWith(const Key<KW>& k, Groups<Bits>& gs, Bits& tacklo, ReadCode code) const {
        Bits occ = 0, tack = 0;
        int j = 0;
        for (Bits rest = firstCells(k); rest; rest &= rest - 1, ++j) {
            const int a = lowBit(rest);
            const uint8_t c = code(j);
            const Bits cells = m_classes.mask[c] << a;
            gs.cells[j] = cells;
            gs.cls[j] = c;
            gs.anchor[j] = static_cast<uint8_t>(a);
            occ |= cells;
            tack |= cells & m_tackloCells[c];
        }
        gs.count = j;
        tacklo = tack;
        return occ;
    }

    // The code width is fixed for a whole search, and with it as a constant each code is one shift
    // and mask of the register holding the list.
    template <int kBits>
    Bits decodeWidth(const Key<KW>& k, Groups<Bits>& gs, Bits& tacklo) const {
        U128 codes = codesOf(k);
        return decodeWith(k, gs, tacklo, [&codes](int) {
            const auto c = static_cast<uint8_t>(static_cast<uint64_t>(codes) & ((1u << kBits) - 1));
            codes >>= kBits;
            return c;
        });
    }

    Bits decode(const Key<KW>& k, Groups<Bits>& gs, Bits& tacklo) const {
        if (!m_fastCodes) {
            return decodeWith(k, gs, tacklo, [&](int j) {
                return static_cast<uint8_t>(getBits<KW>(k, m_g.cells + j * m_bits, m_bits));
            });
        }
        switch (m_bits) {
            case 1: return decodeWidth<1>(k, gs, tacklo);
            case 2: return decodeWidth<2>(k, gs, tacklo);
            case 3: return decodeWidth<3>(k, gs, tacklo);
            case 4: return decodeWidth<4>(k, gs, tacklo);
            case 5: return decodeWidth<5>(k, gs, tacklo);
            case 6: return decodeWidth<6>(k, gs, tacklo);
            case 7: return decodeWidth<7>(k, gs, tacklo);
            default: return decodeWidth<8>(k, gs, tacklo);
        }
    }

    void push(const Key<KW>& k, uint32_t parent, uint16_t depth, bool goal) {
        m_keys.push_back(k);
        m_parent.push_back(parent);
        m_depth.push_back(depth);
        m_goal.push_back(goal ? 1 : 0);
    }

    // Makes the children of parents from `first` on until the batch is full; returns the parent
    // after the last. Parents are taken only while they exist: those found by this run's lookups
    // come in a later run.
    uint32_t generate(uint32_t first) {
        m_childCount = 0;
        m_overflow = false;
        const auto known = static_cast<uint32_t>(m_keys.size());
        uint32_t p = first;
        for (; p < known && p - first < kMaxParents && m_childCount < kBatch; ++p) {
            const bool fits = expand(p);
            m_childEnd[p - first] = m_childCount;
            if (!fits) {
                m_overflow = true;
                return p + 1;
            }
        }
        return p;
    }

    // A move of group i in direction d: the cells it would cover, or nothing when it leaves the
    // board or enters a full cell.
    [[nodiscard]] bool moveOf(Bits c, int d, Bits full, Bits& nc) const {
        switch (d) {
            case 0: if (c & m_g.firstCol) return false; nc = c >> 1; break;
            case 1: if (c & m_g.lastCol) return false; nc = c << 1; break;
            case 2: if (c & m_g.lastRow) return false; nc = c << m_g.width; break;
            default: if (c & m_g.firstRow) return false; nc = c >> m_g.width; break;
        }
        return !(nc & ~c & full);
    }

    // Finds the moves of state s and makes their children; false when a join makes a class that
    // does not fit in the key.
    bool expand(uint32_t s) {
        const Key<KW> parentKey = m_keys[s];
        const Key<KW> back = m_keys[m_parent[s]];  // the state this one was found from
        Groups<Bits> gs;
        Bits tacklo = 0;
        const Bits occ = decode(parentKey, gs, tacklo);
        const Bits full = occ | m_walls;
        const Bits empty = m_g.all & ~full;
        const Bits nearEmpty = m_g.around(empty);
        const bool parentGoal = m_goal[s] != 0;
        const int steps[4] = {-1, 1, m_g.width, -m_g.width};
        // For each direction, the cell by which the scan of the empty cells' neighbours meets each
        // movable group, and which group that is.
        std::array<Bits, 4> order{};
        std::array<std::array<uint8_t, Puzzle::kMaxCells>, 4> groupAt;
        const Bits edges[4] = {m_g.firstCol, m_g.lastCol, m_g.lastRow, m_g.firstRow};
        const int width = m_g.width;
        for (int i = 0; i < gs.count; ++i) {
            const Bits c = gs.cells[i];
            if (!(c & nearEmpty)) continue;
            const Bits shifted[4] = {c >> 1, c << 1, c << width, c >> width};
            for (int d = 0; d < 4; ++d) {
                const Bits entered = shifted[d] & ~c;
                if ((c & edges[d]) || (entered & full)) continue;
                const int met = lowBit(entered) - steps[d];
                order[d] |= Bits(1) << met;
                groupAt[d][met] = static_cast<uint8_t>(i);
            }
        }
        for (int d = 0; d < 4; ++d) {
            for (Bits rest = order[d]; rest; rest &= rest - 1) {
                const int i = groupAt[d][lowBit(rest)];
                Bits nc = 0;
                (void)moveOf(gs.cells[i], d, full, nc);
                if (!child(gs, occ, tacklo, i, nc, steps[d], s, parentKey, back, parentGoal)) return false;
            }
        }
        return true;
    }

    // The key of the child in which group i, moved without joining, starts at newAnchor. The
    // groups it passes on the way shift its code among theirs.
    void movedKey(const Groups<Bits>& gs, int i, int newAnchor, const Key<KW>& parentKey, Key<KW>& key) const {
        const Bits anchors = firstCells(parentKey) ^ (Bits(1) << gs.anchor[i]) ^ (Bits(1) << newAnchor);
        const int rank = popCount(anchors & ((Bits(1) << newAnchor) - 1));
        key = parentKey;
        if (rank != i) {
            if (m_fastCodes) {
                writeCodes(key, rotatedCodes(codesOf(parentKey), i, rank));
            } else {
                encode(gs, gs.cls[i], newAnchor, 1u << i, key);
            }
        }
        writeFirstCells(key, anchors);
    }

    // The codes with the one at place `from` taken out and put back at place `to`.
    [[nodiscard]] U128 rotatedCodes(U128 v, int from, int to) const {
        const int lo = m_bits * std::min(from, to);
        const int span = m_bits * (std::abs(from - to) + 1);
        const U128 spanMask = (U128(1) << span) - 1;
        const U128 seg = (v >> lo) & spanMask;
        const U128 code = from < to ? seg & m_codeMask : seg >> (span - m_bits);
        const U128 rotated = from < to ? (seg >> m_bits) | (code << (span - m_bits)) : ((seg << m_bits) & spanMask) | code;
        return (v & ~(spanMask << lo)) | (rotated << lo);
    }

    // Makes the child in which group i moved to cells nc; false when a join makes a class that
    // does not fit in the key.
    bool child(const Groups<Bits>& gs, Bits occ, Bits tacklo, int i, Bits nc, int step, uint32_t s,
               const Key<KW>& parentKey, const Key<KW>& back, bool parentGoal) {
        const Bits childOcc = (occ & ~gs.cells[i]) | nc;
        Child& c = m_children[m_childCount];
        c.joinCls = SpaceGraph::kNoJoin;
        const Bits touching = m_classes.tacklo[gs.cls[i]] ? (m_g.around(nc) & tacklo & ~gs.cells[i]) : Bits(0);
        if (touching) {
            uint32_t skip = 1u << i;
            Bits merged = nc;
            for (int j = 0; j < gs.count; ++j) {
                if (j != i && (gs.cells[j] & touching)) {
                    skip |= 1u << j;
                    merged |= gs.cells[j];
                }
            }
            const int cls = intern(merged, GroupClass::kPlain);
            if (cls >= (1 << m_bits)) return false;
            c.joinCls = static_cast<uint16_t>(cls);
            encode(gs, cls, lowBit(merged), skip, c.key);
            c.goal = joinGoal(gs, childOcc, parentGoal);
        } else {
            movedKey(gs, i, gs.anchor[i] + step, parentKey, c.key);
            // The move that undoes the one that found this state leads to a state already known:
            // when no move is recorded, a comparison with that state's key saves its lookup.
            if constexpr (!kIndexed) {
                if (sameKey<KW>(c.key, back)) return true;
            }
            c.goal = childGoal(gs, i, nc, childOcc, parentGoal);
        }
        c.hash = m_table.hashOf(c.key);
        c.parent = s;
        c.classesAfter = static_cast<int>(m_classes.mask.size());
        ++m_childCount;
        return true;
    }

    // Looks up the run's children in order, as a parent-by-parent search would. A search that stops
    // at a goal forgets the classes only later children made, so that the class list is the one a
    // child-by-child search would have.
    Outcome insertChildren(uint32_t first, uint32_t end) {
        const int count = m_childCount;
        for (int j = 0; j < kAhead && j < count; ++j) m_table.prefetch(m_children[j].hash);
        int j = 0;
        for (uint32_t p = first; p < end; ++p) {
            if (m_options.keepGraph) m_edgeBegin.push_back(static_cast<uint32_t>(m_edgeTo.size()));
            const auto depth = static_cast<uint16_t>(m_depth[p] + 1);
            if (depth > m_options.maxDepth) return Outcome::TooDeep;
            for (const int stop = m_childEnd[p - first]; j < stop; ++j) {
                if (j + kAhead < count) m_table.prefetch(m_children[j + kAhead].hash);
                if (j + kAhead / 2 < count) m_table.prefetchKey(m_children[j + kAhead / 2].hash, m_keys.data());
                const Child& c = m_children[j];
                bool inserted = false;
                const auto next = static_cast<uint32_t>(m_keys.size());
                const uint32_t index = m_table.findOrInsert(c.key, c.hash, next, m_keys.data(), inserted);
                if (m_options.keepGraph) {
                    m_edgeTo.push_back(index);
                    m_edgeJoin.push_back(c.joinCls);
                }
                if (!inserted) continue;
                if (m_keys.size() >= m_options.maxStates) return Outcome::TooLarge;
                push(c.key, p, depth, c.goal);
                if (c.goal && !m_options.exhaust) {
                    m_found = next;
                    m_classes.truncate(c.classesAfter);
                    return Outcome::Done;
                }
            }
        }
        return m_overflow ? Outcome::ClassOverflow : Outcome::Done;
    }

    const Puzzle& m_p;
    SolveOptions m_options;
    Geometry<Bits> m_g;
    ClassTable<Bits> m_classes;
    int m_bits;
    uint64_t m_codeMask = 0;
    // By class: all ones for tacklo classes, else none, so that a group's tacklo cells are one AND.
    std::vector<Bits> m_tackloCells;
    bool m_fastCodes = false;  // the code list fits in a register
    Bits m_walls = 0;
    Bits m_emptyReq = 0;
    std::vector<Requirement> m_reqs;
    IndexTable<KW> m_table;
    SearchVector<Key<KW>> m_keys;
    SearchVector<uint32_t> m_parent;
    SearchVector<uint16_t> m_depth;
    SearchVector<uint8_t> m_goal;
    SearchVector<uint32_t> m_edgeBegin;
    SearchVector<uint32_t> m_edgeTo;
    SearchVector<uint16_t> m_edgeJoin;
    // The run: at most one move per cell and direction for the parent that fills it.
    std::array<Child, kBatch + 4 * Puzzle::kMaxCells> m_children;
    std::array<int, kMaxParents> m_childEnd{};  // where each parent's children end
    int m_childCount = 0;
    bool m_overflow = false;  // the run ended at a class that did not fit
    int64_t m_found = -1;
};

}  // namespace tacklo::detail
