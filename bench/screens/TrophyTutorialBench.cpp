// Times of the trophy and tutorial screens offscreen with the game's own art at a tall phone's
// 1080 x 2400, where text is largest: building the trophy screen (23 trophies, 23 captions
// and the title drawn once each), its rebuild when the device turns, and a frame of the
// tutorial with its first board playing. Reports the median and 95th percentile.
#include "app/Audio.h"
#include "app/SystemANDROID.h"
#include "platform/activity/JavaCall.h"
#include "platform/activity/JavaRegistry.h"
#include "platform/app/Director.h"
#include "platform/app/GLView.h"
#include "platform/app/Headless.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Scene.h"
#include "progress/State.h"
#include "screens/SplashMenu.h"
#include "screens/TrophyMenu.h"
#include "screens/TutorialMenu.h"
#include "ui/Megaphone.h"
#include "ui/TButton.h"
#include "ui/TLayer.h"
#include "ui/VantleText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2400;
constexpr int kFrames = 600;

// The offscreen screen, the activity and the global objects the screens use, with a plain
// screen at the bottom of the stack.
class ScreenWorld {
public:
    ScreenWorld() : m_headless(Headless::Options{.width = kWidth, .height = kHeight}) {
        std::string dir = (std::filesystem::temp_directory_path() / "tacklo-trophy-bench-XXXXXX").string();
        if (::mkdtemp(dir.data())) m_dir = dir;
        FileUtils::instance().setWritablePathOverride(m_dir + "/data");
        if (const char* assets = std::getenv("TACKLO_ASSET_DIR")) FileUtils::instance().setAssetRoot(assets);
        FileUtils::instance().setSearchPaths({"high", "fonts", "audio", "globals"});
        auto activity = std::make_unique<JavaRegistry>();
        const char* kActivity = JavaCall::kActivityClass;
        activity->registerInt(kActivity, "getBannerHeight", [] { return 0; });
        activity->registerBoolean(kActivity, "hasExternalPermission", [] { return false; });
        activity->registerString(kActivity, "getInternalFileLocation", [] { return std::string(); });
        JavaCall::setBackend(std::move(activity));
        Director::instance().getOpenGLView()->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::SHOW_ALL);
        m_system = std::make_unique<SystemANDROID>();
        g_system = m_system.get();
        m_state = std::make_unique<State>();
        g_state = m_state.get();
        m_audio = std::make_unique<Audio>();
        g_audio = m_audio.get();
        m_text = std::make_unique<VantleText>();
        g_text = m_text.get();
        m_ready = g_text->loadTextFile("global_text");
        m_megaphone = std::make_unique<Megaphone>();
        g_megaphone = m_megaphone.get();
        g_system->initSpriteSheet("ui/legacy");
        for (const char* sheet : SplashMenu::kSheets) g_system->initSpriteSheet(sheet);
        if (TButton* probe = TButton::create("menu-button-big", "play", false, 0.0f, false, false)) {
            setButtonScale(0.4f * kWidth / probe->getContentSize().width);
        } else {
            m_ready = false;
        }
        // Half the trophies won, so that both the fading and the faint ones are drawn.
        for (int k = 0; k < ACH_COUNT; k += 2) g_state->m_achievements[k] = 1;
        Scene* bottom = Scene::create();
        bottom->addChild(createNode<TLayer>());
        Director::instance().runWithScene(bottom);
        m_headless.step(2);
    }
    ~ScreenWorld() {
        Director::instance().popToRootScene();
        m_headless.step(2);
        g_megaphone = nullptr;
        g_text = nullptr;
        g_audio = nullptr;
        g_state = nullptr;
        g_system = nullptr;
        m_megaphone.reset();
        m_text.reset();
        m_audio.reset();
        m_state.reset();
        m_system.reset();
        JavaCall::setBackend(nullptr);
        AudioPlayer::shutdown();
        FileUtils::instance().setWritablePathOverride("");
        std::error_code ignored;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
    }
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    [[nodiscard]] bool ready() const { return m_ready; }
    Headless& headless() { return m_headless; }

private:
    Headless m_headless;
    std::string m_dir;
    std::unique_ptr<SystemANDROID> m_system;
    std::unique_ptr<State> m_state;
    std::unique_ptr<Audio> m_audio;
    std::unique_ptr<VantleText> m_text;
    std::unique_ptr<Megaphone> m_megaphone;
    bool m_ready = false;
};

double millisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void report(benchmark::State& state, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p95_ms"] = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    state.counters["max_ms"] = times.back();
}

// The screen made and shown: its build and its first drawn frame, where the labels are
// rasterised.
void BM_TrophyScreenOpen(benchmark::State& state) {
    ScreenWorld world;
    if (!world.ready()) {
        state.SkipWithError("the game's assets were not found (set TACKLO_ASSET_DIR)");
        return;
    }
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
    ScreenWorld world;
    if (!world.ready()) {
        state.SkipWithError("the game's assets were not found (set TACKLO_ASSET_DIR)");
        return;
    }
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
    ScreenWorld world;
    if (!world.ready()) {
        state.SkipWithError("the game's assets were not found (set TACKLO_ASSET_DIR)");
        return;
    }
    Director::instance().pushScene(TutorialMenu::createScene());
    world.headless().step(2);
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        times.reserve(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            world.headless().step();
            times.push_back(millisSince(start));
        }
    }
    report(state, times);
}

}  // namespace

BENCHMARK(BM_TrophyScreenOpen)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrophyScreenTurn)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TutorialFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
