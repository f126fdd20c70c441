// The cost of a hint at the history's capacity: the player's whole path and every stored
// solution are replayed to compare positions, and the merge replays the kept history again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "PuzzleFixtures.h"
#include "engine/TackloEngine.h"

namespace {

constexpr TEngOrUi kSide = EUserSide;

// The level puzzle whose stored solutions have the most moves in all: the most positions to
// replay and compare.
int heaviestLevel(CTackloEngine& engine) {
    int best = 1;
    int bestMoves = -1;
    for (int number = 1; number <= 600; ++number) {
        const CNewGameSettings settings = settingsFor(EPuzzleSetLevels, number, 1, 0);
        if (!engine.Px_InitialiseNewGame(kSide, &settings)) {
            continue;
        }
        int moves = 0;
        for (int s = 0; s < engine.m_gameState.m_solutionCount; ++s) {
            moves += engine.m_gameState.m_solutionLength[s];
        }
        if (moves > bestMoves) {
            bestMoves = moves;
            best = number;
        }
    }
    return best;
}

// The stored solutions' position keys, so that a walk can keep away from them.
std::set<std::uint32_t> solutionKeys(const CGameState& state) {
    std::set<std::uint32_t> keys;
    for (int s = 0; s < state.m_solutionCount; ++s) {
        for (int j = 0; j < state.m_solutionLength[s]; ++j) {
            keys.insert(state.m_solutions[s][j].m_positionKey);
        }
    }
    return keys;
}

// A history of `length` moves whose last moves are the first moves of solution 0 and whose
// earlier moves wander off the solutions and come back to the start along the same way: the
// hint's match then lies at the very end, where it keeps, and so replays, the most.
bool buildLateMatch(CTackloEngine& engine, int length, std::uint32_t seed) {
    CGameState& state = engine.m_gameState;
    const std::set<std::uint32_t> avoid = solutionKeys(state);
    const int onSolution = 4;
    const int away = (length - onSolution) / 2;
    std::mt19937 random(seed);
    std::vector<CGameSpecificMove> out;
    while (static_cast<int>(out.size()) < away) {
        CGameSpecificMove* list = nullptr;
        const int count = engine.Px_GenerateMoves(kSide, &list);
        const std::vector<CGameSpecificMove> moves(list, list + count);
        CGameSpecificMove move = moves[random() % count];
        if (move.m_join != 0 || !engine.Px_AddMoveToHistory(kSide, move, 1)) {
            continue;
        }
        if (avoid.count(move.m_positionKey) != 0) {
            engine.Px_RewindMoves(kSide, 1);
            state.m_historyLength = state.m_historyPosition;
            continue;
        }
        out.push_back(move);
    }
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
        CGameSpecificMove back(it->m_key, static_cast<signed char>(-it->m_delta));
        if (!engine.Px_IsMoveLegal(kSide, back) || !engine.Px_AddMoveToHistory(kSide, back, 1)) {
            return false;
        }
    }
    for (int j = 0; j < onSolution + (length - onSolution) % 2; ++j) {
        CGameSpecificMove move = state.m_solutions[0][j];
        if (!engine.Px_IsMoveLegal(kSide, move) || !engine.Px_AddMoveToHistory(kSide, move, 1)) {
            return false;
        }
    }
    return state.m_historyLength == length;
}

// The engine with the heaviest level loaded and a late-matching history of `length` moves.
std::unique_ptr<CTackloEngine> engineWithHistory(benchmark::State& bench, int length, int& number) {
    auto engine = std::make_unique<CTackloEngine>();
    number = heaviestLevel(*engine);
    const CNewGameSettings settings = settingsFor(EPuzzleSetLevels, number, 1, 0);
    if (!engine->Px_InitialiseNewGame(kSide, &settings) || !buildLateMatch(*engine, length, 2026)) {
        bench.SkipWithError("could not build the history");
        return nullptr;
    }
    return engine;
}

// The three steps of a hint on their own, on the 1,999-move history.
void hintSteps(benchmark::State& bench) {
    int number = 0;
    const auto engine = engineWithHistory(bench, 1999, number);
    if (engine == nullptr) {
        return;
    }
    const auto before = std::make_unique<CGameState>(engine->m_gameState);
    engine->Px_ChooseBestSolutionMatch(kSide);
    const TMatch match = engine->Px_FindLastMatchedPointInSolution(kSide);
    for (auto _ : bench) {
        engine->m_gameState = *before;
        switch (bench.range(0)) {
        case 0:
            engine->Px_ChooseBestSolutionMatch(kSide);
            break;
        case 1:
            benchmark::DoNotOptimize(engine->Px_FindLastMatchedPointInSolution(kSide));
            break;
        default:
            engine->Px_MergeInSolutionToHistory(kSide, match);
            break;
        }
    }
    bench.SetLabel(bench.range(0) == 0 ? "choose" : bench.range(0) == 1 ? "find" : "merge");
}
BENCHMARK(hintSteps)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Arg: history length; 4 is the cost of the stored solutions alone, 1,999 leaves room for the
// five moves a hint appends, 2,004 is full.
void hintOnLongHistory(benchmark::State& bench) {
    int number = 0;
    const auto engine = engineWithHistory(bench, static_cast<int>(bench.range(0)), number);
    if (engine == nullptr) {
        return;
    }
    const auto before = std::make_unique<CGameState>(engine->m_gameState);
    int appended = 0;
    int kept = 0;
    for (auto _ : bench) {
        engine->m_gameState = *before;
        appended = engine->Px_MergeWithSolution(kSide);
        kept = engine->m_gameState.m_historyLength - appended;
        benchmark::DoNotOptimize(appended);
    }
    bench.counters["puzzle"] = number;
    bench.counters["solutions"] = before->m_solutionCount;
    bench.counters["kept"] = kept;
    bench.counters["appended"] = appended;
}
BENCHMARK(hintOnLongHistory)->Arg(4)->Arg(1999)->Arg(2004)->Unit(benchmark::kMicrosecond);

}  // namespace
