// The solver against known facts and against a plain breadth-first search over the reference
// board, with and without joins, in both of its search engines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <set>

#include "tests/solver/DrawnPuzzle.h"
#include "tools/solver/PuzzleText.h"
#include "tools/solver/RuleBoard.h"
#include "tools/solver/Solver.h"

namespace tacklo {
namespace {

const Puzzle& klotski() {
    static const Puzzle p = drawn({"BAAC", "BAAC", "DEEF", "DGHF", "I..J"}, {"....", "....", "....", ".AA.", ".AA."});
    return p;
}

// Replays a solution on the reference board: every move must be generated there.
bool replaysToSolved(const Puzzle& p, const Solution& s) {
    RuleBoard board(p);
    for (const Move& m : s) {
        RuleMove legal;
        if (!board.findMove(m.key, m.dir, legal)) return false;
        board.play(legal);
    }
    return board.solved();
}

// Optimal length by a plain search that tells every piece apart; -1 unsolvable, -2 too big.
int plainLength(const Puzzle& p, size_t limit) {
    std::map<std::vector<uint8_t>, int> seen;
    std::deque<RuleBoard> queue{RuleBoard(p)};
    seen[queue.front().fingerprint()] = 0;
    while (!queue.empty()) {
        const RuleBoard b = queue.front();
        queue.pop_front();
        const int d = seen[b.fingerprint()];
        if (b.solved()) return d;
        for (const RuleMove& m : b.generateMoves()) {
            RuleBoard next = b;
            next.play(m);
            if (seen.emplace(next.fingerprint(), d + 1).second) queue.push_back(next);
            if (seen.size() > limit) return -2;
        }
    }
    return -1;
}

SolveOptions engine(bool joinFree, bool exhaust = false) {
    SolveOptions o;
    o.joinFreeSearch = joinFree;
    o.exhaust = exhaust;
    return o;
}

TEST(Solver, KlotskiSpaceAndOptimumInBothEngines) {
    for (bool joinFree : {true, false}) {
        const SolveResult all = solvePuzzle(klotski(), engine(joinFree, true));
        EXPECT_EQ(all.states, 25955u) << joinFree;
        const SolveResult r = solvePuzzle(klotski(), engine(joinFree));
        ASSERT_EQ(r.status, SolveStatus::Solved) << r.error;
        EXPECT_EQ(r.length, 116);
        EXPECT_EQ(r.moves.size(), 116u);
        EXPECT_TRUE(replaysToSolved(klotski(), r.moves));
    }
}

// Whole spaces of 4x5 layouts of the classic family in both searches: Klotski's is the published
// 25,955; the others are the counts both searches have always agreed on, so that a search that
// loses or invents positions on any of them shows.
TEST(Solver, ClassicSpacesInBothEngines) {
    struct Case {
        std::vector<std::string> board;
        uint64_t states;
    };
    const std::vector<Case> cases = {
        {{"BAAC", "BAAC", "DEEF", "DGHF", "I..J"}, 25955},   {{"BAAC", "BAAC", "DEEF", "GHIJ", ".KK."}, 175580},
        {{"BAAC", "BAAC", "DEFG", "HIJK", "L..M"}, 37740},   {{"AABC", "AABC", "DEFG", "DEHI", "J..K"}, 43704},
        {{"BAAC", "BAAC", ".DD.", "EFGH", "IJKL"}, 143462},  {{"BAAC", "BAAC", "DEFF", "DGHI", "J..K"}, 136040},
        {{"BAAC", "BAAC", "DEFG", "DHIJ", "K..L"}, 57524},
    };
    for (const Case& c : cases) {
        const Puzzle p = drawn(c.board, {"....", "....", "....", ".AA.", ".AA."});
        for (bool joinFree : {true, false}) {
            EXPECT_EQ(solvePuzzle(p, engine(joinFree, true)).states, c.states)
                << testing::PrintToString(c.board) << (joinFree ? " join-free" : " general");
        }
    }
}

TEST(Solver, SmallCases) {
    struct Case {
        const char* name;
        std::vector<std::string> board, target;
        SolveStatus status;
        int length;
    };
    const std::vector<Case> cases = {
        {"already solved", {"AA.", "AA."}, {"AA.", "AA."}, SolveStatus::Solved, 0},
        {"upright tutorial one", {"....", "....", "....", "AA..", "AA.."}, {"..AA", "..AA", "....", "....", "...."},
         SolveStatus::Solved, 5},
        {"walled in", {"AA#.", "AA#."}, {"..AA", "..AA"}, SolveStatus::Unsolvable, -1},
        {"target piece missing", {"BB.", "..."}, {"AA.", "..."}, SolveStatus::Unsolvable, -1},
        {"a cell must be empty", {"AB.", "..."}, {"A..", "..."}, SolveStatus::Solved, 0},
        {"tacklo target piece", {"aa.", "..."}, {".AA", "..."}, SolveStatus::Unsupported, -1},
        // b has to leave the top row, and whichever way it goes it joins c on the way.
        {"tacklo singles join on the way", {"b.A", "c.."}, {"A..", "..."}, SolveStatus::Solved, 4},
    };
    for (const Case& c : cases) {
        for (bool joinFree : {true, false}) {
            const Puzzle p = drawn(c.board, c.target);
            const SolveResult r = solvePuzzle(p, engine(joinFree));
            EXPECT_EQ(r.status, c.status) << c.name << " " << r.error;
            EXPECT_EQ(r.length, c.length) << c.name;
            if (r.status == SolveStatus::Solved) {
                EXPECT_TRUE(replaysToSolved(p, r.moves)) << c.name;
            }
        }
    }
}

// Random boards of 3..4 x 3..4 cells with the 2 x 2 target piece, dominoes and singles, some of
// them tacklo pieces.
Puzzle randomPuzzle(std::mt19937& rng) {
    std::uniform_int_distribution<int> side(3, 4), coin(0, 1);
    Puzzle p;
    p.width = side(rng);
    p.height = side(rng);
    auto freeAt = [&](int r, int c) { return r < p.height && c < p.width && p.cells[r * p.width + c] == 0; };
    auto place = [&](int piece, int h, int w) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int r = std::uniform_int_distribution<int>(0, p.height - h)(rng);
            const int c = std::uniform_int_distribution<int>(0, p.width - w)(rng);
            bool ok = true;
            for (int dr = 0; dr < h; ++dr) {
                for (int dc = 0; dc < w; ++dc) ok = ok && freeAt(r + dr, c + dc);
            }
            if (!ok) continue;
            for (int dr = 0; dr < h; ++dr) {
                for (int dc = 0; dc < w; ++dc) p.cells[(r + dr) * p.width + c + dc] = static_cast<uint8_t>(piece);
            }
            return true;
        }
        return false;
    };
    (void)place(1, 2, 2);
    const int tr = std::uniform_int_distribution<int>(0, p.height - 2)(rng);
    const int tc = std::uniform_int_distribution<int>(0, p.width - 2)(rng);
    for (int dr = 0; dr < 2; ++dr) {
        for (int dc = 0; dc < 2; ++dc) p.targets.push_back({1, static_cast<uint8_t>((tr + dr) * p.width + tc + dc)});
    }
    const int pieces = std::uniform_int_distribution<int>(2, p.width * p.height / 2)(rng);
    for (int piece = 2; piece <= pieces + 1; ++piece) {
        const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
        if (place(piece, kind == 1 ? 2 : 1, kind == 2 ? 2 : 1)) p.tacklo[piece] = coin(rng) == 1;
    }
    return p;
}

