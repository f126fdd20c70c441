// What the menu screens' benchmarks share: the offscreen screen with the game's own art, the
// activity and the global objects the screens use, a plain screen at the bottom of the stack,
// and the report of a run's times.
#pragma once

#include "platform/app/Headless.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Audio;
class Megaphone;
class State;
class SystemANDROID;
class VantleText;

namespace screenbench {

class ScreenWorld {
public:
    // A screen of `width` x `height` whose writable files live in a new temporary directory
    // named from `scratchName`; `prepare` sets the progress state up before the bottom screen
    // is shown.
    ScreenWorld(int width, int height, const std::string& scratchName, const std::function<void(State&)>& prepare);
    ~ScreenWorld();
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    // False when the game's text or art was not found.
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

// Whether the run may go on; when the game's art was not found it is marked skipped.
[[nodiscard]] bool readyOrSkip(benchmark::State& state, const ScreenWorld& world);
[[nodiscard]] double millisSince(std::chrono::steady_clock::time_point start);
// The times of `frames` steps of the screen; `beforeStep`, when given, is called with the
// frame's number before each step (to move a finger, say).
[[nodiscard]] std::vector<double> timedSteps(Headless& headless, int frames,
                                             const std::function<void(int)>& beforeStep = {});
// The median, 95th percentile and largest of `times` as "median_ms", "p95_ms" and "max_ms".
void report(benchmark::State& state, std::vector<double> times);

}  // namespace screenbench
