// Timed scene transitions.
#include "platform/scene/TransitionScene.h"

#include "platform/app/Director.h"
#include "platform/app/Renderer.h"

namespace {
// Runs a transition as a scene holding two others: start() sets the outgoing scene and the first
// position, update() turns elapsed time into progress from 0 to 1, and the subclass's place()
// moves the incoming scene accordingly. Both scenes are held until releaseScenes().
constexpr double kTimeSlack = 1e-6;
}  // namespace

TransitionScene::TransitionScene(float duration, Scene* in) : m_in(in), m_duration(duration < 0.0f ? 0.0f : duration) {}

TransitionScene::~TransitionScene() = default;

void TransitionScene::start(Scene* outgoing) {
    m_out = outgoing;
    m_elapsed = 0.0;
    // A zero duration finishes here, so update() never divides by it.
    m_finished = m_duration <= 0.0f;
    place(m_finished ? 1.0f : 0.0f);
}

void TransitionScene::releaseScenes() {
    m_in.reset();
    m_out.reset();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // The incoming scene may already be running; it must not be entered twice.
    if (m_in && !m_in->isRunning()) {
        m_in->onEnter();
    }
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (m_finished) {
        return;
    }
    m_elapsed += dt;
    // The slack absorbs rounding in the summed steps, so a sum of 0.9999995 ends a 1-second
    // transition without another frame.
    if (m_elapsed + kTimeSlack >= m_duration) {
        m_finished = true;
        place(1.0f);
        return;
    }
    place(static_cast<float>(m_elapsed / m_duration));
}

// The incoming scene is drawn last and so covers the outgoing one.
void TransitionScene::renderScenes(Renderer& renderer) {
    if (m_out) {
        renderer.renderScene(m_out.get());
    }
    if (m_in) {
        renderer.renderScene(m_in.get());
    }
}

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
    if (!scene) {
        return nullptr;
    }
    return createNode<TransitionSlideInR>(duration, scene);
}

void TransitionSlideInR::place(float t) {
    const float width = Director::instance().getVisibleSize().width;
    // With width 800, t = 0.25 gives x = 600; the end is exactly 0.
    getInScene()->setPosition(t >= 1.0f ? 0.0f : width * (1.0f - t), 0.0f);
}

TransitionSlideInL* TransitionSlideInL::create(float duration, Scene* scene) {
    if (!scene) {
        return nullptr;
    }
    return createNode<TransitionSlideInL>(duration, scene);
}

void TransitionSlideInL::place(float t) {
    const float width = Director::instance().getVisibleSize().width;
    // Mirrors the slide from the right: width 800 and t = 0.25 give x = -600.
    getInScene()->setPosition(t >= 1.0f ? 0.0f : -width * (1.0f - t), 0.0f);
}
