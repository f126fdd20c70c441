// The search for puzzles in which no join can happen (fewer than two tacklo pieces) on boards of
// up to 64 cells. The set of classes is then fixed, so a position is keyed by one field per
// class: the bit board of its groups' first cells, or just the cell number when the class has a
// single group. Every move is then one XOR on the key, and the movable groups of a class are
// found for all its groups at once from the empty cells. Internal to the solver.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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
    uint64_t fieldMask = 0;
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

// The moves of one class in the four directions, laid out so that all four are tested at once:
// lane d of every row is direction d (left, right, down, up). Row l tells whether the cell each
// move enters as its l-th is empty, as the empty-cell board shifted left then right so that bit a
// stands for that cell when the group's first cell is a; rows past a direction's own count are
// padded with all ones.
struct alignas(32) ClassMoves {
    std::array<uint64_t, 4> valid{};  // first cells from which the move stays on the board
    std::array<std::array<uint64_t, 4>, OffsetList::kMax> shiftLeft{};
    std::array<std::array<uint64_t, 4>, OffsetList::kMax> shiftRight{};
    std::array<std::array<uint64_t, 4>, OffsetList::kMax> pad{};
    int leads = 0;  // rows in use: the most cells a move of the class enters
};

// Four boards of cells, one a direction: in 32-bit lanes on boards of up to 32 cells (two a word,
// the even direction in the low half), else in 64-bit words.
struct SkipBoards {
    const uint64_t* words = nullptr;
    bool narrow = false;

    [[nodiscard]] static int wordsFor(int cells) { return cells <= 32 ? 2 : 4; }
    [[nodiscard]] static int laneBits(int cells) { return cells <= 32 ? 32 : 64; }
    [[nodiscard]] uint64_t board(int d) const {
        return narrow ? (words[d >> 1] >> (32 * (d & 1))) & 0xffffffffu : words[d];
    }
};

// For every class c and direction d, the first cells of the groups that can move, written to
// movable[4c + d], and which of them are non-empty as bit 4c + d of live (64 bits a word). A move
// in direction d whose first entered cell (its cell of row 0) is on skip's board d is left out.
using MoveTest = void (*)(const ClassMoves* moves, int classes, const uint64_t* anchors, uint64_t empty,
                          SkipBoards skip, uint64_t* movable, uint64_t* live);

// The fastest test this processor runs: four directions in one vector register where it can.
[[nodiscard]] MoveTest chooseMoveTest();
// Each test by name; the vector one is null where the processor lacks AVX2.
[[nodiscard]] MoveTest scalarMoveTest();
[[nodiscard]] MoveTest vectorMoveTest();

[[nodiscard]] ClassMoves classMovesOf(const FlatClass& c);

// Builds the fixed class list and the key layout of a join-free puzzle; false when the board
// is too large for 64-bit boards.
[[nodiscard]] bool buildFlatLayout(const Puzzle& p, FlatLayout& out);

// The search proper. Without joins every move can be undone, and every move changes the parity of
// the sum of the rows and columns of the groups' first cells, so a child of a position at depth d
// lies at depth d - 1 or d + 1.
//
// When only the states are wanted, the children at depth d - 1 are never made. Each state of
// layer d + 1 keeps, in skip, the moves that lead back into layer d: the move undoing each move
// that reached it from there. By the time layer d + 1 is expanded every state of layer d has been,
// so its remaining moves all lead forward, and the table only has to tell the states of layer
// d + 2 apart. About half the moves are made and looked up, in a table of one layer, not three.
//
// When every move is recorded, all of them are looked up, the one back to the parent included, in
// a table of the states from layer d - 1 on: whenever it has no room left for the next batch of
// children it is rebuilt from those states (they lie one after the other in the state list)
// instead of growing, so it stays small enough for the caches however large the space grows.
//
// Positions are expanded in batches: the children of a run of parents are generated and hashed
// first, then looked up one after the other with the slots of the next few prefetched. The
// lookups keep the order of a plain breadth-first search, so states are numbered (and the search
// stops) exactly as one parent at a time would.
template <int KW, bool kKeepGraph>
class FlatSearch {
    using Table = std::conditional_t<kKeepGraph, StateTable<KW, true>, LayerTable<KW>>;
    // A position has at most one move per empty cell and direction, and a board has at most 64 cells.
    static constexpr int kMaxChildren = 4 * 64;
    static constexpr int kBatch = 1024;  // children generated before the first of them is looked up
    static constexpr int kAhead = 24;    // lookups whose slots are fetched ahead of the current one

