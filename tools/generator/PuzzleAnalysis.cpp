// The measurements work on the solver's move graph: breadth-first depth from the start, distance
// to the nearest goal from a reverse search, and the joining edges with the class they form.
#include "tools/generator/PuzzleAnalysis.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "tools/catalogue/ShapeCheck.h"
#include "tools/solver/RuleBoard.h"
#include "tools/solver/Solver.h"

namespace tacklo {
namespace {

// Solves a puzzle over its whole state space, then measures it and picks the solutions to store.
// Distances to the goal come first, because the lost-position shares, the shortest path for each
// join shape and the walk down to a goal all read them. Extra solutions are built from those join
// paths, and each one is replayed on a rule board, which tells the shapes it really forms. The
// replay and the join-path search also serve callers that check stored solutions. The value kFar
// marks a state from which no goal can be reached.
constexpr uint32_t kFar = std::numeric_limits<uint32_t>::max();
// Shapes from this index on (bars of two, diagonals, open pairs, singles) never make the
// disappointed voice speak, so they need no covering solution.
constexpr int kAnnouncedShapes = 220;

// Moves left from every state to the nearest goal, by a breadth-first search on reversed edges.
std::vector<uint32_t> distanceToGoal(const SpaceGraph& g) {
    const uint32_t n = g.stateCount;
    std::vector<uint32_t> inBegin(n + 1, 0);
    // Counts go one slot late, so the running sum turns them into start offsets. With three states
    // and edges 0 to 2 and 1 to 2, inBegin becomes 0, 0, 0, 2, and state 2 finds its sources in
    // slots 0 and 1.
    for (uint32_t t : g.edgeTo) ++inBegin[t + 1];
    for (uint32_t s = 0; s < n; ++s) inBegin[s + 1] += inBegin[s];
    std::vector<uint32_t> inFrom(g.edgeTo.size());
    // A separate write cursor per state, since inBegin itself must stay intact for the search
    // below.
    std::vector<uint32_t> fill(inBegin.begin(), inBegin.end() - 1);
    for (uint32_t s = 0; s < n; ++s) {
        for (uint32_t e = g.edgeBegin[s]; e < g.edgeBegin[s + 1]; ++e) inFrom[fill[g.edgeTo[e]]++] = s;
    }
    std::vector<uint32_t> dist(n, kFar);
    std::vector<uint32_t> queue;
    queue.reserve(n);
    for (uint32_t s = 0; s < n; ++s) {
        if (g.goal[s]) {
            dist[s] = 0;
            queue.push_back(s);
        }
    }
    // The queue grows while it is read, hence the index loop. A state gets its distance before it
    // is queued, so it enters once and the first distance is the shortest; states never reached
    // keep kFar.
    for (size_t q = 0; q < queue.size(); ++q) {
        const uint32_t t = queue[q];
        for (uint32_t i = inBegin[t]; i < inBegin[t + 1]; ++i) {
            const uint32_t s = inFrom[i];
            if (dist[s] == kFar) {
                dist[s] = dist[t] + 1;
                queue.push_back(s);
            }
        }
    }
    return dist;
}

// The chain of states start -> s (breadth-first tree), then t, then down to a goal.
std::vector<uint32_t> pathThrough(const SpaceGraph& g, const std::vector<uint32_t>& dist, uint32_t s, uint32_t t) {
    std::vector<uint32_t> path;
    // State 0 is the start and ends the parent chain, so it is added by hand; for s = 0 the chain
    // is just the start.
    for (uint32_t v = s; v != 0; v = g.parent[v]) path.push_back(v);
    path.push_back(0);
    std::reverse(path.begin(), path.end());
    path.push_back(t);
    // Needs a t that can reach a goal: then some edge always leads one move closer. From a kFar
    // state no edge would match and the walk would not end. An edge into a kFar state is never
    // taken, as kFar + 1 wraps to 0 while dist[v] is not 0 here.
    for (uint32_t v = t; dist[v] != 0;) {
        for (uint32_t e = g.edgeBegin[v]; e < g.edgeBegin[v + 1]; ++e) {
            if (dist[g.edgeTo[e]] + 1 == dist[v]) {
                v = g.edgeTo[e];
                break;
            }
        }
        path.push_back(v);
    }
    return path;
}

struct JoinCandidate {
    uint32_t length;
    uint32_t from;
    uint32_t to;
};

// For every announced join shape that a path still reaching the target can form, the shortest
// such path, as the joining move (from, to) on it.
std::map<int, JoinCandidate> shortestJoinPaths(const SpaceGraph& g, const std::vector<uint32_t>& dist) {
    // Far fewer classes than joining edges, so each class is looked up in the shape table once.
    std::vector<int> shapeOf(g.classes.size());
    for (size_t k = 0; k < g.classes.size(); ++k) shapeOf[k] = classifyGroup(g.classes[k]);
    std::map<int, JoinCandidate> best;
    for (uint32_t s = 0; s < g.stateCount; ++s) {
        if (dist[s] == kFar) continue;
        for (uint32_t e = g.edgeBegin[s]; e < g.edgeBegin[s + 1]; ++e) {
            if (g.edgeJoin[e] == SpaceGraph::kNoJoin) continue;
            const uint32_t t = g.edgeTo[e];
            const int shape = shapeOf[g.edgeJoin[e]];
            if (dist[t] == kFar || shape < 0 || shape >= kAnnouncedShapes) continue;
            // A join from depth 5 into a state 3 moves from a goal gives 5 + 1 + 3 = 9 moves.
            const uint32_t len = g.depth[s] + 1u + dist[t];
            auto it = best.find(shape);
            // On equal lengths the first edge found stays, so the choice follows the state order
            // and is repeatable.
            if (it == best.end() || len < it->second.length) best[shape] = {len, s, t};
        }
    }
    return best;
}

// Good for one run only: the results build up in m_out, and m_puzzle is a reference that must
// outlive the object.
class Analyser {
public:
    Analyser(const Puzzle& p, const AnalysisLimits& l) : m_puzzle(p), m_limits(l) {}

