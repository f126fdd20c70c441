// Moving a node: to an absolute position, or by an offset (offsets of several MoveBy actions on
// one node add up, and they combine with other position changes).
#pragma once

#include "platform/actions/ActionInterval.h"
#include "platform/base/Types.h"

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo(float duration, Vec2 position) : ActionInterval(duration), m_end(position) {}

    Vec2 m_start;
    Vec2 m_end;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), m_delta(delta) {}

    Vec2 m_delta;
    float m_done = 0.0f;  // progress already applied
};
