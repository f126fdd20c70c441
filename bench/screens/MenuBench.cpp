// Frame times of the menu screens offscreen at 720 x 1280 with the game's own art: building
// the level picker with all 120 icons of a difficulty (the ones near the screen drawn, the
// rest as they come near), scrolling it with a finger for 600 frames, which draws the rows it
// brings in, and the main menu with its demo board playing. Reports the median and 95th
// percentile; run under `taskset -c 0,1` to measure on two cores.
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
#include "screens/HelloWorld.h"
#include "screens/PickerMenu.h"
#include "screens/SplashMenu.h"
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

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kFrames = 600;

// The offscreen screen, the activity and the global objects the screens use, and a progress
// state with every puzzle of Novice open and all twenty bonus puzzles earned.
class MenuWorld {
public:
    MenuWorld() : m_headless(Headless::Options{.width = kWidth, .height = kHeight}) {
        std::string dir = (std::filesystem::temp_directory_path() / "tacklo-menu-bench-XXXXXX").string();
        if (::mkdtemp(dir.data())) m_dir = dir;
        FileUtils::instance().setWritablePathOverride(m_dir + "/data");
        if (const char* assets = std::getenv("TACKLO_ASSET_DIR")) FileUtils::instance().setAssetRoot(assets);
        FileUtils::instance().setSearchPaths({"high", "fonts", "audio", "globals"});
        auto activity = std::make_unique<JavaRegistry>();
        const char* kActivity = JavaCall::kActivityClass;
        activity->registerInt(kActivity, "getBannerHeight", [] { return 0; });
        activity->registerBoolean(kActivity, "hasExternalPermission", [] { return false; });
        activity->registerString(kActivity, "getInternalFileLocation", [] { return std::string(); });
        activity->registerVoid(kActivity, "showBanner", [] {});
        activity->registerVoid(kActivity, "hideBanner", [] {});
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
        g_state->m_allowedLevels[0] = 100;
        g_state->m_bonusLevels[0] = 20;
        g_state->setPlayingLevel(50, false);
        Scene* bottom = Scene::create();
        bottom->addChild(createNode<TLayer>());
        Director::instance().runWithScene(bottom);
        m_headless.step(2);
    }
    ~MenuWorld() {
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

// One timed frame per step while a finger drags the journey up and down and lets it coast.
std::vector<double> timedFrames(Headless& headless, bool drag) {
    std::vector<double> times;
    times.reserve(kFrames);
    const Vec2 x{kWidth / 2.0f, 0.0f};
    for (int i = 0; i < kFrames; ++i) {
        const int phase = i % 150;
        if (drag && phase == 0) headless.touchBegan({x.x, 300.0f});
        if (drag && phase > 0 && phase < 60) {
            const float y = 300.0f + 12.0f * static_cast<float>(phase % 60) * ((i / 150) % 2 == 0 ? 1.0f : -1.0f);
            headless.touchMoved({x.x, std::clamp(y, 20.0f, kHeight - 20.0f)});
        }
        if (drag && phase == 60) headless.touchEnded({x.x, 300.0f});
        const auto start = std::chrono::steady_clock::now();
        headless.step();
        times.push_back(millisSince(start));
    }
    return times;
}

void BM_PickerBuild(benchmark::State& state) {
    MenuWorld world;
    if (!world.ready()) {
        state.SkipWithError("the game's assets were not found (set TACKLO_ASSET_DIR)");
        return;
    }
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
    MenuWorld world;
    if (!world.ready()) {
        state.SkipWithError("the game's assets were not found (set TACKLO_ASSET_DIR)");
        return;
    }
    Director::instance().pushScene(PickerMenu::createScene());
    world.headless().step(3);
    std::vector<double> times;
    for (auto _ : state) times = timedFrames(world.headless(), true);
    report(state, times);
}

void BM_MainMenuDemo(benchmark::State& state) {
    MenuWorld world;
    if (!world.ready()) {
        state.SkipWithError("the game's assets were not found (set TACKLO_ASSET_DIR)");
        return;
    }
    Director::instance().pushScene(HelloWorld::createScene());
    world.headless().step(2);
    g_startMenu->returnReset();
    world.headless().step(20);
    std::vector<double> times;
    for (auto _ : state) times = timedFrames(world.headless(), false);
    report(state, times);
}

}  // namespace

BENCHMARK(BM_PickerBuild)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerScroll)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuDemo)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
