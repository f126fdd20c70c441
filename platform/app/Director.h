// The director: the scene stack, the frame (actions, updates, scene switches, drawing, the
// autorelease pool), the view, the content scale and the subsystems every node uses (scheduler,
// action manager, event dispatcher). One process-wide instance; a backend drives it.
//
// Scene lifetimes: the stack retains its scenes. A scene that leaves the stack (popped or
// replaced) is cleaned up (actions, timers and listeners dropped) when it stops being shown, and
// released then; a scene covered by a push stays on the stack as it was, merely stopped.
// Switches take effect at the end of the current frame's updates, so a screen may push and pop
// freely from its callbacks.
#pragma once

#include "platform/actions/ActionManager.h"
#include "platform/app/Clock.h"
#include "platform/app/Scheduler.h"
#include "platform/base/RefPtr.h"
#include "platform/base/Types.h"
#include "platform/events/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GLView;
class Renderer;
class Scene;
class TransitionScene;

class Director {
public:
    [[nodiscard]] static Director& instance();

    // --- scene stack --------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    // Leaves the top scene; with an empty stack the run ends.
    void popScene();
    // Leaves the top scene and shows the one below through a transition made by
    // `makeTransition(duration, sceneBelow)`.
    void popSceneWithTransition(const std::function<TransitionScene*(float, Scene*)>& makeTransition, float duration);
    template <class T>
    void popSceneWithTransition(float duration) {
        popSceneWithTransition([](float d, Scene* s) -> TransitionScene* { return T::create(d, s); }, duration);
    }
    void replaceScene(Scene* scene);
    void popToRootScene();
    // Ends the run: every scene leaves and is cleaned up at the end of the frame.
    void end();

    [[nodiscard]] Scene* getRunningScene() const { return m_running.get(); }
    // The scene that becomes the running one at the end of this frame, if any.
    [[nodiscard]] Scene* getNextScene() const { return m_next.get(); }
    [[nodiscard]] std::size_t getSceneStackSize() const { return m_stack.size(); }
    [[nodiscard]] Scene* getSceneAt(std::size_t index) const;
    [[nodiscard]] bool isInTransition() const;
    [[nodiscard]] bool hasEnded() const { return m_ended; }

    // --- frame loop ---------------------------------------------------------------------------
    // One frame: actions, updates, a pending scene switch, drawing (when there is a renderer
    // and `render` is set) and the autorelease pool.
    void runFrame(float dt, bool render = true);
    // Draws one frame while paused after the view changed size: the screens' updates run once
    // with no time passing, since a screen lays itself out for a new size in its update, but
    // no action moves and the frame counter skips one, so that code counting time across
    // consecutive frames (a puzzle's clock) takes it as a pause, not as time played.
    void relayoutPaused();
    // The fixed frame interval in seconds (1/60 by default); the backends step by it.
    void setAnimationInterval(double seconds);
    [[nodiscard]] double getAnimationInterval() const { return m_interval; }
    // Stopping the animation stops the frame loop (the app is in the background).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    [[nodiscard]] bool isAnimating() const { return m_animating; }
    // Pausing keeps drawing but stops actions and updates.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] std::uint64_t getTotalFrames() const { return m_frames; }
    // Time of the last frame's update and drawing, for the statistics overlay.
    [[nodiscard]] double getLastFrameSeconds() const { return m_lastFrameSeconds; }
    // Frames per second by the platform clock, smoothed over recent frames.
    [[nodiscard]] double getFrameRate() const { return m_frameRate; }

    // --- view and metrics ---------------------------------------------------------------------
    void setOpenGLView(GLView* view);
    [[nodiscard]] GLView* getOpenGLView() const { return m_view.get(); }
    // The design resolution (720 x 1280 without a view).
    [[nodiscard]] Size getWinSize() const;
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Vec2 getVisibleOrigin() const;
    // Pixels of art per design unit: 1 for the "high" art, 0.5 for the "low" art, so that both
    // show at the same size.
    void setContentScaleFactor(float scale);
    [[nodiscard]] float getContentScaleFactor() const { return m_contentScale; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    [[nodiscard]] bool isDisplayStats() const { return m_displayStats; }

    // --- subsystems ---------------------------------------------------------------------------
    [[nodiscard]] Scheduler& getScheduler() { return m_scheduler; }
    [[nodiscard]] ActionManager& getActionManager() { return m_actions; }
    [[nodiscard]] EventDispatcher& getEventDispatcher() { return m_dispatcher; }
    [[nodiscard]] Renderer* getRenderer() const;
    // The platform clock; never null.
    [[nodiscard]] const Clock& getClock() const { return *m_clock; }
    // The backend installs its clock (not owned; it must outlive its use).
    void setClock(const Clock* clock);

    // Backends: the size of the drawable output in pixels, and what shows a drawn frame.
    void setOutputSizeHandler(std::function<void(int&, int&)> handler) { m_outputSize = std::move(handler); }
    void setPresentHandler(std::function<void()> handler) { m_present = std::move(handler); }
    // Tears everything down: scenes, listeners, actions, timers, caches, the view; the pools are
    // drained. The backends call it when they stop, so every test starts clean.
    void reset();

private:
    Director();

    void removedFromStack(Scene* scene);
    [[nodiscard]] bool inStack(const Scene* scene) const;
    void switchToNextScene();
    void completeTransition();
    void finishEnd();
    void draw();

    std::vector<RefPtr<Scene>> m_stack;
    RefPtr<Scene> m_running;
    RefPtr<Scene> m_next;
    bool m_endRequested = false;
    bool m_ended = false;

    Scheduler m_scheduler;
    ActionManager m_actions;
    EventDispatcher m_dispatcher;
    RefPtr<GLView> m_view;
    SteadyClock m_steadyClock;
    const Clock* m_clock = nullptr;
    std::function<void()> m_present;
    std::function<void(int&, int&)> m_outputSize;

    double m_interval = 1.0 / 60.0;
    bool m_animating = true;
    bool m_paused = false;
    bool m_displayStats = false;
    float m_contentScale = 1.0f;
    std::uint64_t m_frames = 0;
    double m_lastFrameSeconds = 0.0;
    double m_frameRate = 0.0;
    std::int64_t m_lastFrameClock = -1;
};
