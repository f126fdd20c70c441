// The browser flavour of the window backend: the loop runs from the page's animation callback,
// the density is a phone's, being hidden (or the page going away) is the background, the
// browser's Back is the device's back key, and files the page fetches late are announced.
#include "platform/app/WindowFlavour.h"

#include "platform/app/Director.h"
#include "platform/audio/AudioPlayer.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// EM_ASM passes its arguments to the page's script as $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace {

// A CSS pixel of a phone's browser is about 1/160 inch; SDL's 96 dots per CSS pixel would make a
// phone read as a tablet.
constexpr float kCssPixelsPerInch = 160.0f;
// Frame times kept for the page's report (about ten seconds).
constexpr std::size_t kFrameTimesKept = 600;

std::shared_ptr<void> s_owner;
WindowFlavour::LoopStep s_step;
std::function<void()> s_leave;
std::vector<double> s_frameMillis;
std::size_t s_nextFrameSlot = 0;
bool s_firstFrameShown = false;

void keepFrameTime(double millis) {
    if (s_frameMillis.size() < kFrameTimesKept) {
        s_frameMillis.push_back(millis);
    } else {
        s_frameMillis[s_nextFrameSlot] = millis;
    }
    s_nextFrameSlot = (s_nextFrameSlot + 1) % kFrameTimesKept;
}

void endRun() {
    emscripten_cancel_main_loop();
    s_step = nullptr;
    s_owner.reset();
}

// Only callbacks that ran a frame count: the browser's pace can call one in between.
void tick(void*) {
    const std::uint64_t frames = Director::instance().getTotalFrames();
    const double start = emscripten_get_now();
    const bool goOn = !s_step(false).has_value();
    if (Director::instance().getTotalFrames() != frames) keepFrameTime(emscripten_get_now() - start);
    if (!s_firstFrameShown) {
        s_firstFrameShown = true;
        EM_ASM(console.log("tacklo: first frame at " + performance.now().toFixed(0) + " ms"));
    }
    if (!goOn) endRun();
}

void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

int SDLCALL watchForHiding(void*, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN && s_leave) s_leave();
    return 0;
}

// Back in the page's history is kept one step away: each Back comes back to the game as a back
// key and the step is put in place again. pagehide covers a closed tab or a page left for
// another, where no visibility change may come first.
EM_JS(void, listenToPage, (), {
    history.pushState({tacklo: 1}, "");
    window.addEventListener("popstate", function() {
        history.pushState({tacklo: 1}, "");
        _tackloBrowserBack();
    });
    window.addEventListener("pagehide", function() { _tackloPageHidden(); });
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tackloBrowserBack() {
    pushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    pushKey(SDL_KEYUP, SDLK_AC_BACK);
}

extern "C" EMSCRIPTEN_KEEPALIVE void tackloPageHidden() {
    if (s_leave) s_leave();
}

// The page fetches the levels' music behind the first screens (web/page.js) and calls this once
// its files are in place: a level that began before then gets its music now.
extern "C" EMSCRIPTEN_KEEPALIVE void tackloLaterFilesArrived() {
    AudioPlayer::instance().filesArrived();
}

// The median and the slowest of the kept frame times (the time inside the frame function, not
// the browser's drawing), printed for the page and its tests; the record starts afresh.
extern "C" EMSCRIPTEN_KEEPALIVE void tackloReportFrameTimes() {
    std::vector<double> times = s_frameMillis;
    s_frameMillis.clear();
    s_nextFrameSlot = 0;
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p95 = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    EM_ASM(console.log("tacklo: frame times over " + $0 + " frames: median " + $1.toFixed(2) + " ms, 95th percentile " +
                       $2.toFixed(2) + " ms, slowest " + $3.toFixed(2) + " ms"),
           static_cast<int>(times.size()), median, p95, times.back());
}

namespace WindowFlavour {

int drive(std::shared_ptr<void> owner, LoopStep step) {
    s_owner = std::move(owner);
    s_step = std::move(step);
    listenToPage();
    // 0 frames per second: the browser's animation callback sets the pace. The call returns, and
    // the run goes on after main has returned (the runtime is kept alive).
    emscripten_set_main_loop_arg(tick, nullptr, 0, 0);
    return 0;
}

bool showsInPage() {
    return true;
}

float screenDpi(SDL_Window*) {
    return kCssPixelsPerInch * static_cast<float>(emscripten_get_device_pixel_ratio());
}

bool meansBackground(const SDL_WindowEvent& event) {
    return event.event == SDL_WINDOWEVENT_HIDDEN;
}

bool meansForeground(const SDL_WindowEvent& event) {
    return event.event == SDL_WINDOWEVENT_SHOWN;
}

void onLeaving(std::function<void()> leave) {
    s_leave = std::move(leave);
    SDL_AddEventWatch(watchForHiding, nullptr);
}

}  // namespace WindowFlavour