    PuzzleAnalysis run() {
        SolveOptions o;
        o.keepGraph = true;
        // The shares and distances are taken over all states, so the search may not end at the
        // first goal.
        o.exhaust = true;
        o.maxStates = m_limits.maxStates;
        SolveResult r = solvePuzzle(m_puzzle, o);
        // Time and state count are stored before any rejection, so a refused puzzle still reports
        // them.
        m_out.seconds = r.seconds;
        m_out.states = r.states;
        if (r.status != SolveStatus::Solved) return reject(r.status == SolveStatus::Unsolvable ? "unsolvable" : "too large");
        for (const GroupClass& c : r.graph.classes) {
            if (!drawnWhole(c)) return reject("a reachable group is not drawn whole");
        }
        m_out.length = r.length;
        const SpaceGraph& g = r.graph;
        const std::vector<uint32_t> dist = distanceToGoal(g);
        // Must come before chooseSolutions, which works through the m_best filled here.
        measure(g, dist);
        if (!chooseSolutions(g, dist, r.moves)) return reject("a solution does not replay");
        m_out.ok = true;
        return m_out;
    }

private:
    PuzzleAnalysis reject(const std::string& why) {
        m_out.ok = false;
        m_out.reason = why;
        return m_out;
    }

    // Joins are counted only where they leave a state that can still win. With 200 states, 50 of
    // them dead, deadShare is 0.25; if 10 of 40 such joins lead to a dead state, trapShare is 0.25
    // too. Without joins it is 0.
    void measure(const SpaceGraph& g, const std::vector<uint32_t>& dist) {
        uint64_t dead = 0, joinsLive = 0, joinsLost = 0;
        for (uint32_t s = 0; s < g.stateCount; ++s) {
            if (dist[s] == kFar) {
                ++dead;
                continue;
            }
            for (uint32_t e = g.edgeBegin[s]; e < g.edgeBegin[s + 1]; ++e) {
                if (g.edgeJoin[e] == SpaceGraph::kNoJoin) continue;
                ++joinsLive;
                joinsLost += dist[g.edgeTo[e]] == kFar ? 1 : 0;
            }
        }
        m_best = shortestJoinPaths(g, dist);
        m_out.deadShare = static_cast<double>(dead) / g.stateCount;
        m_out.trapShare = joinsLive ? static_cast<double>(joinsLost) / static_cast<double>(joinsLive) : 0.0;
        m_out.solvableShapes = static_cast<int>(m_best.size());
    }