TEST(Solver, MatchesPlainSearchOnRandomPuzzles) {
    const unsigned seed = std::random_device{}();
    std::printf("random puzzles seed %u\n", seed);
    std::mt19937 rng(seed);
    int checked = 0;
    for (int i = 0; i < 300; ++i) {
        const Puzzle p = randomPuzzle(rng);
        const int expected = plainLength(p, 200000);
        if (expected == -2) continue;
        ++checked;
        for (bool joinFree : {true, false}) {
            const SolveResult r = solvePuzzle(p, engine(joinFree));
            ASSERT_EQ(r.length, expected) << "seed " << seed << " puzzle " << i << "\n"
                                          << testing::PrintToString(drawBoard(p));
            if (expected >= 0) {
                ASSERT_TRUE(replaysToSolved(p, r.moves)) << "seed " << seed << " puzzle " << i;
            }
        }
    }
    EXPECT_GT(checked, 200);
}

// A search told to stop beyond some depth finds, within it, what a search without the limit finds
// (the same length and the same moves), and says TooDeep when every solution is longer, in both
// searches: Klotski just at and just below its optimum, and random puzzles around theirs.
TEST(Solver, DepthLimitKeepsWhatLiesWithinIt) {
    const unsigned seed = std::random_device{}();
    std::printf("depth limit seed %u\n", seed);
    std::mt19937 rng(seed);
    std::vector<Puzzle> puzzles{klotski()};
    for (int i = 0; i < 60; ++i) puzzles.push_back(randomPuzzle(rng));
    for (size_t i = 0; i < puzzles.size(); ++i) {
        const std::string where = "seed " + std::to_string(seed) + " puzzle " + std::to_string(i);
        for (bool joinFree : {true, false}) {
            const SolveResult free = solvePuzzle(puzzles[i], engine(joinFree));
            if (free.status != SolveStatus::Solved) continue;
            for (const int depth : {free.length - 1, free.length, free.length + 2}) {
                if (depth < 0) continue;
                SolveOptions o = engine(joinFree);
                o.maxDepth = depth;
                const SolveResult r = solvePuzzle(puzzles[i], o);
                if (depth < free.length) {
                    EXPECT_EQ(r.status, SolveStatus::TooDeep) << where << " depth " << depth;
                    continue;
                }
                ASSERT_EQ(r.status, SolveStatus::Solved) << where << " depth " << depth << " " << r.error;
                EXPECT_EQ(r.moves, free.moves) << where << " depth " << depth;
                EXPECT_EQ(r.states, free.states) << where << " depth " << depth;
            }
        }
    }
}

