// Position actions.
#include "platform/actions/MoveActions.h"

#include "platform/scene/Node.h"

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* action = new MoveTo(duration, position);
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    if (!m_target) {
        return;
    }
    m_target->setPosition(t == 1.0f ? m_end : m_start + (m_end - m_start) * t);
}

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* action = new MoveBy(duration, delta);
    action->autorelease();
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_done = 0.0f;
}

void MoveBy::update(float t) {
    if (!m_target) {
        return;
    }
    m_target->setPosition(m_target->getPosition() + m_delta * (t - m_done));
    m_done = t;
}
