// The base of every action: something that changes a node over time, stepped once per frame by
// the action manager while its node runs. Actions are reference-counted; runAction() retains the
// action (and, through the manager, its node) until it finishes or is stopped. An action object
// runs on one node at a time; build a new one for each node.
#pragma once

#include "platform/base/Ref.h"

class Node;

class Action : public Ref {
public:
    // Called by runAction(); captures the node's starting values.
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is stopped; the target is forgotten.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies the state at progress t (0..1; easings may overshoot either end).
    virtual void update(float t) = 0;
    [[nodiscard]] virtual bool isDone() const = 0;

    [[nodiscard]] Node* getTarget() const { return m_target; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }
    static constexpr int kInvalidTag = -1;

protected:
    Action() = default;

    Node* m_target = nullptr;

private:
    int m_tag = kInvalidTag;
};

// An action with a length in seconds; instant actions have length 0.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return m_duration; }

protected:
    explicit FiniteTimeAction(float duration) : m_duration(duration < 0.0f ? 0.0f : duration) {}

    float m_duration;
};
