// Times of the trophy and tutorial screens offscreen with the game's own art at a tall phone's
// 1080 x 2400, where text is largest: building the trophy screen (23 trophies, 23 captions
// and the title drawn once each), its rebuild when the device turns, and a frame of the
// tutorial with its first board playing. Reports the median and 95th percentile.
#include "ScreenWorld.h"

#include "platform/app/Director.h"
#include "platform/app/GLView.h"
#include "platform/scene/Scene.h"
#include "progress/State.h"
#include "screens/TrophyMenu.h"
#include "screens/TutorialMenu.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using namespace screenbench;

constexpr int kWidth = 1080;
constexpr int kHeight = 2400;
constexpr int kFrames = 600;

// Half the trophies won, so that both the fading and the faint ones are drawn.
void winHalfTheTrophies(State& state) {
    for (int k = 0; k < ACH_COUNT; k += 2) state.m_achievements[k] = 1;
}

// The screen made and shown: its build and its first drawn frame, where the labels are
// rasterised.
void BM_TrophyScreenOpen(benchmark::State& state) {
    ScreenWorld world(kWidth, kHeight, "tacklo-trophy-bench", winHalfTheTrophies);
    if (!readyOrSkip(state, world)) return;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Director::instance().pushScene(TrophyMenu::createScene());
        world.headless().step();
        times.push_back(millisSince(start));
        Director::instance().popScene();
        world.headless().step(2);
    }
    report(state, times);
}

// The frame on which the device has turned: the grid wiped and built again in the other shape.
void BM_TrophyScreenTurn(benchmark::State& state) {
    ScreenWorld world(kWidth, kHeight, "tacklo-trophy-bench", winHalfTheTrophies);
    if (!readyOrSkip(state, world)) return;
    Director::instance().pushScene(TrophyMenu::createScene());
    world.headless().step(2);
    std::vector<double> times;
    bool turned = false;
    for (auto _ : state) {
        turned = !turned;
        const int w = turned ? kHeight : kWidth;
        const int h = turned ? kWidth : kHeight;
        if (!world.headless().resize(w, h)) {
            state.SkipWithError("the screen could not be turned");
            return;
        }
        Director::instance().getOpenGLView()->setDesignResolutionSize(static_cast<float>(w), static_cast<float>(h),
                                                                      ResolutionPolicy::SHOW_ALL);
        const auto start = std::chrono::steady_clock::now();
        world.headless().step();
        times.push_back(millisSince(start));
    }
    report(state, times);
}

// Frames of the tutorial's first puzzle: the board sliding in and then waiting for a finger.
void BM_TutorialFrame(benchmark::State& state) {
    ScreenWorld world(kWidth, kHeight, "tacklo-trophy-bench", winHalfTheTrophies);
    if (!readyOrSkip(state, world)) return;
    Director::instance().pushScene(TutorialMenu::createScene());
    world.headless().step(2);
    std::vector<double> times;
    for (auto _ : state) times = timedSteps(world.headless(), kFrames);
    report(state, times);
}

}  // namespace

BENCHMARK(BM_TrophyScreenOpen)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrophyScreenTurn)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TutorialFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