    bool addSolution(const Solution& s, std::set<int>& covered) {
        std::vector<int> shapes;
        int joins = 0;
        if (!formedShapes(m_puzzle, s, shapes, joins)) return false;
        // The first solution added is the optimal one, so the count is taken from it alone.
        if (m_out.solutions.empty()) m_out.joinsInOptimal = joins;
        covered.insert(shapes.begin(), shapes.end());
        m_out.solutions.push_back(s);
        return true;
    }

    // Starts from the optimal solution and goes through the shapes from the shortest path up, with
    // the shape index breaking ties. A path is added only if no solution chosen so far forms its
    // shape, so one solution may serve several shapes.
    bool chooseSolutions(const SpaceGraph& g, const std::vector<uint32_t>& dist, const Solution& optimal) {
        std::set<int> covered;
        if (!addSolution(optimal, covered)) return false;
        std::vector<std::pair<JoinCandidate, int>> order;
        for (const auto& [shape, c] : m_best) order.push_back({c, shape});
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return std::tie(a.first.length, a.second) < std::tie(b.first.length, b.second);
        });
        for (const auto& [c, shape] : order) {
            if (covered.count(shape)) continue;
            // The limit includes the optimal solution: a maximum of 3 leaves room for two more.
            if (static_cast<int>(m_out.solutions.size()) >= m_limits.maxSolutions) break;
            if (static_cast<int>(c.length) > m_limits.maxLength) continue;
            Solution s;
            if (!movesAlong(m_puzzle, g, pathThrough(g, dist, c.from, c.to), s)) return false;
            if (!addSolution(s, covered)) return false;
        }
        // Counted against m_best, so coveredShapes cannot exceed solvableShapes.
        for (const auto& [shape, c] : m_best) m_out.coveredShapes += covered.count(shape) ? 1 : 0;
        return true;
    }

    const Puzzle& m_puzzle;
    AnalysisLimits m_limits;
    PuzzleAnalysis m_out;
    std::map<int, JoinCandidate> m_best;
};

// Offsets are taken from the group's first cell in row order, so columns can be negative. On a
// board 4 wide, cells 2, 5 and 6 become (0, 0), (1, -1) and (1, 0).
GroupClass groupOfKey(const RuleBoard& board, uint8_t key) {
    GroupClass c;
    int r0 = -1, c0 = 0;
    for (int cell = 0; cell < board.width() * board.height(); ++cell) {
        if (board.keyAt(cell) != key) continue;
        const int r = cell / board.width(), col = cell % board.width();
        if (r0 < 0) {
            r0 = r;
            c0 = col;
        }
        c.rows.push_back(r - r0);
        c.cols.push_back(col - c0);
    }
    return c;
}

}  // namespace

PuzzleAnalysis analysePuzzle(const Puzzle& upright, const AnalysisLimits& limits) {
    return Analyser(upright, limits).run();
}

// Replays the moves from the start position and reads the shapes off the board after the last one.
// A move the rules do not allow ends it with false; shapes is then unchanged, but joins already
// holds a partial count.
bool formedShapes(const Puzzle& upright, const Solution& moves, std::vector<int>& shapes, int& joins) {
    RuleBoard board(upright);
    joins = 0;
    for (const Move& m : moves) {
        RuleMove rm;
        if (!board.findMove(m.key, m.dir, rm)) return false;
        joins += rm.join ? 1 : 0;
        board.play(rm);
    }
    // Pieces of one group yield the same shape; the set keeps it once and in ascending order.
    std::set<int> found;
    for (int piece = 1; piece <= Puzzle::kMaxPiece; ++piece) {
        // Only pieces that began as tacklo and no longer are can have joined.
        if (!upright.tacklo[piece] || board.tackloNow(static_cast<uint8_t>(piece))) continue;
        bool present = false;
        for (int cell = 0; cell < upright.cellCount(); ++cell) present = present || upright.cells[cell] == piece;
        if (!present) continue;
        const int shape = classifyGroup(groupOfKey(board, board.groupOf(static_cast<uint8_t>(piece))));
        if (shape >= 0 && shape < kAnnouncedShapes) found.insert(shape);
    }
    shapes.assign(found.begin(), found.end());
    return true;
}

