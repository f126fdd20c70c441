// Costs of the engine's per-puzzle and per-move work: classifying a full board, and loading the
// heaviest fixture puzzle with every stored solution replayed.
#include <benchmark/benchmark.h>

#include <memory>

#include "PuzzleFixtures.h"
#include "engine/TackloEngine.h"

namespace {

// An engine with the full 5 x 7 fixture board loaded; the catalogue outlives the engine that
// borrows it.
struct CFullBoard {
    CFixtureCatalogue m_catalogue{{fixtures::fullBoard()}, {}, {}};
    std::unique_ptr<CTackloEngine> m_engine = std::make_unique<CTackloEngine>();
    bool m_loaded = false;

    CFullBoard() {
        m_engine->setCatalogue(m_catalogue.view());
        const CNewGameSettings settings = settingsFor(EPuzzleSetLevels, 1, 0);
        m_loaded = m_engine->Px_InitialiseNewGame(EUserSide, &settings);
    }
};

// A full 5 x 7 board (thirteen groups, three of them tacklo) as it stands while loading, so the
// tacklo colour draws are part of the cost; target 20 us.
void BM_ClassifyFullBoard(benchmark::State& run) {
    CFullBoard board;
    if (!board.m_loaded) {
        run.SkipWithError("fixture did not load");
        return;
    }
    CGameState& state = board.m_engine->m_gameState;
    state.m_initialShapeCount = 0;
    for (auto _ : run) {
        state.ReClassifyShapesOnBoard(0);
        benchmark::DoNotOptimize(state.m_shapes);
    }
    run.counters["records"] = state.m_shapeCount;
}
BENCHMARK(BM_ClassifyFullBoard);

// After loading, colours are inherited instead of drawn: the cost of every played move.
void BM_ClassifyAfterLoad(benchmark::State& run) {
    CFullBoard board;
    if (!board.m_loaded) {
        run.SkipWithError("fixture did not load");
        return;
    }
    CGameState& state = board.m_engine->m_gameState;
    for (auto _ : run) {
        state.ReClassifyShapesOnBoard(0);
        benchmark::DoNotOptimize(state.m_shapes);
    }
}
BENCHMARK(BM_ClassifyAfterLoad);

// Fifteen solutions of 5 to 89 moves on a 14-piece board, turned upright; target 1 ms.
void BM_LoadLargestFixture(benchmark::State& run) {
    auto engine = std::make_unique<CTackloEngine>();
    const CFixtureCatalogue catalogue({fixtures::largest()}, {}, {});
    engine->setCatalogue(catalogue.view());
    const CNewGameSettings settings = settingsFor(EPuzzleSetLevels, 1, 1, 1);
    for (auto _ : run) {
        const bool loaded = engine->Px_InitialiseNewGame(EUserSide, &settings);
        benchmark::DoNotOptimize(loaded);
    }
    run.counters["solutions"] = engine->m_gameState.m_solutionCount;
}
BENCHMARK(BM_LoadLargestFixture)->Unit(benchmark::kMicrosecond);

}  // namespace
