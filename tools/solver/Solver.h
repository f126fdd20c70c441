// Exact breadth-first search of a puzzle in the game's metric (one move = one group shifted by
// one cell), with tacklo joins as the move rules play them. Positions are kept canonical:
// groups of the same shape and the same tacklo state are interchangeable, so each position is
// stored once however its identical pieces are permuted. Real moves with real keys are
// recovered afterwards by replaying the canonical path on a RuleBoard.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/solver/BlockCache.h"
#include "tools/solver/Puzzle.h"
#include "tools/solver/PuzzleCodec.h"

namespace tacklo {

// TooDeep: no solution within SolveOptions::maxDepth moves (there may be a longer one).
enum class SolveStatus { Solved, Unsolvable, TooLarge, Unsupported, TooDeep };

struct SolveOptions {
    uint64_t maxStates = 200'000'000;
    bool exhaust = false;    // search the whole reachable space instead of stopping at a goal
    bool keepGraph = false;  // record every move (needs exhaust) for later analysis
    bool joinFreeSearch = true;  // allow the bit-parallel search when no join can happen
    // Stop, when no solution has this many moves or fewer, before storing any position further
    // away. Everything found up to that depth is found as it would be without the limit.
    int maxDepth = kNoDepthLimit;
    static constexpr int kNoDepthLimit = 0xffff;
};

// One kind of group: its cells relative to its first cell in row order, and its behaviour.
struct GroupClass {
    std::vector<int> rows;  // row offsets, with the matching column offsets below
    std::vector<int> cols;
    int kind = 0;           // kPlain, kTacklo, or kTargetBase + piece number
    static constexpr int kPlain = 0;
    static constexpr int kTacklo = 1;
    static constexpr int kTargetBase = 2;
};

// The reachable space: states in breadth-first order (state 0 is the start), and when asked for
// every move between them.
struct SpaceGraph {
    static constexpr uint16_t kNoJoin = 0xffff;
    uint32_t stateCount = 0;
    SearchVector<uint32_t> parent;     // breadth-first tree, parent[0] = 0
    SearchVector<uint16_t> depth;
    SearchVector<uint8_t> goal;
    SearchVector<uint32_t> edgeBegin;  // moves of state s: edgeBegin[s] .. edgeBegin[s + 1]
    SearchVector<uint32_t> edgeTo;
    SearchVector<uint16_t> edgeJoin;   // class of the group a joining move forms, else kNoJoin
    std::vector<GroupClass> classes;  // every class that occurs in some state
    // Canonical keys, wordsPerKey words per state, and how to read one back as the sorted list of
    // (first cell, class) of its groups.
    SearchVector<uint64_t> keys;
    int wordsPerKey = 0;
    std::function<std::vector<std::pair<int, int>>(const uint64_t*)> placements;
    int width = 0;
    int height = 0;
};

struct SolveResult {
    SolveStatus status = SolveStatus::Unsupported;
    int length = -1;        // optimal number of moves when solved
    Solution moves;         // one optimal solution, real keys
    uint64_t states = 0;    // states stored
    double seconds = 0.0;
    uint64_t tableBytes = 0;  // the position table's memory when the search ended
    std::string error;
    SpaceGraph graph;       // filled when keepGraph (or exhaust) was asked for
};

[[nodiscard]] SolveResult solvePuzzle(const Puzzle& puzzle, const SolveOptions& options = {});

// The real moves that walk the given chain of states (consecutive states one move apart,
// starting at state 0). False when some step has no matching move.
[[nodiscard]] bool movesAlong(const Puzzle& puzzle, const SpaceGraph& graph, const std::vector<uint32_t>& path,
                              Solution& out);

// The groups of state s as sorted (first cell, class) pairs.
[[nodiscard]] std::vector<std::pair<int, int>> placementsOf(const SpaceGraph& graph, uint32_t s);
// The same for a real position; false when it holds a group of a class the graph never met.
class RuleBoard;
[[nodiscard]] bool placementsOf(const SpaceGraph& graph, const RuleBoard& board, std::vector<std::pair<int, int>>& out);

}  // namespace tacklo