    // What a move of a rule does from one first cell, in one record so that a child costs one load.
    struct Step {
        // What the move XORs into the class's field; already in place when the key is one word.
        uint64_t delta = 0;
        // The move that undoes it, as the bit of the skip boards (SkipBoards::laneBits a
        // direction) for the first cell that move enters.
        uint8_t undo = 0;
        // Whether the child is solved, by whether the parent is, unless the rule tests in full. A
        // move of no target piece keeps the parent's flag when no cell must stay empty. When there
        // is one target piece and no such cell, a move of it solves the puzzle exactly when it
        // ends on a first cell that covers the target. Any other move is tested in full.
        std::array<uint8_t, 2> goal{};
    };

    // What a move of one class in one direction does, at index 4 * class + direction.
    struct Rule {
        const Step* steps = nullptr;  // by the first cell the move starts from
        int cls = 0;
        int step = 0;
        int fieldPos = 0;
        bool testGoal = false;
    };

    // How to read one class's groups out of a key, packed for the loop that does it at every position.
    struct Field {
        uint64_t mask = 0;   // of the field's value
        uint64_t shape = 0;  // cells relative to the first cell
        int pos = 0;
        int bits = 0;
        bool single = false;
    };

public:
    FlatSearch(const Puzzle& p, const FlatLayout& layout, const SolveOptions& options)
        : m_layout(layout), m_options(options), m_childKey(kBatch + kMaxChildren), m_childHash(kBatch + kMaxChildren),
          m_childGoal(kBatch + kMaxChildren), m_childParent(kBatch + kMaxChildren),
          m_childUndo(kBatch + kMaxChildren), m_childSkipWord(kBatch + kMaxChildren), m_childEnd(kBatch) {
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
        m_skipWords = SkipBoards::wordsFor(m_layout.cells);
        buildRules();
    }

    Outcome run() {
        if constexpr (kKeepGraph) {
            bool inserted = false;
            (void)m_table.findOrInsert(m_start, Table::hashOf(m_start), 0, inserted);
        }
        push(m_start, 0, 0, isGoal(m_start.data(), occupancy(m_start.data())));
        if (m_goal[0] && !m_options.exhaust) m_found = 0;
        m_skip.assign(m_skipWords, 0);
        uint32_t before = 0, layerBegin = 0;  // first states of layers d - 1 and d
        while (layerBegin < m_count && m_found < 0) {
            if (m_depth[layerBegin] >= m_options.maxDepth) return Outcome::TooDeep;
            const uint32_t layerEnd = m_count;
            if constexpr (!kKeepGraph) {
                m_table.startLayer(layerEnd);
                m_nextSkip.clear();
            }
            for (uint32_t s = layerBegin; s < layerEnd && m_found < 0;) {
                const uint32_t end = generate(s, layerBegin, layerEnd);
                if (!lookUp(s, end, before)) return Outcome::TooLarge;
                s = end;
            }
            if constexpr (!kKeepGraph) m_skip.swap(m_nextSkip);
            before = layerBegin;
            layerBegin = layerEnd;
        }
        if (kKeepGraph) m_edgeBegin.push_back(static_cast<uint32_t>(m_edgeTo.size()));
        return Outcome::Done;
    }