// Works out the reachable shapes afresh from the graph and replays the given solutions, so it does
// not depend on counts stored by an earlier analysis. If a solution does not replay, out is left
// untouched.
bool joinShapeCoverage(const Puzzle& upright, const SpaceGraph& graph, const std::vector<Solution>& solutions,
                       ShapeCoverage& out) {
    const std::map<int, JoinCandidate> best = shortestJoinPaths(graph, distanceToGoal(graph));
    std::set<int> formed;
    for (const Solution& s : solutions) {
        std::vector<int> shapes;
        int joins = 0;
        if (!formedShapes(upright, s, shapes, joins)) return false;
        formed.insert(shapes.begin(), shapes.end());
    }
    out.solvable = static_cast<int>(best.size());
    out.covered = 0;
    for (const auto& [shape, path] : best) out.covered += formed.count(shape) ? 1 : 0;
    return true;
}

bool solvableByTargetAlone(const Puzzle& p) {
    // The 2 x 2 target piece is the only piece moving; search its top-left cell.
    int start = -1;
    // The first cell in row order is the top-left of the 2 x 2 piece; the smallest target cell is
    // the matching corner.
    for (int i = 0; i < p.cellCount() && start < 0; ++i) start = p.cells[i] == 1 ? i : -1;
    int goal = Puzzle::kMaxCells;
    for (const TargetCell& t : p.targets) goal = std::min<int>(goal, t.cell);
    if (start < 0) return false;
    auto fits = [&](int r, int c) {
        if (r < 0 || c < 0 || r + 1 >= p.height || c + 1 >= p.width) return false;
        for (int dr = 0; dr < 2; ++dr) {
            for (int dc = 0; dc < 2; ++dc) {
                // The piece's own starting cells count as free, because it leaves them as it
                // moves; walls and other pieces block it.
                const uint8_t v = p.cells[(r + dr) * p.width + c + dc];
                if (v != 0 && v != 1) return false;
            }
        }
        return true;
    };
    std::vector<bool> seen(p.cellCount(), false);
    std::vector<int> queue{start};
    seen[start] = true;
    for (size_t q = 0; q < queue.size(); ++q) {
        const int at = queue[q];
        if (at == goal) return true;
        for (Dir d : {Dir::Left, Dir::Right, Dir::Down, Dir::Up}) {
            const int r = at / p.width + dirRows(d), c = at % p.width + dirCols(d);
            // The bounds check in fits has to come first, since a step off the edge would give
            // seen a wrong index.
            if (fits(r, c) && !seen[r * p.width + c]) {
                seen[r * p.width + c] = true;
                queue.push_back(r * p.width + c);
            }
        }
    }
    return false;
}

// Looking right and down is enough: a touching pair is met from its left or upper cell. Beyond the
// edge counts as empty, and cells of the same piece do not count as touching.
bool tackloTouching(const Puzzle& p) {
    for (int r = 0; r < p.height; ++r) {
        for (int c = 0; c < p.width; ++c) {
            const uint8_t v = p.at(r, c);
            if (v == 0 || v == Puzzle::kWall || !p.tacklo[v]) continue;
            const uint8_t right = c + 1 < p.width ? p.at(r, c + 1) : 0;
            const uint8_t below = r + 1 < p.height ? p.at(r + 1, c) : 0;
            for (uint8_t n : {right, below}) {
                if (n != 0 && n != Puzzle::kWall && n != v && p.tacklo[n]) return true;
            }
        }
    }
    return false;
}

}  // namespace tacklo