// A position of a graph as sorted (first cell, shape and kind) pairs, comparable across engines
// whose class numbers differ.
using Placed = std::vector<std::pair<int, std::vector<int>>>;
Placed placedOf(const SpaceGraph& g, uint32_t s) {
    Placed out;
    for (const auto& [cell, cls] : placementsOf(g, s)) {
        const GroupClass& c = g.classes[cls];
        std::vector<int> shape{c.kind};
        shape.insert(shape.end(), c.rows.begin(), c.rows.end());
        shape.insert(shape.end(), c.cols.begin(), c.cols.end());
        out.push_back({cell, shape});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every position's moves, as the positions they lead to, from the join-free engine and from the
// general one: a move the bit-parallel generator misses, invents or sends to the wrong cell shows.
TEST(Solver, JoinFreeMovesMatchGeneralSearchOnRandomPuzzles) {
    const unsigned seed = std::random_device{}();
    std::printf("random join-free graphs seed %u\n", seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 60; ++i) {
        Puzzle p = randomPuzzle(rng);
        p.tacklo.fill(false);
        std::array<SpaceGraph, 2> g;
        for (bool joinFree : {true, false}) {
            SolveOptions o = engine(joinFree, true);
            o.keepGraph = true;
            o.maxStates = 100000;
            const SolveResult r = solvePuzzle(p, o);
            g[joinFree ? 0 : 1] = r.graph;
        }
        const std::string where = "seed " + std::to_string(seed) + " puzzle " + std::to_string(i);
        ASSERT_EQ(g[0].stateCount, g[1].stateCount) << where;
        std::map<Placed, uint32_t> general;
        for (uint32_t s = 0; s < g[1].stateCount; ++s) general[placedOf(g[1], s)] = s;
        for (uint32_t s = 0; s < g[0].stateCount; ++s) {
            const auto it = general.find(placedOf(g[0], s));
            ASSERT_NE(it, general.end()) << where << " state " << s;
            std::vector<Placed> flat, plain;
            for (uint32_t e = g[0].edgeBegin[s]; e < g[0].edgeBegin[s + 1]; ++e) flat.push_back(placedOf(g[0], g[0].edgeTo[e]));
            for (uint32_t e = g[1].edgeBegin[it->second]; e < g[1].edgeBegin[it->second + 1]; ++e) {
                plain.push_back(placedOf(g[1], g[1].edgeTo[e]));
            }
            std::sort(flat.begin(), flat.end());
            std::sort(plain.begin(), plain.end());
            ASSERT_EQ(flat, plain) << where << " state " << s << "\n" << testing::PrintToString(drawBoard(p));
            ASSERT_EQ(g[0].goal[s], g[1].goal[it->second]) << where << " state " << s;
        }
    }
}

// The join-free search finds a whole space two ways: looking every move up, or (when only the
// states are wanted) leaving out the moves that lead back a layer. Both must find the same states
// in the same order, with the same parents and goals: a back move left out wrongly loses states or
// moves them, one kept wrongly shows as a state met twice. Boards with walls, long bars, L and T
// shapes, two target pieces or a cell that must be empty, besides random ones.
TEST(Solver, SkippingBackMovesKeepsEveryStateAndItsNumber) {
    struct Case {
        std::vector<std::string> board, target;
    };
    const std::vector<Case> cases = {
        {{"BAAC", "BAAC", "DEEF", "DGHF", "I..J"}, {"....", "....", "....", ".AA.", ".AA."}},
        {{"AAB.#", "AAB..", "CCC.D", "E..DD", "E#FF."}, {".....", ".....", ".....", "...AA", "...AA"}},
        {{"AA.BB.", "AA.B..", "C..DDD", "CC..E.", "...EEE"}, {"......", "......", "......", ".AA...", ".AA..."}},
        {{"BAAC", "BAAC", "DEEF", "DGHF", "I..J"}, {"..AA", "..AA", "....", "....", "B..."}},
    };
    const unsigned seed = std::random_device{}();
    std::printf("skipped back moves seed %u\n", seed);
    std::mt19937 rng(seed);
    std::vector<Puzzle> puzzles;
    for (const Case& c : cases) puzzles.push_back(drawn(c.board, c.target));
    puzzles.push_back(klotski());
    puzzles.back().targets.push_back({0, 0});  // the top left cell must be empty too
    for (int i = 0; i < 60; ++i) {
        puzzles.push_back(randomPuzzle(rng));
        puzzles.back().tacklo.fill(false);
    }
    for (size_t i = 0; i < puzzles.size(); ++i) {
        const std::string where = "seed " + std::to_string(seed) + " puzzle " + std::to_string(i);
        SolveOptions o = engine(true, true);
        const SpaceGraph skipping = solvePuzzle(puzzles[i], o).graph;
        o.keepGraph = true;
        const SpaceGraph every = solvePuzzle(puzzles[i], o).graph;
        ASSERT_EQ(skipping.stateCount, every.stateCount) << where;
        ASSERT_EQ(skipping.wordsPerKey, every.wordsPerKey) << where;
        for (uint32_t s = 0; s < every.stateCount; ++s) {
            ASSERT_EQ(skipping.parent[s], every.parent[s]) << where << " state " << s;
            ASSERT_EQ(skipping.depth[s], every.depth[s]) << where << " state " << s;
            ASSERT_EQ(skipping.goal[s], every.goal[s]) << where << " state " << s;
            for (int w = 0; w < every.wordsPerKey; ++w) {
                const size_t k = static_cast<size_t>(s) * every.wordsPerKey + w;
                ASSERT_EQ(skipping.keys[k], every.keys[k]) << where << " state " << s;
            }
        }
    }
}

TEST(Solver, ReflectionKeepsTheOptimum) {
    const Puzzle turned = reflected(klotski());
    const SolveResult r = solvePuzzle(turned);
    ASSERT_EQ(r.status, SolveStatus::Solved);
    EXPECT_EQ(r.length, 116);
    EXPECT_TRUE(replaysToSolved(turned, r.moves));
}

TEST(Solver, GraphRecordsJoinsAndGoals) {
    const Puzzle p = drawn({"b.A", "c.."}, {"A..", "..."});
    SolveOptions o;
    o.keepGraph = true;
    const SolveResult r = solvePuzzle(p, o);
    ASSERT_EQ(r.status, SolveStatus::Solved);
    const SpaceGraph& g = r.graph;
    ASSERT_EQ(g.edgeBegin.size(), g.stateCount + 1u);
    int joins = 0;
    for (uint32_t e = 0; e < g.edgeTo.size(); ++e) {
        if (g.edgeJoin[e] == SpaceGraph::kNoJoin) continue;
        ++joins;
        EXPECT_EQ(g.classes[g.edgeJoin[e]].rows.size(), 2u);  // two singles make a domino
    }
    EXPECT_GT(joins, 0);
    for (uint32_t s = 1; s < g.stateCount; ++s) EXPECT_EQ(g.depth[s], g.depth[g.parent[s]] + 1);
}

// States are numbered in the order a plain breadth-first search first meets them: the first move
// into each state comes from its parent, and those first moves come in the order of the states.
// A search that stops at a goal numbers the same states the same way. Each position is stored once.
TEST(Solver, GraphIsInDiscoveryOrder) {
    const std::vector<std::vector<std::string>> boards = {
        {"BAAC", "BAAC", "DEEF", "DGHF", "I..J"},
        {"BAA.C", "BAA.C", "DE.FF", "DEG.H"},  // odd width: no move stays within a layer
        {"BAACK", "BAACK", "DeeFl", "DghFl", "i..jM"},
    };
    for (const auto& board : boards) {
        std::vector<std::string> target(board.size(), std::string(board[0].size(), '.'));
        target[board.size() - 2][1] = target[board.size() - 2][2] = 'A';
        target[board.size() - 1][1] = target[board.size() - 1][2] = 'A';
        const Puzzle p = drawn(board, target);
        for (bool joinFree : {true, false}) {
            SolveOptions o = engine(joinFree, true);
            o.keepGraph = true;
            const SpaceGraph g = solvePuzzle(p, o).graph;
            const std::string where = board[0] + (joinFree ? " join-free" : " general");
            std::vector<int64_t> firstIn(g.stateCount, -1);
            for (uint32_t s = 0; s < g.stateCount; ++s) {
                for (uint32_t e = g.edgeBegin[s]; e < g.edgeBegin[s + 1]; ++e) {
                    if (firstIn[g.edgeTo[e]] < 0) {
                        firstIn[g.edgeTo[e]] = e;
                        ASSERT_EQ(g.parent[g.edgeTo[e]], g.edgeTo[e] == 0 ? 0 : s) << where;
                    }
                }
            }
            for (uint32_t s = 2; s < g.stateCount; ++s) ASSERT_LT(firstIn[s - 1], firstIn[s]) << where << " state " << s;
            std::set<std::vector<uint64_t>> keys;
            for (uint32_t s = 0; s < g.stateCount; ++s) {
                const uint64_t* k = g.keys.data() + static_cast<size_t>(s) * g.wordsPerKey;
                keys.insert(std::vector<uint64_t>(k, k + g.wordsPerKey));
            }
            EXPECT_EQ(keys.size(), g.stateCount) << where;
            const SolveResult early = solvePuzzle(p, engine(joinFree));
            ASSERT_LE(early.graph.stateCount, g.stateCount) << where;
            for (uint32_t s = 0; s < early.graph.stateCount; ++s) {
                ASSERT_EQ(early.graph.parent[s], g.parent[s]) << where;
                ASSERT_EQ(placementsOf(early.graph, s), placementsOf(g, s)) << where;
            }
        }
    }
}

// The order in which a position's children are made decides how states are numbered, and with it
// every solution the solver returns and the whole catalogue built from them. The order is that of a
// scan of the board: direction by direction (left, right, down, up), then cell by cell from the top
// left, each group taken at the first of its cells whose neighbour that way is empty. The general
// search sorts its moves into that order without scanning; here a breadth-first search that does
// scan, over real boards, must number every state and choose every parent as the solver did.
std::vector<std::pair<int, int>> canonical(const SpaceGraph& g, const RuleBoard& b) {
    std::vector<std::pair<int, int>> out;
    EXPECT_TRUE(placementsOf(g, b, out));
    return out;
}

// The seeds of the two whole-graph walks below: a fixed table, whose puzzles include boards on
// which two shapes share their cells' offsets from the first cell (seed 894811297 puzzles 10 and
// 32, seed 130107534 puzzle 31), and one drawn afresh each run. TACKLO_TEST_SEED=N runs seed N
// alone.
std::vector<unsigned> walkSeeds() {
    const char* chosen = std::getenv("TACKLO_TEST_SEED");
    if (chosen != nullptr && *chosen != '\0') return {static_cast<unsigned>(std::strtoul(chosen, nullptr, 10))};
    return {42u, 2027u, 894811297u, 130107534u, std::random_device{}()};
}

void expectScanOrder(const Puzzle& p, const std::string& where) {
    SolveOptions o = engine(false, true);
    o.keepGraph = true;
    const SpaceGraph g = solvePuzzle(p, o).graph;
    const int w = p.width, cells = p.cellCount();
    std::map<std::vector<std::pair<int, int>>, uint32_t> number;
    std::vector<RuleBoard> boards{RuleBoard(p)};
    number[canonical(g, boards[0])] = 0;
    for (uint32_t s = 0; s < boards.size(); ++s) {
        ASSERT_LT(s, g.stateCount) << where;
        ASSERT_EQ(canonical(g, boards[s]), placementsOf(g, s)) << where << " state " << s;
        for (int d = 0; d < 4; ++d) {
            uint32_t tried = 0;
            for (int x = 0; x < cells; ++x) {
                const int col = x % w;
                const int next = d == 0 ? (col > 0 ? x - 1 : -1)
                                 : d == 1 ? (col < w - 1 ? x + 1 : -1)
                                 : d == 2 ? (x + w < cells ? x + w : -1)
                                          : x - w;
                const uint8_t key = boards[s].keyAt(x);
                if (next < 0 || key == 0 || key == Puzzle::kWall || boards[s].keyAt(next) != 0) continue;
                if ((tried >> key) & 1) continue;
                tried |= 1u << key;
                RuleMove m;
                if (!boards[s].findMove(key, static_cast<Dir>(d), m)) continue;
                RuleBoard child = boards[s];
                child.play(m);
                if (number.emplace(canonical(g, child), static_cast<uint32_t>(boards.size())).second) {
                    ASSERT_EQ(g.parent[boards.size()], s) << where << " state " << boards.size();
                    boards.push_back(child);
                }
            }
        }
    }
    EXPECT_EQ(boards.size(), g.stateCount) << where;
}

TEST(Solver, GeneralSearchNumbersStatesInScanOrder) {
    expectScanOrder(drawn({"BAACK", "BAACK", "DeeFl", "DghFl", "i..jM"}, {".....", ".....", ".....", ".AA..", ".AA.."}),
                    "5x5 with joins");
    expectScanOrder(drawn({"AAb.", "AA.c", "d..e", ".ff."}, {"....", "....", "..AA", "..AA"}), "4x4 with joins");
    for (const unsigned seed : walkSeeds()) {
        std::printf("scan order seed %u\n", seed);
        std::mt19937 rng(seed);
        for (int i = 0; i < 40; ++i) {
            expectScanOrder(randomPuzzle(rng), "seed " + std::to_string(seed) + " puzzle " + std::to_string(i));
        }
    }
}

// Real moves recovered along random walks through whole graphs, joins included: each move must be
// legal where it is played and must land on the walked state, and a step to a state that no move
// reaches must be refused.
void expectWalksFollowed(unsigned seed) {
    std::mt19937 rng(seed);
    int joinSteps = 0;
    for (int i = 0; i < 40; ++i) {
        const Puzzle p = randomPuzzle(rng);
        for (bool joinFree : {true, false}) {
            SolveOptions o = engine(joinFree, true);
            o.keepGraph = true;
            const SpaceGraph g = solvePuzzle(p, o).graph;
            const std::string where = "seed " + std::to_string(seed) + " puzzle " + std::to_string(i);
            for (int walk = 0; walk < 10; ++walk) {
                std::vector<uint32_t> path{0};
                for (int step = 0; step < 30 && g.edgeBegin[path.back()] < g.edgeBegin[path.back() + 1]; ++step) {
                    const uint32_t e = std::uniform_int_distribution<uint32_t>(
                        g.edgeBegin[path.back()], g.edgeBegin[path.back() + 1] - 1)(rng);
                    joinSteps += g.edgeJoin[e] != SpaceGraph::kNoJoin ? 1 : 0;
                    path.push_back(g.edgeTo[e]);
                }
                Solution moves;
                ASSERT_TRUE(movesAlong(p, g, path, moves)) << where;
                ASSERT_EQ(moves.size() + 1, path.size()) << where;
                RuleBoard board(p);
                for (size_t j = 0; j < moves.size(); ++j) {
                    RuleMove legal;
                    ASSERT_TRUE(board.findMove(moves[j].key, moves[j].dir, legal)) << where << " step " << j;
                    board.play(legal);
                    std::vector<std::pair<int, int>> real;
                    ASSERT_TRUE(placementsOf(g, board, real)) << where << " step " << j;
                    ASSERT_EQ(real, placementsOf(g, path[j + 1])) << where << " step " << j;
                }
                const uint32_t last = path.back();
                std::set<uint32_t> reached(g.edgeTo.begin() + g.edgeBegin[last], g.edgeTo.begin() + g.edgeBegin[last + 1]);
                for (uint32_t s = 0; s < g.stateCount; ++s) {
                    if (reached.count(s)) continue;
                    path.push_back(s);
                    EXPECT_FALSE(movesAlong(p, g, path, moves)) << where << " to state " << s;
                    break;
                }
            }
        }
    }
    EXPECT_GT(joinSteps, 0) << "seed " << seed;
}

TEST(Solver, MovesAlongFollowsRandomWalks) {
    for (const unsigned seed : walkSeeds()) {
        std::printf("random walks seed %u\n", seed);
        expectWalksFollowed(seed);
    }
}

// A real position reads in a graph's classes only when every group has the shape and the kind
// of a class the graph met.
TEST(Solver, RealPositionNeedsTheGraphsClasses) {
    const Puzzle p = drawn({"AA.B", "AA.."}, {"..AA", "..AA"});
    const SpaceGraph g = solvePuzzle(p, engine(false, true)).graph;
    struct Case {
        const char* name;
        std::vector<std::string> board;
        bool reads;
    };
    const std::vector<Case> cases = {
        {"the start itself", {"AA.B", "AA.."}, true},
        {"pieces moved", {".AA.", ".AAB"}, true},
        {"a tacklo single where the graph has a plain one", {"AA.b", "AA.."}, false},
        {"a domino the graph never met", {"AA.B", "AA.B"}, false},
        {"the target piece in another shape", {"AAAB", "...."}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> out;
        EXPECT_EQ(placementsOf(g, RuleBoard(drawn(c.board, {"..AA", "..AA"})), out), c.reads) << c.name;
        if (c.reads) {
            EXPECT_EQ(out.size(), 2u) << c.name;
        }
    }
    std::vector<std::pair<int, int>> start;
    ASSERT_TRUE(placementsOf(g, RuleBoard(p), start));
    EXPECT_EQ(start, placementsOf(g, 0));
}

// On a board four wide, a bar of four with a cell under its left end (A) and a bar of three with
// two cells under and left of it (B, or c and d once c comes down onto d and they join) both
// cover cells 0 to 4 counted from their first cells, so those offsets alone name no shape. Every
// state's real moves must be recovered (which reads each real board on the way in the graph's
// classes), and the solution found.
TEST(Solver, ShapesWithTheSameCellOffsetsReadApart) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
    };
    const std::vector<Case> cases = {
        {"pieces", {"AAAA", "A...", ".BBB", "BB..", "E..."}},
        {"joined", {"AAAA", "Accc", "....", "dd..", "E..."}},
    };
    for (const Case& c : cases) {
        const Puzzle p = drawn(c.board, {"....", "....", "....", "....", "...E"});
        for (bool joinFree : {true, false}) {
            const std::string where = std::string(c.name) + (joinFree ? " join-free" : " general");
            SolveOptions o = engine(joinFree, true);
            o.keepGraph = true;
            const SpaceGraph g = solvePuzzle(p, o).graph;
            for (uint32_t s = 0; s < g.stateCount; ++s) {
                std::vector<uint32_t> path{s};
                while (path.back() != 0) path.push_back(g.parent[path.back()]);
                std::reverse(path.begin(), path.end());
                Solution moves;
                ASSERT_TRUE(movesAlong(p, g, path, moves)) << where << " state " << s;
            }
            const SolveResult r = solvePuzzle(p, engine(joinFree));
            ASSERT_EQ(r.status, SolveStatus::Solved) << where << " " << r.error;
            EXPECT_EQ(r.length, plainLength(p, 100000)) << where;
            EXPECT_TRUE(replaysToSolved(p, r.moves)) << where;
        }
    }
}

}  // namespace
}  // namespace tacklo
