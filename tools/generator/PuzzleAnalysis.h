// Everything the generator measures about one upright puzzle: the optimum, the reachable space
// and how much of it is lost, the joins that still lead to the target, and a set of stored
// solutions that forms every such join shape (the shortest solution for each).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/solver/Puzzle.h"
#include "tools/solver/PuzzleCodec.h"
#include "tools/solver/Solver.h"

namespace tacklo {

struct AnalysisLimits {
    uint64_t maxStates = 400'000;
    int maxSolutions = 15;
    int maxLength = 91;
};

struct PuzzleAnalysis {
    bool ok = false;
    std::string reason;          // why the puzzle was rejected
    int length = 0;              // optimal moves
    uint64_t states = 0;         // reachable positions (identical pieces not told apart)
    double deadShare = 0;        // share of positions from which the target is out of reach
    double trapShare = 0;        // share of joins made on the way that lose the target
    int joinsInOptimal = 0;      // joining moves of the first solution
    int solvableShapes = 0;      // join shapes formed on some path that still reaches the target
    int coveredShapes = 0;       // of those, formed by a stored solution
    std::vector<Solution> solutions;  // upright directions, the first optimal
    double seconds = 0;
};

// Full analysis (exhaustive search with the move graph).
[[nodiscard]] PuzzleAnalysis analysePuzzle(const Puzzle& upright, const AnalysisLimits& limits);

// The join shapes (shape indices the engine could announce) at the end of a solution, and the
// number of its joining moves; false when a move is illegal.
[[nodiscard]] bool formedShapes(const Puzzle& upright, const Solution& moves, std::vector<int>& shapes, int& joins);

// How many join shapes a stored set of solutions forms out of all those that some path still
// reaching the target can form.
struct ShapeCoverage {
    int solvable = 0;
    int covered = 0;
};

// The coverage on a move graph of the whole reachable space (as the solver keeps it); false when
// a solution does not replay.
[[nodiscard]] bool joinShapeCoverage(const Puzzle& upright, const SpaceGraph& graph,
                                     const std::vector<Solution>& solutions, ShapeCoverage& out);

// True when the target piece can reach its target with every other piece left where it is.
[[nodiscard]] bool solvableByTargetAlone(const Puzzle& upright);

// True when two different tacklo pieces already touch at the start.
[[nodiscard]] bool tackloTouching(const Puzzle& upright);

}  // namespace tacklo
