// The scene stack and the frame.
#include "platform/app/Director.h"

#include "platform/app/GLView.h"
#include "platform/app/Renderer.h"
#include "platform/app/StatsOverlay.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/scene/FontCache.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "platform/scene/TransitionScene.h"

#include <algorithm>

namespace {
// Keeps a stack of scenes and drives each frame. The stack calls change m_stack at once but only
// note the scene to show in m_next; runFrame() makes the switch after actions and updates, then
// draws and drains the autorelease pool. A running transition stands in m_running until
// completeTransition() puts its incoming scene there. Ending works the same way: end() sets a
// request that runFrame() carries out through finishEnd(). This size stands in for the design
// resolution while there is no view.
constexpr Size kDefaultDesignSize{720, 1280};
}  // namespace

Director& Director::instance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* s_director = new Director();
    return *s_director;
}

// The clock pointer starts at the director's own steady clock, so getClock() has an answer before
// a backend installs one.
Director::Director() : m_clock(&m_steadyClock) {}

// --- scene stack ------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        return;
    }
    // With scenes already on the stack this replaces the top one instead of adding a second root.
    if (!m_stack.empty()) {
        replaceScene(scene);
        return;
    }
    m_ended = false;
    m_endRequested = false;
    m_stack.emplace_back(scene);
    m_next = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        return;
    }
    m_ended = false;
    m_stack.emplace_back(scene);
    m_next = scene;
}

void Director::popScene() {
    if (m_stack.empty()) {
        return;
    }
    // The local reference keeps the scene alive after pop_back() drops the stack's own. The entry
    // must be gone before removedFromStack() runs, since that checks whether the scene is still in
    // the stack.
    RefPtr<Scene> popped = m_stack.back();
    m_stack.pop_back();
    removedFromStack(popped.get());
    if (m_stack.empty()) {
        end();
        return;
    }
    m_next = m_stack.back();
}

void Director::popSceneWithTransition(const std::function<TransitionScene*(float, Scene*)>& makeTransition,
                                      float duration) {
    // With fewer than two scenes there is nothing below to move to, so this is a plain pop, which
    // ends the run if it takes the last one.
    if (m_stack.size() < 2) {
        popScene();
        return;
    }
    RefPtr<Scene> popped = m_stack.back();
    m_stack.pop_back();
    removedFromStack(popped.get());
    Scene* below = m_stack.back().get();
    TransitionScene* transition = makeTransition ? makeTransition(duration, below) : nullptr;
    if (!transition) {
        m_next = below;
        return;
    }
    // The transition stands in the stack for the scene it shows until it completes.
    m_stack.back() = transition;
    m_next = transition;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (m_stack.empty()) {
        runWithScene(scene);
        return;
    }
    RefPtr<Scene> replaced = m_stack.back();
    m_stack.back() = scene;
    removedFromStack(replaced.get());
    m_next = scene;
}

void Director::popToRootScene() {
    while (m_stack.size() > 1) {
        RefPtr<Scene> popped = m_stack.back();
        m_stack.pop_back();
        removedFromStack(popped.get());
    }
    if (!m_stack.empty()) {
        m_next = m_stack.back();
    }
}

void Director::end() {
    m_endRequested = true;
}

Scene* Director::getSceneAt(std::size_t index) const {
    return index < m_stack.size() ? m_stack[index].get() : nullptr;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(m_running.get()) != nullptr;
}

// A scene also counts as present when a transition on the stack is bringing it in. It has no entry
// of its own then, and would otherwise be cleaned up just before it is shown.
bool Director::inStack(const Scene* scene) const {
    return std::any_of(m_stack.begin(), m_stack.end(), [scene](const RefPtr<Scene>& s) {
        if (s.get() == scene) {
            return true;
        }
        auto* t = dynamic_cast<TransitionScene*>(s.get());
        return t && t->getInScene() == scene;
    });
}

