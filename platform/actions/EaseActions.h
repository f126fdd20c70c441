// Easings: wrap a timed action and reshape its progress. EaseIn(rate) is t^rate (rate above 1
// starts slowly, below 1 starts fast and settles slowly); EaseOut(rate) is t^(1/rate);
// EaseBackIn pulls back below 0 before going; EaseBackOut overshoots past 1 and settles. Every
// easing maps 0 to 0 and 1 to exactly 1, so the node ends exactly on the target.
#pragma once

#include "platform/actions/ActionInterval.h"
#include "platform/base/RefPtr.h"

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The easing curve itself, usable on its own (tests compare shapes through it).
    [[nodiscard]] virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(ActionInterval* inner);

private:
    RefPtr<ActionInterval> m_inner;
};

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    [[nodiscard]] float ease(float t) const override;

private:
    EaseIn(ActionInterval* action, float rate) : ActionEase(action), m_rate(rate) {}
    float m_rate;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    [[nodiscard]] float ease(float t) const override;

private:
    EaseOut(ActionInterval* action, float rate) : ActionEase(action), m_rate(rate) {}
    float m_rate;
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    [[nodiscard]] float ease(float t) const override;

private:
    explicit EaseBackIn(ActionInterval* action) : ActionEase(action) {}
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    [[nodiscard]] float ease(float t) const override;

private:
    explicit EaseBackOut(ActionInterval* action) : ActionEase(action) {}
};
