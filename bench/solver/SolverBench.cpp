// Solver throughput: whole reachable spaces of join-free sliding layouts from 10^4 to 10^7
// positions, and of puzzles with tacklo joins up to the catalogue's size. Each run reports
// positions per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tools/solver/PuzzleText.h"
#include "tools/solver/Solver.h"

namespace tacklo {
namespace {

struct Layout {
    const char* name;
    std::vector<std::string> board;
};

// Klotski and wider relatives; the 2 x 2 target piece "A" must reach the bottom centre.
const std::vector<Layout> kJoinFree = {
    {"klotski_4x5", {"BAAC", "BAAC", "DEEF", "DGHF", "I..J"}},
    {"wide_5x5", {"BAACK", "BAACK", "DEEFL", "DGHFL", "I..JM"}},
    {"wide_5x5_open", {"BAACK", "BAACK", "DEEFL", "DGHFL", "I...M"}},
    {"wide_5x5_loose", {"BAACK", "BAACK", "DEEF.", "DGHF.", "I..JM"}},
};

// Puzzles whose tacklo pieces (lower case) join as they meet.
const std::vector<Layout> kWithJoins = {
    {"joins_4x5", {"BAAC", "BAAC", "deeF", "dghF", "i..j"}},
    {"joins_5x5", {"BAACK", "BAACK", "DeeFl", "DghFl", "i..jM"}},
    // Catalogue-sized: 5 x 7 upright with 19 pieces, 12 of them tacklo pieces; about 3.9 million
    // positions.
    {"joins_5x7", {"BAAcd", "BAAcd", "EffgH", "EijgH", "kl.mn", "kl.oo", "pq.rs"}},
};

Puzzle build(const Layout& l) {
    std::vector<std::string> target(l.board.size(), std::string(l.board[0].size(), '.'));
    for (size_t r = target.size() - 2; r < target.size(); ++r) target[r][1] = target[r][2] = 'A';
    Puzzle p;
    std::string error;
    if (!puzzleFromDrawing(l.board, target, p, error)) std::abort();
    return p;
}

void exhaust(benchmark::State& state, const Layout& l) {
    const Puzzle p = build(l);
    SolveOptions o;
    o.exhaust = true;
    uint64_t positions = 0;
    for (auto _ : state) {
        const SolveResult r = solvePuzzle(p, o);
        positions = r.states;
        benchmark::DoNotOptimize(r.length);
    }
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["positions_per_s"] =
        benchmark::Counter(static_cast<double>(positions) * state.iterations(), benchmark::Counter::kIsRate);
}

// Shared machines slow single runs down by a quarter and more when a neighbour is busy: each
// figure is taken five times, and the median is the one to read.
void registerExhaust(const Layout& l) {
    benchmark::RegisterBenchmark((std::string("exhaust/") + l.name).c_str(), exhaust, l)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->DisplayAggregatesOnly(true);
}

void registerAll() {
    for (const Layout& l : kJoinFree) registerExhaust(l);
    for (const Layout& l : kWithJoins) registerExhaust(l);
}

}  // namespace
}  // namespace tacklo

int main(int argc, char** argv) {
    tacklo::registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
