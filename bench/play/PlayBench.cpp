// The real play screen under load, offscreen at 720 x 1280: the catalogue puzzle with the most
// pieces, every sprite of the level drawn, a piece held in mid-drag. Reports the median and
// 95th-percentile time of a whole frame (update and draw), the allocations made per frame by
// the whole frame and by the play loop alone (playLevel and renderLevel), and the time to set
// the level up. Run it pinned to two cores: taskset -c 0,1 build/bench/play_bench
#include "AllocationCounter.h"
#include "PlayScreenHarness.h"

#include "engine/TackloEngine.h"
#include "play/PlayScene.h"
#include "platform/app/Headless.h"

#include <benchmark/benchmark.h>

#include <tuple>
#include <vector>

namespace {

using namespace playbench;

Vec2 cellCentre(int column, int row) {
    return {g_level->m_boardLeft + (static_cast<float>(column) - 0.5f) * g_level->m_cellSize,
            g_level->m_boardTop - (static_cast<float>(row) - 0.5f) * g_level->m_cellSize};
}

// A cell of a piece that can move, and the way it can go (world units per cell).
bool movableCell(int& column, int& row, Vec2& way) {
    const CGameState& s = TBengine.m_gameState;
    for (int i = 1; i <= s.m_shapeCount; ++i) {
        for (const auto& [delta, dx, dy] : {std::tuple{1, 1.0f, 0.0f}, std::tuple{-1, -1.0f, 0.0f},
                                           std::tuple{13, 0.0f, -1.0f}, std::tuple{-13, 0.0f, 1.0f}}) {
            CGameSpecificMove move(s.m_shapes[i].m_key, static_cast<signed char>(delta));
            if (!TBengine.Px_IsMoveLegal(EUserSide, move)) continue;
            for (int r = 1; r <= s.m_height; ++r) {
                for (int c = 1; c <= s.m_width; ++c) {
                    if (s.KeyAt(r * kGridStride + c) != s.m_shapes[i].m_key) continue;
                    column = c;
                    row = r;
                    way = {dx * g_level->m_cellSize, dy * g_level->m_cellSize};
                    return true;
                }
            }
        }
    }
    return false;
}

void BM_PlayScreenFrame(benchmark::State& state) {
    Headless headless({.width = kWidth, .height = kHeight});
    prepareScreen(headless);
    Globals globals("tacklo-play-bench");
    const Slot slot = largestBoard();
    if (!openPuzzle(headless, slot)) {
        state.SkipWithError("the level did not start");
        return;
    }

    // Setting the level up again on the same scene, as "next" and "replay" do.
    std::vector<double> setups;
    for (int i = 0; i < 20; ++i) {
        const auto start = BenchClock::now();
        g_playScene->startNextLevel(LEVEL_NORMAL);
        setups.push_back(millisSince(start));
    }
    headless.step(120);

    int column = 0;
    int row = 0;
    Vec2 way;
    if (!movableCell(column, row, way)) {
        state.SkipWithError("no piece can move");
        return;
    }
    const Vec2 from = cellCentre(column, row);
    headless.touchBegan(from);
    headless.step();
    headless.touchMoved({from.x + 0.3f * way.x, from.y + 0.3f * way.y});
    headless.step(3);
    if (g_level->m_uiMode != MODE_DRAG) {
        state.SkipWithError("the drag did not start");
        return;
    }

    // The finger keeps moving within the cell, so every frame moves the piece.
    // Allocations are counted over the frame itself, not over the injected touch.
    std::vector<double> frames;
    int frame = 0;
    long frameAllocations = 0;
    for (auto _ : state) {
        const float t = 0.1f + 0.4f * static_cast<float>(frame % 20) / 20.0f;
        headless.touchMoved({from.x + t * way.x, from.y + t * way.y});
        const long before = allocationCount();
        const auto start = BenchClock::now();
        headless.step();
        frames.push_back(millisSince(start));
        frameAllocations += allocationCount() - before;
        ++frame;
    }

    // The play loop alone, without the engine layer's update and drawing around it.
    g_playScene->unscheduleUpdate();
    long loopAllocations = 0;
    for (int i = 0; i < 600; ++i) {
        const float t = 0.1f + 0.4f * static_cast<float>(i % 20) / 20.0f;
        headless.touchMoved({from.x + t * way.x, from.y + t * way.y});
        const long before = allocationCount();
        (void)g_level->playLevel();
        g_level->renderLevel();
        loopAllocations += allocationCount() - before;
    }

    state.counters["covered_cells"] = slot.pieces;
    state.counters["sprites"] = static_cast<double>(g_level->m_pieceNode->getChildrenCount());
    reportTimes(state, "", frames);
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / static_cast<double>(frames.size());
    state.counters["loop_allocs_per_frame"] = static_cast<double>(loopAllocations) / 600.0;
    state.counters["setup_median_ms"] = percentile(setups, 50);
    state.counters["setup_max_ms"] = percentile(setups, 100);
}

}  // namespace

BENCHMARK(BM_PlayScreenFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
