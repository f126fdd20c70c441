// Frame times of the menu screens offscreen at 720 x 1280 with the game's own art: building
// the level picker with all 120 icons of a difficulty (the ones near the screen drawn, the
// rest as they come near), scrolling it with a finger for 600 frames, which draws the rows it
// brings in, and the main menu with its demo board playing. Reports the median and 95th
// percentile; run under `taskset -c 0,1` to measure on two cores.
#include "ScreenWorld.h"

#include "platform/app/Director.h"
#include "platform/scene/Scene.h"
#include "progress/State.h"
#include "screens/HelloWorld.h"
#include "screens/PickerMenu.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace screenbench;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kFrames = 600;

// Every puzzle of Novice open and all twenty bonus puzzles earned.
void openNovice(State& state) {
    state.m_allowedLevels[0] = 100;
    state.m_bonusLevels[0] = 20;
    state.setPlayingLevel(50, false);
}

// A finger drags the journey up and down and lets it coast, in turns of 150 frames.
void dragJourney(Headless& headless, int frame) {
    const float x = kWidth / 2.0f;
    const int phase = frame % 150;
    if (phase == 0) headless.touchBegan({x, 300.0f});
    if (phase > 0 && phase < 60) {
        const float y = 300.0f + 12.0f * static_cast<float>(phase) * ((frame / 150) % 2 == 0 ? 1.0f : -1.0f);
        headless.touchMoved({x, std::clamp(y, 20.0f, kHeight - 20.0f)});
    }
    if (phase == 60) headless.touchEnded({x, 300.0f});
}

void BM_PickerBuild(benchmark::State& state) {
    ScreenWorld world(kWidth, kHeight, "tacklo-menu-bench", openNovice);
    if (!readyOrSkip(state, world)) return;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PickerMenu* picker = PickerMenu::create();
        times.push_back(millisSince(start));
        benchmark::DoNotOptimize(picker);
        state.counters["icons"] = picker ? static_cast<double>(picker->m_buttons.size()) : 0.0;
        // The autorelease pool frees the unused picker at the end of the frame.
        world.headless().step();
    }
    report(state, times);
}

void BM_PickerScroll(benchmark::State& state) {
    ScreenWorld world(kWidth, kHeight, "tacklo-menu-bench", openNovice);
    if (!readyOrSkip(state, world)) return;
    Director::instance().pushScene(PickerMenu::createScene());
    world.headless().step(3);
    std::vector<double> times;
    Headless& headless = world.headless();
    for (auto _ : state) times = timedSteps(headless, kFrames, [&headless](int frame) { dragJourney(headless, frame); });
    report(state, times);
}

void BM_MainMenuDemo(benchmark::State& state) {
    ScreenWorld world(kWidth, kHeight, "tacklo-menu-bench", openNovice);
    if (!readyOrSkip(state, world)) return;
    Director::instance().pushScene(HelloWorld::createScene());
    world.headless().step(2);
    g_startMenu->returnReset();
    world.headless().step(20);
    std::vector<double> times;
    for (auto _ : state) times = timedSteps(world.headless(), kFrames);
    report(state, times);
}

}  // namespace

BENCHMARK(BM_PickerBuild)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerScroll)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuDemo)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