void Director::removedFromStack(Scene* scene) {
    // A scene that is showing is cleaned up when it stops showing; one that is not (covered
    // earlier, or pushed and popped within one frame) is cleaned up now.
    if (scene != m_running.get() && !inStack(scene)) {
        if (scene->isRunning()) {
            scene->onExit();
        }
        scene->cleanup();
    }
    // A scene that has left the stack must not become the running one, so a pending switch to it
    // is dropped; callers set m_next again afterwards.
    if (m_next == scene) {
        m_next.reset();
    }
}

void Director::switchToNextScene() {
    // A switch asked for during a transition finishes that transition at once, so the scene being
    // left below is a real scene, not the transition.
    if (isInTransition()) {
        completeTransition();
    }
    RefPtr<Scene> next = m_next;
    // Cleared before the callbacks run, so a switch that one of them asks for stays in m_next for
    // the next frame.
    m_next.reset();
    RefPtr<Scene> old = m_running;
    if (!next || next == old) {
        return;
    }
    auto* transition = dynamic_cast<TransitionScene*>(next.get());
    if (old) {
        old->onExitTransitionDidStart();
        // Under a transition the old scene stays entered, since it is still being drawn; its
        // onExit() and cleanup() wait for completeTransition().
        if (!transition) {
            old->onExit();
            if (!inStack(old.get())) {
                old->cleanup();
            }
        }
    }
    m_running = next;
    if (transition) {
        // Input stays blocked until completeTransition() lifts it.
        m_dispatcher.setInputBlocked(true);
        transition->start(old.get());
        transition->onEnter();
    } else {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::completeTransition() {
    RefPtr<TransitionScene> transition(dynamic_cast<TransitionScene*>(m_running.get()));
    if (!transition) {
        return;
    }
    RefPtr<Scene> in = transition->getInScene();
    RefPtr<Scene> out = transition->getOutScene();
    // The incoming scene takes over the transition's stack entry. A transition popped in the
    // meantime has no entry, and then nothing is put back.
    for (auto& s : m_stack) {
        if (s == transition.get()) {
            s = in;
        }
    }
    if (out && out != in) {
        if (out->isRunning()) {
            out->onExit();
        }
        // An outgoing scene that was only covered by a push is still on the stack, so it is
        // stopped but keeps its actions and timers.
        if (!inStack(out.get())) {
            out->cleanup();
        }
    }
    m_running = in;
    in->setPosition(0, 0);
    in->onEnterTransitionDidFinish();
    transition->onExit();
    transition->cleanup();
    // Comes last because the transition's own exit and cleanup may still need its scenes; the
    // local references keep both alive until this method returns.
    transition->releaseScenes();
    m_dispatcher.setInputBlocked(false);
}

void Director::finishEnd() {
    m_endRequested = false;
    m_ended = true;
    m_next.reset();
    if (isInTransition()) {
        completeTransition();
    }
    std::vector<RefPtr<Scene>> stack;
    // The stack and m_running are emptied before the final callbacks, so code in those callbacks
    // finds no scenes left.
    stack.swap(m_stack);
    if (m_running) {
        RefPtr<Scene> running = m_running;
        m_running.reset();
        if (running->isRunning()) {
            running->onExit();
        }
        running->cleanup();
    }
    for (auto& s : stack) {
        if (s->isRunning()) {
            s->onExit();
        }
        s->cleanup();
    }
}

// --- frame ------------------------------------------------------------------------------------

void Director::runFrame(float dt, bool render) {
    // The frame's cost is measured in real time even when a backend has installed a manual clock.
    const std::int64_t start = m_steadyClock.nowMicros();
    const std::int64_t now = m_clock->nowMicros();
    // Skips the first frame, marked by -1, and a clock that stood still or went back, which would
    // give a division by zero or a negative rate.
    if (m_lastFrameClock >= 0 && now > m_lastFrameClock) {
        const double rate = 1e6 / static_cast<double>(now - m_lastFrameClock);
        // Each new frame weighs a tenth: at 60 fps, a frame of 20000 microseconds (50 fps) moves
        // the figure to 59. The first sample is taken whole.
        m_frameRate = m_frameRate > 0.0 ? m_frameRate * 0.9 + rate * 0.1 : rate;
    }
    m_lastFrameClock = now;
    if (!m_paused) {
        m_actions.update(dt);
        m_scheduler.update(dt);
    }
    if (auto* t = dynamic_cast<TransitionScene*>(m_running.get()); t && t->isFinished()) {
        completeTransition();
    }
    if (m_next) {
        switchToNextScene();
    }
    // Follows the switch, so ending wins over a scene asked for in the same frame, and comes
    // before drawing, so an ended run draws nothing.
    if (m_endRequested) {
        finishEnd();
    }
    if (render && !m_ended) {
        draw();
    }
    // Drained after drawing, so autoreleased objects last through the frame that made them.
    AutoreleasePool::current().drain();
    ++m_frames;
    m_lastFrameSeconds = static_cast<double>(m_steadyClock.nowMicros() - start) * 1e-6;
}

void Director::relayoutPaused() {
    // Together with the count in runFrame() the number goes up by two, from 100 to 102 for
    // example, which leaves the gap.
    ++m_frames;
    // Called here because runFrame() skips the scheduler while paused; unpaused, the updates would
    // run twice.
    m_scheduler.update(0.0f);
    runFrame(0.0f, true);
}

void Director::draw() {
    Renderer* renderer = Renderer::current();
    if (!renderer || !m_view) {
        return;
    }
    int w = static_cast<int>(m_view->getFrameSize().width);
    int h = static_cast<int>(m_view->getFrameSize().height);
    // The view's frame size is only the starting value; a backend's handler may overwrite both
    // numbers with the drawable's size in pixels.
    if (m_outputSize) {
        m_outputSize(w, h);
    }
    renderer->beginFrame(*m_view, w, h);
    if (auto* t = dynamic_cast<TransitionScene*>(m_running.get())) {
        t->renderScenes(*renderer);
    } else if (m_running) {
        renderer->renderScene(m_running.get());
    }
    if (m_displayStats) {
        StatsOverlay::draw(*renderer, *this);
    }
    renderer->endFrame();
    if (m_present) {
        m_present();
    }
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) {
        m_interval = seconds;
    }
}

// --- view and metrics ---------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    m_view = view;
}

