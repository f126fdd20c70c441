// The search driver: builds the start position's groups and classes, runs the breadth-first
// search in the narrowest key that fits, and turns the canonical path into real moves.
#include "tools/solver/Solver.h"

#include <algorithm>
#include <bitset>
#include <chrono>

#include "tools/solver/FlatSearch.h"
#include "tools/solver/GroupSearch.h"
#include "tools/solver/RuleBoard.h"
#include "tools/solver/SearchCore.h"

namespace tacklo {
namespace detail {
namespace {

struct RunResult {
    Outcome outcome = Outcome::Done;
    int64_t found = -1;
    uint64_t tableBytes = 0;
    uint64_t states = 0;
};

template <class Bits, int KW, bool kIndexed>
RunResult runSearch(const Puzzle& p, int bits, const SolveOptions& o, SpaceGraph& g) {
    GroupSearch<Bits, KW, kIndexed> search(p, bits, o);
    RunResult r{search.run(), -1};
    r.found = search.found();
    r.tableBytes = search.tableBytes();
    r.states = search.states();
    if (r.outcome == Outcome::Done) search.fill(g);
    return r;
}

template <class Bits, int KW>
RunResult runWith(const Puzzle& p, int bits, const SolveOptions& o, SpaceGraph& g) {
    return o.keepGraph ? runSearch<Bits, KW, true>(p, bits, o, g) : runSearch<Bits, KW, false>(p, bits, o, g);
}

template <class Bits>
RunResult dispatchWords(const Puzzle& p, int bits, int words, const SolveOptions& o, SpaceGraph& g) {
    switch (words) {
        case 1: if constexpr (sizeof(Bits) == 8) return runWith<Bits, 1>(p, bits, o, g); else return runWith<Bits, 2>(p, bits, o, g);
        case 2: return runWith<Bits, 2>(p, bits, o, g);
        case 3: return runWith<Bits, 3>(p, bits, o, g);
        case 4: return runWith<Bits, 4>(p, bits, o, g);
        case 5: return runWith<Bits, 5>(p, bits, o, g);
        default: return runWith<Bits, 6>(p, bits, o, g);
    }
}

int bitsFor(int values) {
    int b = 1;
    while ((1 << b) < values) ++b;
    return b;
}

int initialClassCount(const Puzzle& p) {
    Geometry<U128> g(p.width, p.height);
    ClassTable<U128> t;
    std::array<U128, Puzzle::kMaxPiece + 1> cells{};
    for (int i = 0; i < p.cellCount(); ++i) {
        const uint8_t v = p.cells[i];
        if (v != 0 && v != Puzzle::kWall) cells[v] |= U128(1) << i;
    }
    for (int piece = 1; piece <= Puzzle::kMaxPiece; ++piece) {
        if (cells[piece]) (void)t.intern(g, cells[piece], kindOf(p, piece));
    }
    return static_cast<int>(t.mask.size());
}

template <int KW, bool kIndexed>
RunResult runFlatSearch(const Puzzle& p, const FlatLayout& l, const SolveOptions& o, SpaceGraph& g) {
    FlatSearch<KW, kIndexed> search(p, l, o);
    RunResult r{search.run(), -1};
    r.found = search.found();
    r.tableBytes = search.tableBytes();
    r.states = search.states();
    if (r.outcome == Outcome::Done) search.fill(g);
    return r;
}

template <int KW>
RunResult runFlat(const Puzzle& p, const FlatLayout& l, const SolveOptions& o, SpaceGraph& g) {
    return o.keepGraph ? runFlatSearch<KW, true>(p, l, o, g) : runFlatSearch<KW, false>(p, l, o, g);
}

// Join-free puzzles on small boards take the bit-parallel search when its key fits in 8 words.
bool tryFlat(const Puzzle& p, const SolveOptions& o, SpaceGraph& g, RunResult& r) {
    FlatLayout l;
    if (p.tackloCount() >= 2 || !buildFlatLayout(p, l)) return false;
    switch ((l.bits + 1 + 63) / 64) {
        case 1: r = runFlat<1>(p, l, o, g); return true;
        case 2: r = runFlat<2>(p, l, o, g); return true;
        case 3: r = runFlat<3>(p, l, o, g); return true;
        case 4: r = runFlat<4>(p, l, o, g); return true;
        case 5: case 6: r = runFlat<6>(p, l, o, g); return true;
        case 7: case 8: r = runFlat<8>(p, l, o, g); return true;
        default: return false;
    }
}

}  // namespace
}  // namespace detail

namespace {

bool unsupported(const Puzzle& p, std::string& why) {
    if (p.width < 1 || p.height < 1 || p.width > Puzzle::kMaxSide || p.height > Puzzle::kMaxSide) {
        why = "board size out of range";
        return true;
    }
    for (const TargetCell& t : p.targets) {
        if (t.piece != 0 && p.tacklo[t.piece]) {
            why = "the target names tacklo piece " + std::to_string(t.piece);
            return true;
        }
        if (t.cell >= p.cellCount()) {
            why = "target cell outside the board";
            return true;
        }
    }
    return false;
}

}  // namespace

SolveResult solvePuzzle(const Puzzle& puzzle, const SolveOptions& options) {
    using namespace detail;
    const auto t0 = std::chrono::steady_clock::now();
    SolveResult result;
    if (unsupported(puzzle, result.error)) return result;
    SolveOptions o = options;
    if (o.keepGraph) o.exhaust = true;
    const int groups = std::max(1, puzzle.pieceCount());
    int bits = bitsFor(initialClassCount(puzzle));
    if (puzzle.tackloCount() >= 2) bits = std::max(bits, 5);
    RunResult run;
    const bool flat = o.joinFreeSearch && tryFlat(puzzle, o, result.graph, run);
    for (; !flat; ++bits) {
        const int words = (puzzle.cellCount() + groups * bits + 63) / 64;
        run = puzzle.cellCount() <= 64 ? dispatchWords<uint64_t>(puzzle, bits, words, o, result.graph)
                                       : dispatchWords<U128>(puzzle, bits, std::max(words, 2), o, result.graph);
        if (run.outcome != Outcome::ClassOverflow || bits >= 8) break;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    result.tableBytes = run.tableBytes;
    if (run.outcome == Outcome::TooLarge) {
        result.status = SolveStatus::TooLarge;
        result.states = o.maxStates;
        result.error = "more than " + std::to_string(o.maxStates) + " positions";
        return result;
    }
    if (run.outcome == Outcome::TooDeep) {
        result.status = SolveStatus::TooDeep;
        result.states = run.states;
        result.error = "no solution within " + std::to_string(o.maxDepth) + " moves";
        return result;
    }
    if (run.outcome == Outcome::ClassOverflow) {
        result.error = "more than 256 kinds of group";
        return result;
    }
    SpaceGraph& g = result.graph;
    result.states = g.stateCount;
    int64_t goal = run.found;
    if (goal < 0) {
        for (uint32_t s = 0; s < g.stateCount; ++s) {
            if (g.goal[s]) {
                goal = s;
                break;
            }
        }
    }
    if (goal < 0) {
        result.status = SolveStatus::Unsolvable;
        return result;
    }
    std::vector<uint32_t> path;
    for (uint32_t s = static_cast<uint32_t>(goal);; s = g.parent[s]) {
        path.push_back(s);
        if (s == 0) break;
    }
    std::reverse(path.begin(), path.end());
    if (!movesAlong(puzzle, g, path, result.moves)) {
        result.error = "internal error: no real move matches the canonical path";
        return result;
    }
    result.status = SolveStatus::Solved;
    result.length = static_cast<int>(result.moves.size());
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return result;
}

std::vector<std::pair<int, int>> placementsOf(const SpaceGraph& graph, uint32_t s) {
    return graph.placements(graph.keys.data() + static_cast<size_t>(s) * graph.wordsPerKey);
}

namespace {

using detail::U128;

// Each key's cells on a real board, and the keys in the order of their first cells.
struct KeyCells {
    std::array<U128, 32> cells{};
    std::array<uint8_t, 32> order{};
    int count = 0;

    KeyCells(const RuleBoard& board, int cellCount) {
        uint32_t seen = 0;
        U128 bit = 1;
        for (int i = 0; i < cellCount; ++i, bit <<= 1) {
            const uint8_t k = board.keyAt(i);
            if (k == 0 || k == Puzzle::kWall) continue;
            if (!((seen >> k) & 1)) {
                seen |= 1u << k;
                order[count++] = k;
            }
            cells[k] |= bit;
        }
    }
};

// The groups of one real position as (first cell, class) pairs in first-cell order, kept in a
// fixed buffer so that reading a position allocates nothing.
struct Placements {
    int count = 0;
    std::array<std::pair<int, int>, 32> at;  // one per key at most

    [[nodiscard]] bool operator==(const std::vector<std::pair<int, int>>& v) const {
        return static_cast<size_t>(count) == v.size() && std::equal(v.begin(), v.end(), at.begin());
    }
};

// Reads real positions in a graph's classes. Each class is held as the cells it covers when its
// first cell is cell 0, so a group is matched by one shift and compare.
class BoardReader {
public:
    explicit BoardReader(const SpaceGraph& graph) : m_width(graph.width), m_cellCount(graph.width * graph.height) {
        for (const GroupClass& gc : graph.classes) m_shapes.push_back(shapeOf(gc, graph.width));
    }

    [[nodiscard]] int cellCount() const { return m_cellCount; }

    // False when the position holds a group of a class the graph never met.
    [[nodiscard]] bool read(const RuleBoard& board, const KeyCells& keys, Placements& out) const {
        uint32_t targets = 0;
        for (const TargetCell& t : board.targets()) targets |= 1u << t.piece;
        out.count = 0;
        for (int j = 0; j < keys.count; ++j) {
            const uint8_t k = keys.order[j];
            const int kind = (targets >> k) & 1 ? GroupClass::kTargetBase + k
                             : board.tackloNow(k)  ? GroupClass::kTacklo
                                                   : GroupClass::kPlain;
            const int cls = find(keys.cells[k], kind);
            if (cls < 0) return false;
            out.at[out.count++] = {detail::lowBit(keys.cells[k]), cls};
        }
        return true;
    }

private:
    // Cells counted from the first cell in row order do not name a shape alone: on a board four
    // wide, offsets 0 to 4 are a bar of four with a cell under its left end, or a bar of three
    // with two cells under and left of it, as the first cell's column allows. How far the shape
    // reaches left of its first cell tells them apart, as it does among the search's classes.
    struct Shape {
        U128 mask = 0;      // cells when the first cell is cell 0
        int reachLeft = 0;  // columns the shape extends left of its first cell
        int kind = -1;      // -1 for a class no group can match
    };

    // A class matches only the cells its offsets list, in row order, so offsets that do not
    // rise or that leave the largest board describe no group.
    static Shape shapeOf(const GroupClass& gc, int width) {
        Shape s;
        int last = -1;
        for (size_t j = 0; j < gc.rows.size(); ++j) {
            const int offset = gc.rows[j] * width + gc.cols[j];
            if (offset <= last || offset >= Puzzle::kMaxCells) return s;
            s.mask |= U128(1) << offset;
            s.reachLeft = std::max(s.reachLeft, -gc.cols[j]);
            last = offset;
        }
        s.kind = gc.kind;
        return s;
    }

    [[nodiscard]] int reachLeftOf(U128 cells) const {
        int leftmost = m_width;
        for (U128 rest = cells; rest; rest &= rest - 1) leftmost = std::min(leftmost, detail::lowBit(rest) % m_width);
        return detail::lowBit(cells) % m_width - leftmost;
    }

    // The class of this kind that covers exactly these cells, or -1.
    [[nodiscard]] int find(U128 cells, int kind) const {
        const U128 shape = cells >> detail::lowBit(cells);
        const int reach = reachLeftOf(cells);
        for (size_t c = 0; c < m_shapes.size(); ++c) {
            const Shape& s = m_shapes[c];
            if (s.kind == kind && s.mask == shape && s.reachLeft == reach) return static_cast<int>(c);
        }
        return -1;
    }

    int m_width;
    int m_cellCount;
    std::vector<Shape> m_shapes;
};

// Walks a real board along a chain of graph states, one move at a time.
class PathWalker {
public:
    PathWalker(const Puzzle& puzzle, const SpaceGraph& graph)
        : m_reader(graph), m_board(puzzle), m_scratch(m_board), m_now(m_board, m_reader.cellCount()) {}

    // Plays the first legal move, in the generator's order, that leads to the position `want`;
    // false when none does. Moves are tried on a scratch board that is reused, so trying one
    // allocates nothing.
    bool stepTo(const std::vector<std::pair<int, int>>& want, Move& played) {
        std::array<RuleMove, 4> moves;
        Placements after;
        for (uint32_t movers = possibleMovers(want); movers; movers &= movers - 1) {
            const int n = m_board.movesOf(static_cast<uint8_t>(detail::lowBit(uint64_t{movers})), moves);
            for (int j = 0; j < n; ++j) {
                m_scratch = m_board;
                m_scratch.play(moves[j]);
                const KeyCells next(m_scratch, m_reader.cellCount());
                if (m_reader.read(m_scratch, next, after) && after == want) {
                    played = {moves[j].key, moves[j].dir};
                    m_board = m_scratch;
                    m_now = next;
                    return true;
                }
            }
        }
        return false;
    }

private:
    // Keys that may have made the move into `want`, as a bit per key. After a move no group
    // starts where the mover started: moving right or down vacates that cell, moving left or up
    // gives the mover an earlier first cell, and every other cell, a joined group's included,
    // stays put. So only a group whose first cell starts nothing in `want` can have moved.
    [[nodiscard]] uint32_t possibleMovers(const std::vector<std::pair<int, int>>& want) const {
        std::bitset<Puzzle::kMaxCells> starts;
        for (const auto& [cell, cls] : want) starts[static_cast<size_t>(cell)] = true;
        uint32_t movers = 0;
        for (int j = 0; j < m_now.count; ++j) {
            const uint8_t k = m_now.order[j];
            if (!starts[static_cast<size_t>(detail::lowBit(m_now.cells[k]))]) movers |= 1u << k;
        }
        return movers;
    }

    BoardReader m_reader;
    RuleBoard m_board;
    RuleBoard m_scratch;
    KeyCells m_now;  // of m_board
};

}  // namespace

bool placementsOf(const SpaceGraph& graph, const RuleBoard& board, std::vector<std::pair<int, int>>& out) {
    out.clear();
    const BoardReader reader(graph);
    Placements p;
    if (!reader.read(board, KeyCells(board, reader.cellCount()), p)) return false;
    out.assign(p.at.begin(), p.at.begin() + p.count);
    return true;
}

bool movesAlong(const Puzzle& puzzle, const SpaceGraph& graph, const std::vector<uint32_t>& path, Solution& out) {
    out.clear();
    PathWalker walker(puzzle, graph);
    for (size_t step = 1; step < path.size(); ++step) {
        Move m;
        if (!walker.stepTo(placementsOf(graph, path[step]), m)) return false;
        out.push_back(m);
    }
    return true;
}

}  // namespace tacklo