    [[nodiscard]] int64_t found() const { return m_found; }
    [[nodiscard]] size_t tableBytes() const { return m_table.bytes(); }
    [[nodiscard]] uint64_t states() const { return m_count; }

    void fill(SpaceGraph& g) {
        m_keys.resize(static_cast<size_t>(m_count) * KW);
        m_parent.resize(m_count);
        m_depth.resize(m_count);
        m_goal.resize(m_count);
        g.stateCount = m_count;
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
        g.keys = std::move(m_keys);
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
    // In the order the moves of a position are taken: class by class, then left, right, down, up.
    void buildRules() {
        const int steps[4] = {-1, 1, m_layout.width, -m_layout.width};
        int targets = 0;
        for (const FlatClass& fc : m_layout.classes) targets += fc.target ? 1 : 0;
        const bool byAnchor = targets == 1 && !m_layout.emptyReq && !m_layout.unreachableTarget;
        m_rules.assign(4 * m_layout.classes.size(), Rule{});
        m_steps.assign(4 * 64 * m_layout.classes.size(), Step{});
        m_moves.clear();
        m_fields.clear();
        for (size_t c = 0; c < m_layout.classes.size(); ++c) {
            const FlatClass& fc = m_layout.classes[c];
            m_moves.push_back(classMovesOf(fc));
            m_fields.push_back(Field{fc.fieldMask, fc.mask, fc.fieldPos, fc.fieldBits, fc.single});
            const auto field = [&fc](int x) { return fc.single ? static_cast<uint64_t>(x) : 1ull << x; };
            for (int d = 0; d < 4; ++d) {
                Rule& r = m_rules[4 * c + d];
                Step* const ruleSteps = m_steps.data() + 64 * (4 * c + d);
                r.steps = ruleSteps;
                r.cls = static_cast<int>(c);
                r.step = steps[d];
                r.fieldPos = fc.fieldPos;
                r.testGoal = !(fc.target && byAnchor) && (fc.target || m_layout.emptyReq);
                m_anyGoalTest = m_anyGoalTest || r.testGoal;
                for (uint64_t from = fc.valid[d]; from; from &= from - 1) {
                    const int a = lowBit(from), b = a + r.step;
                    Step& st = ruleSteps[a];
                    const uint64_t delta = field(a) ^ field(b);
                    st.delta = KW == 1 ? delta << fc.fieldPos : delta;
                    const int back = d ^ 1;  // directions come in opposite pairs
                    st.undo = static_cast<uint8_t>(SkipBoards::laneBits(m_layout.cells) * back + b + fc.lead[back].at[0]);
                    const bool solves = fc.target && byAnchor && ((fc.goalAnchors >> b) & 1);
                    const bool keeps = !fc.target && !m_layout.emptyReq;
                    st.goal = {static_cast<uint8_t>(solves), static_cast<uint8_t>(solves || keeps)};
                }
            }
        }
    }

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

    // The goal test of the child in which a group of class cls moved from first cell a to b.
    [[nodiscard]] bool childGoal(const uint64_t* anchors, uint64_t occ, int cls, int a, int b) const {
        if (m_layout.unreachableTarget) return false;
        const FlatClass& mover = m_layout.classes[cls];
        if ((occ ^ (mover.mask << a) ^ (mover.mask << b)) & m_layout.emptyReq) return false;
        const uint64_t moved = (1ull << a) | (1ull << b);
        for (size_t c = 0; c < m_layout.classes.size(); ++c) {
            const FlatClass& fc = m_layout.classes[c];
            if (fc.target && !((anchors[c] ^ (static_cast<int>(c) == cls ? moved : 0)) & fc.goalAnchors)) return false;
        }
        return true;
    }

    void push(const Key<KW>& k, uint32_t parent, uint16_t depth, bool goal) {
        makeRoom(1);
        std::memcpy(m_keys.data() + static_cast<size_t>(m_count) * KW, k.data(), sizeof(k));
        m_parent[m_count] = parent;
        m_depth[m_count] = depth;
        m_goal[m_count] = goal ? 1 : 0;
        ++m_count;
    }

    // The state arrays grow ahead of use, so that adding a state is a few plain stores.
    void makeRoom(size_t more) {
        if (m_count + more <= m_parent.size()) return;
        const size_t n = std::max<size_t>({4096, 2 * m_parent.size(), m_count + more});
        m_keys.resize(n * KW);
        m_parent.resize(n);
        m_depth.resize(n);
        m_goal.resize(n);
    }

    // Expands parents from `first` on until the batch is full or the layer ends; returns the parent
    // after the last.
    uint32_t generate(uint32_t first, uint32_t layerBegin, uint32_t layerEnd) {
        int count = 0;
        uint32_t p = first;
        for (; p < layerEnd && count < kBatch && p - first < kBatch; ++p) {
            const size_t skipAt = kKeepGraph ? 0 : m_skipWords * static_cast<size_t>(p - layerBegin);
            count = expand(p, SkipBoards{m_skip.data() + skipAt, m_skipWords == 2}, count);
            if constexpr (kKeepGraph) m_childEnd[p - first] = count;
        }
        m_childCount = count;
        return p;
    }

    // The first cells of each class's groups in key, written to anchors; returns the occupied cells.
    // Kept out of line: inlined into the search loop, its running union ends up in memory.
    [[gnu::noinline]] static uint64_t readAnchors(const Field* fields, int n, const Key<KW>& key, uint64_t* anchors) {
        uint64_t occ = 0;
        for (int c = 0; c < n; ++c) {
            const Field& f = fields[c];
            // A one-word key holds every field whole.
            const uint64_t v = KW == 1 ? (key[0] >> f.pos) & f.mask : getField(key.data(), f.pos, f.bits);
            anchors[c] = f.single ? 1ull << v : v;
            // Every cell lies after its group's first cell, and groups do not overlap, so the
            // product adds disjoint bits: it is the union of the shape shifted to each first cell.
            occ |= anchors[c] * f.shape;
        }
        return occ;
    }

    // Writes the children of state s but those of the moves in skip from slot `count` of the batch
    // on; returns the new count.
    int expand(uint32_t s, SkipBoards skip, int count) {
        Key<KW> key;
        std::memcpy(key.data(), m_keys.data() + static_cast<size_t>(s) * KW, sizeof(key));
        const int n = static_cast<int>(m_fields.size());
        std::array<uint64_t, kMaxGroups> anchors;
        const uint64_t occ = readAnchors(m_fields.data(), n, key, anchors.data());
        const uint64_t empty = m_layout.all & ~(occ | m_walls);
        const bool parentGoal = m_goal[s] != 0;
        alignas(32) std::array<uint64_t, 4 * kMaxGroups> movable;
        uint64_t live[2] = {0, 0};
        m_testMoves(m_moves.data(), n, anchors.data(), empty, skip, movable.data(), live);
        // One loop over all the children, whatever rule makes them: a loop per rule would end (and
        // its end be mispredicted) once for every rule that moves something.
        for (int word = 0; word < 2; ++word) {
            for (uint64_t l = live[word]; l;) {
                const int i = 64 * word + lowBit(l);
                const uint64_t m = movable[i];
                movable[i] = m & (m - 1);
                l = movable[i] ? l : l & (l - 1);
                count = addChild(m_rules[i], lowBit(m), s, key, anchors.data(), occ, parentGoal, count);
            }
        }
        return count;
    }

    int addChild(const Rule& r, int a, uint32_t s, const Key<KW>& key, const uint64_t* anchors, uint64_t occ,
                 bool parentGoal, int count) {
        Key<KW>& child = m_childKey[count];
        child = key;
        const Step& st = r.steps[a];
        if constexpr (KW == 1) {
            child[0] ^= st.delta;
        } else {
            xorField(child.data(), r.fieldPos, st.delta);
        }
        // Only puzzles that need the whole test pay for telling the rules apart.
        if (m_anyGoalTest && r.testGoal) {
            m_childGoal[count] = childGoal(anchors, occ, r.cls, a, a + r.step);
        } else {
            m_childGoal[count] = st.goal[parentGoal];
        }
        m_childHash[count] = Table::hashOf(child);
        if constexpr (!kKeepGraph) {
            m_childParent[count] = s;
            m_childUndo[count] = st.undo;
        }
        return count + 1;
    }

    // Looks the batch's children up in order; false when the space is too large. All the batch's
    // parents lie in one layer.
    bool lookUp(uint32_t first, uint32_t end, uint32_t before) {
        const int total = m_childCount;
        const auto depth = static_cast<uint16_t>(m_depth[first] + 1);
        if constexpr (kKeepGraph) {
            return recordChildren(first, end, before, total, depth);
        } else {
            if (!m_table.hasRoomFor(total)) m_table.grow(m_keys.data(), m_count, total);
            return insertChildren(total, depth);
        }
    }

    // Every move is recorded, the one back to the parent included, as the moves of its state.
    bool recordChildren(uint32_t first, uint32_t end, uint32_t before, int total, uint16_t depth) {
        if (!m_table.hasRoomFor(total)) m_table.rebuild(m_keys.data(), before, m_count, total);
        for (int j = 0; j < kAhead && j < total; ++j) m_table.prefetch(m_childHash[j]);
        int j = 0;
        for (uint32_t p = first; p < end; ++p) {
            m_edgeBegin.push_back(static_cast<uint32_t>(m_edgeTo.size()));
            const uint32_t parent = m_parent[p];
            Key<KW> parentKey;  // copied, as adding children may move the key array
            std::memcpy(parentKey.data(), m_keys.data() + static_cast<size_t>(parent) * KW, sizeof(parentKey));
            for (const int stop = m_childEnd[p - first]; j < stop; ++j) {
                if (j + kAhead < total) m_table.prefetch(m_childHash[j + kAhead]);
                if (sameKey<KW>(m_childKey[j], parentKey)) {
                    m_edgeTo.push_back(parent);
                    continue;
                }
                if (!insertChild(p, j, depth)) return false;
            }
        }
        return true;
    }

    // Whether a child is new cannot be predicted, so nothing branches on it: every child is written
    // as the next state, and only a new one is counted. Either way the move that undoes the child's
    // move is added to the child's skip boards. Everything the loop touches is held in locals, so
    // that its byte stores do not make the compiler read the fields again.
    bool insertChildren(int total, uint16_t depth) {
        makeRoom(total);
        const uint32_t layerBegin = m_count - static_cast<uint32_t>(m_table.size());
        uint32_t* const skipWord = m_childSkipWord.data();
        const uint32_t skipWords = m_skipWords;
        const uint8_t* const childUndo = m_childUndo.data();
        uint64_t* const keys = m_keys.data();
        uint32_t* const parents = m_parent.data();
        uint16_t* const depths = m_depth.data();
        uint8_t* const goals = m_goal.data();
        const Key<KW>* const childKey = m_childKey.data();
        const uint32_t* const childParent = m_childParent.data();
        const uint8_t* const childGoal = m_childGoal.data();
        const uint64_t maxStates = m_options.maxStates;
        const uint8_t stopAtGoal = m_options.exhaust ? 0 : 1;
        uint32_t count = m_count;
        const auto store = [&](int j, bool added, uint32_t number) {
            std::memcpy(keys + static_cast<size_t>(count) * KW, childKey[j].data(), sizeof(Key<KW>));
            parents[count] = childParent[j];
            depths[count] = depth;
            goals[count] = childGoal[j];
            skipWord[j] = skipWords * (number - layerBegin) + (childUndo[j] >> 6);
            count += added ? 1 : 0;
        };
        bool fits = true;
        int done = total;
        if (m_options.exhaust && count + static_cast<uint64_t>(total) <= maxStates) {
            // Neither a goal nor the state limit can stop this batch.
            m_table.template insertRun<kAhead>(childKey, m_childHash.data(), total, [&](int j, bool added, uint32_t number) {
                store(j, added, number);
                return true;
            });
        } else {
            m_table.template insertRun<kAhead>(childKey, m_childHash.data(), total, [&](int j, bool added, uint32_t number) {
                store(j, added, number);
                if (count > maxStates) {
                    fits = false;
                    done = j + 1;
                    return false;
                }
                if (static_cast<uint8_t>(added) & childGoal[j] & stopAtGoal) {
                    m_found = count - 1;
                    done = j + 1;
                    return false;
                }
                return true;
            });
        }
        m_count = count;
        markUndoMoves(done);
        return fits;
    }

    // Adds each child's undoing move to its state's skip boards. A pass of its own, after the
    // lookups that name the states: the boards' words are then known ahead and fetched early, as
    // table slots are.
    void markUndoMoves(int n) {
        // Boards of states not yet found are zero, ready for their first bit.
        m_nextSkip.resize(m_skipWords * static_cast<size_t>(m_table.size()), 0);
        uint64_t* const skip = m_nextSkip.data();
        const uint32_t* const word = m_childSkipWord.data();
        const uint8_t* const undo = m_childUndo.data();
        for (int j = 0; j < n; ++j) {
            if (j + kAhead < n) __builtin_prefetch(skip + word[j + kAhead]);
            skip[word[j]] |= 1ull << (undo[j] & 63);
        }
    }

    bool insertChild(uint32_t s, int j, uint16_t depth) {
        bool inserted = false;
        const uint32_t next = m_count;
        const uint32_t index = m_table.findOrInsert(m_childKey[j], m_childHash[j], next, inserted);
        if (kKeepGraph) m_edgeTo.push_back(index);
        if (!inserted) return true;
        if (m_count >= m_options.maxStates) return false;
        push(m_childKey[j], s, depth, m_childGoal[j] != 0);
        if (m_childGoal[j] && !m_options.exhaust) m_found = next;
        return true;
    }

    FlatLayout m_layout;
    SolveOptions m_options;
    std::vector<Rule> m_rules;
    std::vector<Step> m_steps;  // by rule and first cell
    std::vector<Field> m_fields;    // by class
    std::vector<ClassMoves> m_moves;
    MoveTest m_testMoves = chooseMoveTest();
    Table m_table;
    uint64_t m_walls = 0;
    Key<KW> m_start;
    // The states found, in order: m_count of them, the arrays sized ahead.
    uint32_t m_count = 0;
    SearchVector<uint64_t> m_keys;  // KW words per state
    SearchVector<uint32_t> m_parent;
    SearchVector<uint16_t> m_depth;
    SearchVector<uint8_t> m_goal;
    // The skip boards of layer d's states, m_skipWords each (all zero when every move is recorded),
    // and of the states of layer d + 1 found so far.
    int m_skipWords = 4;
    SearchVector<uint64_t> m_skip;
    SearchVector<uint64_t> m_nextSkip;
    SearchVector<uint32_t> m_edgeBegin;
    SearchVector<uint32_t> m_edgeTo;
    // The batch: children in the order they are looked up; their parents and the moves that undo
    // theirs, for the flat lookup loop; and, when every move is recorded, where each parent's
    // children end.
    std::vector<Key<KW>> m_childKey;
    std::vector<uint64_t> m_childHash;
    std::vector<uint8_t> m_childGoal;
    std::vector<uint32_t> m_childParent;
    std::vector<uint8_t> m_childUndo;
    std::vector<uint32_t> m_childSkipWord;  // where each child's undoing move is marked
    std::vector<int> m_childEnd;
    bool m_anyGoalTest = false;  // some rule has testGoal
    int m_childCount = 0;
    int64_t m_found = -1;
};

}  // namespace tacklo::detail
