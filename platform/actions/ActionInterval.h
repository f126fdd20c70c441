// An action that runs for a fixed time: it accumulates the frame time and applies its progress
// elapsed / duration. It finishes on the frame whose time reaches the duration (15 frames for a
// quarter second at 60 frames per second), and the last update is always at progress exactly 1,
// so the node ends exactly on the target value.
#pragma once

#include "platform/actions/Action.h"

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] double getElapsed() const { return m_elapsed; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

private:
    double m_elapsed = 0.0;
    bool m_finished = false;
};
