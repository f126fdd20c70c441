// The cost of a player's move (legality, recording and the history collapse, which replays the
// whole history) at short and long histories, and of the slide count a drag start asks for.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <set>

#include "MovesFixture.h"

namespace {

using moves_fixture::TestEngine;

// The largest board the catalogue has, 5 x 7, with the target piece and seven singles.
moves_fixture::TPuzzleText benchPuzzle() {
    return {{"11.2.3.", "11....4", ".5.....", "...6...", "7.....8"},
            {".......", ".......", ".......", ".....11", ".....11"},
            {}};
}

// Records a walk of `length` moves that never passes a position twice, so the collapse keeps
// all of it.
void buildHistory(TestEngine& engine, int length, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::set<std::uint32_t> seen = {0u};
    while (engine.state().m_historyLength < length) {
        CGameSpecificMove* list = nullptr;
        const int count = engine->Px_GenerateMoves(EUserSide, &list);
        CGameSpecificMove move = list[random() % count];
        engine->Px_AddMoveToHistory(EUserSide, move, 0);
        if (!seen.insert(move.m_positionKey).second) {
            engine->Px_RewindMoves(EUserSide, 1);
            engine.state().m_historyLength = engine.state().m_historyPosition;
        }
    }
}

// Each iteration is one player's move: a step away from the walk's end, then the step back,
// which the collapse folds away, so the history stays at its length.
void playerMove(benchmark::State& bench) {
    TestEngine engine({benchPuzzle()});
    engine.load(1);
    buildHistory(engine, static_cast<int>(bench.range(0)), 12345);
    CGameSpecificMove* list = nullptr;
    engine->Px_GenerateMoves(EUserSide, &list);
    const CGameSpecificMove away = list[0];
    const CGameSpecificMove back(away.m_key, static_cast<signed char>(-away.m_delta));
    bool out = true;
    for (auto _ : bench) {
        CGameSpecificMove move = out ? away : back;
        const bool legal = engine->Px_IsMoveLegal(EUserSide, move);
        benchmark::DoNotOptimize(legal);
        engine->Px_AddMoveToHistory(EUserSide, move, 0);
        engine->Px_CollapseMoveHistory(EUserSide);
        out = !out;
    }
    bench.counters["history"] = engine.state().m_historyLength;
}
BENCHMARK(playerMove)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void howManyTimes(benchmark::State& bench) {
    TestEngine engine({benchPuzzle()});
    engine.load(1);
    CGameSpecificMove slide(7, 1);
    int count = 0;
    for (auto _ : bench) {
        count = engine->Px_HowManyTimes(EUserSide, slide);
        benchmark::DoNotOptimize(count);
    }
    bench.counters["cells"] = count;
}
BENCHMARK(howManyTimes)->Unit(benchmark::kMicrosecond);

}  // namespace
