// Delay, function call and self-removal.
#include "platform/actions/InstantActions.h"

#include "platform/scene/Node.h"

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime(duration);
    action->autorelease();
    return action;
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc(std::move(function));
    action->autorelease();
    return action;
}

void CallFunc::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_called = false;
}

void CallFunc::update(float t) {
    if (m_called || t < 1.0f || !m_function) {
        return;
    }
    m_called = true;
    // Held for the call: the function may stop this very action (and release it).
    retain();
    auto function = m_function;
    function();
    release();
}

RemoveSelf* RemoveSelf::create() {
    auto* action = new RemoveSelf();
    action->autorelease();
    return action;
}

void RemoveSelf::update(float t) {
    if (m_target && t >= 1.0f) {
        m_target->removeFromParentAndCleanup(true);
    }
}