Size Director::getWinSize() const {
    return m_view ? m_view->getDesignResolutionSize() : kDefaultDesignSize;
}

Size Director::getVisibleSize() const {
    return m_view ? m_view->getVisibleSize() : kDefaultDesignSize;
}

Vec2 Director::getVisibleOrigin() const {
    return m_view ? m_view->getVisibleOrigin() : Vec2{};
}

void Director::setContentScaleFactor(float scale) {
    if (scale > 0.0f) {
        m_contentScale = scale;
    }
}

Renderer* Director::getRenderer() const {
    return Renderer::current();
}

void Director::setClock(const Clock* clock) {
    // Null goes back to the director's own clock, which keeps the pointer valid for getClock().
    m_clock = clock ? clock : &m_steadyClock;
}

void Director::reset() {
    // Scenes leave first, while the dispatcher, scheduler and view they may use in their exit
    // callbacks are still there.
    m_endRequested = true;
    finishEnd();
    m_actions.removeAllActions();
    m_scheduler.unscheduleAll();
    m_dispatcher.removeAllEventListeners();
    m_dispatcher.setInputBlocked(false);
    // Releases pending objects before the caches are emptied; the second drain below takes
    // whatever that emptying put in the pool.
    AutoreleasePool::current().drain();
    SpriteFrameCache::instance().removeAllSpriteFrames();
    TextureCache::instance().removeAllTextures();
    FontCache::instance().clear();
    AutoreleasePool::current().drain();
    m_view.reset();
    m_present = nullptr;
    m_outputSize = nullptr;
    m_clock = &m_steadyClock;
    m_interval = 1.0 / 60.0;
    m_animating = true;
    m_paused = false;
    m_displayStats = false;
    m_contentScale = 1.0f;
    m_frames = 0;
    m_frameRate = 0.0;
    m_lastFrameClock = -1;
    // finishEnd() set this above; it is cleared so that the next run starts as if nothing had
    // ended.
    m_ended = false;
}
