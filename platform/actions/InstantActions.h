// Actions without duration and the pure wait: a delay, calling a function, removing the node.
#pragma once

#include "platform/actions/ActionInterval.h"

#include <functional>

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

// Calls the function once, on the frame the action is reached.
class CallFunc : public ActionInterval {
public:
    static CallFunc* create(std::function<void()> function);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> function) : ActionInterval(0.0f), m_function(std::move(function)) {}

    std::function<void()> m_function;
    bool m_called = false;
};

// Removes its node from the parent, with clean-up.
class RemoveSelf : public ActionInterval {
public:
    static RemoveSelf* create();
    void update(float t) override;

private:
    RemoveSelf() : ActionInterval(0.0f) {}
};
