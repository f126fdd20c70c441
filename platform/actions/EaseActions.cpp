// Easing curves.
#include "platform/actions/EaseActions.h"

#include <cmath>

namespace {
// The usual "back" overshoot: about 10 % past the end.
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), m_inner(inner) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    m_inner->update(t >= 1.0f ? 1.0f : ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ease = new EaseIn(action, rate);
    ease->autorelease();
    return ease;
}

float EaseIn::ease(float t) const {
    return t <= 0.0f ? 0.0f : std::pow(t, m_rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseOut(action, rate);
    ease->autorelease();
    return ease;
}

float EaseOut::ease(float t) const {
    return t <= 0.0f ? 0.0f : std::pow(t, 1.0f / m_rate);
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* ease = new EaseBackIn(action);
    ease->autorelease();
    return ease;
}

float EaseBackIn::ease(float t) const {
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* ease = new EaseBackOut(action);
    ease->autorelease();
    return ease;
}

float EaseBackOut::ease(float t) const {
    const float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}
