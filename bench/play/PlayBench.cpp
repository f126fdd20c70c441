// The real play screen under load, offscreen at 720 x 1280: the catalogue puzzle with the most
// pieces, every sprite of the level drawn, a piece held in mid-drag. Reports the median and
// 95th-percentile time of a whole frame (update and draw), the allocations made per frame by
// the whole frame and by the play loop alone (playLevel and renderLevel), and the time to set
// the level up. Run it pinned to two cores: taskset -c 0,1 build/bench/play_bench
#include "AllocationCounter.h"

#include "app/Audio.h"
#include "app/SystemANDROID.h"
#include "engine/TackloEngine.h"
#include "play/PlayScene.h"
#include "platform/activity/JavaCall.h"
#include "platform/activity/JavaRegistry.h"
#include "platform/app/Director.h"
#include "platform/app/GLView.h"
#include "platform/app/Headless.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Scene.h"
#include "progress/State.h"
#include "ui/Megaphone.h"
#include "ui/TLayer.h"
#include "ui/VantleText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <tuple>
#include <vector>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, int percent) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * static_cast<std::size_t>(percent) / 100)];
}

// The global objects the play screen uses, made as start-up makes them.
struct Globals {
    Globals() {
        const std::string dir = (std::filesystem::temp_directory_path() / "tacklo-play-bench").string();
        std::filesystem::create_directories(dir);
        FileUtils::instance().setWritablePathOverride(dir);
        FileUtils::instance().setSearchPaths({"high", "fonts", "audio", "globals"});
        auto activity = std::make_unique<JavaRegistry>();
        activity->registerInt(JavaCall::kActivityClass, "getBannerHeight", [] { return 0; });
        activity->registerBoolean(JavaCall::kActivityClass, "hasExternalPermission", [] { return false; });
        activity->registerString(JavaCall::kActivityClass, "getInternalFileLocation", [] { return std::string(); });
        activity->registerVoid(JavaCall::kActivityClass, "showBanner", [] {});
        activity->registerVoid(JavaCall::kActivityClass, "hideBanner", [] {});
        JavaCall::setBackend(std::move(activity));
        setButtonScale(1.0f);
        system = std::make_unique<SystemANDROID>();
        g_system = system.get();
        state = std::make_unique<State>();
        g_state = state.get();
        audio = std::make_unique<Audio>();
        g_audio = audio.get();
        text = std::make_unique<VantleText>();
        g_text = text.get();
        (void)g_text->loadTextFile("global_text");
        megaphone = std::make_unique<Megaphone>();
        g_megaphone = megaphone.get();
        for (const char* sheet : {"ui/legacy", "128-pieces", "128-tacklo", "game"}) g_system->initSpriteSheet(sheet);
    }
    ~Globals() {
        Director::instance().reset();
        g_level = nullptr;
        g_playScene = nullptr;
        g_megaphone = nullptr;
        megaphone.reset();
        g_text = nullptr;
        text.reset();
        g_audio = nullptr;
        audio.reset();
        g_state = nullptr;
        state.reset();
        g_system = nullptr;
        system.reset();
        JavaCall::setBackend(nullptr);
        AudioPlayer::shutdown();
    }
    std::unique_ptr<SystemANDROID> system;
    std::unique_ptr<State> state;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<VantleText> text;
    std::unique_ptr<Megaphone> megaphone;
};

struct Slot {
    int difficulty = 0;
    int level = 0;
    int pieces = 0;  // cells covered by pieces
};

// The normal puzzle whose pieces cover the most cells, so the most piece sprites are drawn.
Slot largestBoard() {
    Slot best;
    for (int difficulty = 0; difficulty < 5; ++difficulty) {
        for (int level = 0; level < 100; ++level) {
            int puzzle = 0;
            double rating = 0.0;
            if (!TBengine.Px_SetPuzzle(difficulty + 1, level + 1, 100, 20, 0, puzzle, rating)) continue;
            CNewGameSettings settings;
            settings.puzzleNumber = puzzle;
            if (!TBengine.Px_InitialiseNewGame(EUserSide, &settings)) continue;
            const CGameState& s = TBengine.m_gameState;
            int pieces = 0;
            for (int r = 1; r <= s.m_height; ++r) {
                for (int c = 1; c <= s.m_width; ++c) pieces += s.m_board[r * kGridStride + c] != 0;
            }
            if (pieces > best.pieces) best = {difficulty, level, pieces};
        }
    }
    return best;
}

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
    Director::instance().getOpenGLView()->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::SHOW_ALL);
    headless.clock().setMicros(5'000'000);
    Globals globals;
    const Slot slot = largestBoard();
    Director::instance().runWithScene(Scene::create());
    headless.step();
    g_state->m_curDifficulty = slot.difficulty;
    g_state->setPlayingLevel(slot.level, false);
    PlayScene::startGame(LEVEL_NORMAL);
    headless.step(120);  // the board and the buttons slide in; every label is drawn once
    if (!g_level || g_level->m_uiMode != MODE_IDLE) {
        state.SkipWithError("the level did not start");
        return;
    }

    // Setting the level up again on the same scene, as "next" and "replay" do.
    std::vector<double> setups;
    for (int i = 0; i < 20; ++i) {
        const auto start = Clock::now();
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
        const auto start = Clock::now();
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
    state.counters["median_ms"] = percentile(frames, 50);
    state.counters["p95_ms"] = percentile(frames, 95);
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / static_cast<double>(frames.size());
    state.counters["loop_allocs_per_frame"] = static_cast<double>(loopAllocations) / 600.0;
    state.counters["setup_median_ms"] = percentile(setups, 50);
    state.counters["setup_max_ms"] = percentile(setups, 100);
}

}  // namespace

BENCHMARK(BM_PlayScreenFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
