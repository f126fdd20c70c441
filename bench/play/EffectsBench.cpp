// The play screen with every effect running, offscreen at 720 x 1280: the catalogue puzzle with
// the most pieces, the butterfly in flight, both sparkle pools full (refilled as sparkles end,
// so each frame draws 64) and three reward floaters rising. Reports the median and
// 95th-percentile time of a whole frame (update and draw) and the allocations per frame, which
// come from the sparkle sprites made to refill the pools, and the time of the play loop alone
// (playLevel and renderLevel, without drawing). Run it pinned to two cores:
// taskset -c 0,1 build/bench/effects_bench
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
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    std::abort();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kFloaters = 3;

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
        const std::string dir = (std::filesystem::temp_directory_path() / "tacklo-effects-bench").string();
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
    int pieces = 0;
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

// Keeps every effect of the load alive: sparkles that ended are started again on the pieces
// and around the gem spot, floaters that faded rise again, and the butterfly never lands.
void keepEffectsFull(Level& level) {
    const int shapes = std::max(1, static_cast<int>(TBengine.m_gameState.m_shapeCount));
    const float S = level.m_cellSize;
    for (int i = 0; i < kSparklesPerPool; ++i) {
        Sparkle& piece = level.m_sparkles[i];
        if (!piece.m_active) piece.startSparkle(1 + i % shapes, 0.3f * S, -0.3f * S, level.m_boardNode);
        Sparkle& gem = level.m_gemSparkles[i];
        if (!gem.m_active) gem.startSparkle(0, 0.4f * S, 0.4f * S, level.m_boardNode);
    }
    for (int i = 0; i < kFloaters; ++i) {
        if (!level.m_floaters[i].m_active) {
            level.m_floaters[i].init(200.0f + 150.0f * static_cast<float>(i), 500.0f, 175 + i, level.m_boardNode);
        }
    }
    level.m_butter.landAfter = g_system->getMillis() + 1'000'000;
}

void BM_PlayScreenEffectsFrame(benchmark::State& state) {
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
    headless.step(120);
    if (!g_level || g_level->m_uiMode != MODE_IDLE) {
        state.SkipWithError("the level did not start");
        return;
    }
    Level& level = *g_level;
    level.resetButter(static_cast<TButterfly>(5));
    keepEffectsFull(level);
    headless.step(60);
    if (level.m_butter.state != 1) {
        state.SkipWithError("the butterfly is not flying");
        return;
    }

    std::vector<double> frames;
    long allocations = 0;
    int sparkles = 0;
    for (auto _ : state) {
        keepEffectsFull(level);
        const long before = g_allocations.load();
        const auto start = Clock::now();
        headless.step();
        frames.push_back(millisSince(start));
        allocations += g_allocations.load() - before;
        sparkles += static_cast<int>(std::count_if(std::begin(level.m_sparkles), std::end(level.m_sparkles),
                                                   [](const Sparkle& s) { return s.m_active; }));
    }

    // The play loop alone (effects stepped and placed, no drawing), to tell the level's share
    // of the frame from the engine layer's.
    g_playScene->unscheduleUpdate();
    std::vector<double> loops;
    for (int i = 0; i < 600; ++i) {
        keepEffectsFull(level);
        const auto start = Clock::now();
        (void)level.playLevel();
        level.renderLevel();
        loops.push_back(millisSince(start));
    }

    state.counters["covered_cells"] = slot.pieces;
    state.counters["loop_median_ms"] = percentile(loops, 50);
    state.counters["loop_p95_ms"] = percentile(loops, 95);
    state.counters["median_ms"] = percentile(frames, 50);
    state.counters["p95_ms"] = percentile(frames, 95);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames.size());
    state.counters["piece_sparkles_after_frame"] = static_cast<double>(sparkles) / static_cast<double>(frames.size());
}

}  // namespace

BENCHMARK(BM_PlayScreenEffectsFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
