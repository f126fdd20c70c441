// What the play screen's benchmarks share: the global objects start-up makes, the catalogue's
// largest puzzle opened on the offscreen backend, and the timing of frames.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

class Audio;
class Headless;
class Megaphone;
class State;
class SystemANDROID;
class VantleText;

namespace playbench {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

using BenchClock = std::chrono::steady_clock;

[[nodiscard]] double millisSince(BenchClock::time_point start);
[[nodiscard]] double percentile(std::vector<double> values, int percent);
// The median and 95th percentile of `times` as the counters "<prefix>median_ms" and
// "<prefix>p95_ms".
void reportTimes(benchmark::State& state, const std::string& prefix, const std::vector<double>& times);

// The global objects the play screen uses, made as start-up makes them, with the writable files
// in the temporary directory `scratchName`.
struct Globals {
    explicit Globals(const std::string& scratchName);
    ~Globals();
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;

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
[[nodiscard]] Slot largestBoard();

// The offscreen frame of kWidth x kHeight as the design size, its clock at five seconds.
void prepareScreen(Headless& headless);

// Opens the play screen on `slot` and steps until the board and the buttons have slid in and
// every label is drawn once; false when the level did not start.
[[nodiscard]] bool openPuzzle(Headless& headless, const Slot& slot);

}  // namespace playbench
