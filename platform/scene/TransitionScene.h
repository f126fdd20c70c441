// Scene transitions: a transition is a scene that shows the scene it leads to over the one that
// was running, and when its time is up the director puts the new scene in its place. Input is
// blocked while it runs. The outgoing scene stops when the transition ends and is cleaned up
// then if it has left the scene stack (popped or replaced).
#pragma once

#include "platform/base/RefPtr.h"
#include "platform/scene/Scene.h"

class Renderer;

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;

    [[nodiscard]] Scene* getInScene() const { return m_in.get(); }
    [[nodiscard]] Scene* getOutScene() const { return m_out.get(); }
    [[nodiscard]] float getDuration() const { return m_duration; }
    [[nodiscard]] bool isFinished() const { return m_finished; }

    // Called by the director when the transition becomes the running scene.
    void start(Scene* outgoing);
    // Called by the director when it completes the transition.
    void releaseScenes();

    void onEnter() override;
    void update(float dt) override;
    virtual void renderScenes(Renderer& renderer);

    // Public for createNode(); use the subclasses' create().
    TransitionScene(float duration, Scene* in);

protected:
    // Places the scenes for progress t in 0..1.
    virtual void place(float t) = 0;

private:
    RefPtr<Scene> m_in;
    RefPtr<Scene> m_out;
    float m_duration;
    double m_elapsed = 0.0;
    bool m_finished = false;
};

// The new scene slides in from the right edge over the old one.
class TransitionSlideInR : public TransitionScene {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);

    using TransitionScene::TransitionScene;

private:
    void place(float t) override;
};

// The new scene slides in from the left edge over the old one.
class TransitionSlideInL : public TransitionScene {
public:
    static TransitionSlideInL* create(float duration, Scene* scene);

    using TransitionScene::TransitionScene;

private:
    void place(float t) override;
};
