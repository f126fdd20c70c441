// Sequences, spawns and repeats, driven through update(t) so that easings can wrap them.
#include "platform/actions/CompositeActions.h"

#include <algorithm>

namespace {

constexpr double kTimeSlack = 1e-6;

std::vector<RefPtr<FiniteTimeAction>> keepNonNull(const std::vector<FiniteTimeAction*>& actions, float& total,
                                                  bool sum) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    total = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (a) {
            kept.emplace_back(a);
            total = sum ? total + a->getDuration() : std::max(total, a->getDuration());
        }
    }
    return kept;
}

}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    float duration = 0.0f;
    auto kept = keepNonNull(actions, duration, true);
    auto* action = new Sequence(std::move(kept), duration);
    action->autorelease();
    return action;
}

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), m_actions(std::move(actions)) {
    double start = 0.0;
    for (const auto& a : m_actions) {
        m_starts.push_back(start);
        start += a->getDuration();
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    if (m_currentStarted && m_current < m_actions.size()) {
        m_actions[m_current]->stop();
    }
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = t >= 1.0f ? getDuration() : static_cast<double>(t) * getDuration();
    while (m_target && m_current < m_actions.size()) {
        FiniteTimeAction* part = m_actions[m_current].get();
        if (!m_currentStarted) {
            part->startWithTarget(m_target);
            m_currentStarted = true;
        }
        const double start = m_starts[m_current];
        const double length = part->getDuration();
        if (t >= 1.0f || now + kTimeSlack >= start + length) {
            // Finished parts are completed at exactly 1 and then left for good.
            part->update(1.0f);
            part->stop();
            m_currentStarted = false;
            ++m_current;
            continue;
        }
        if (now >= start) {
            part->update(static_cast<float>((now - start) / length));
        }
        return;
    }
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    float duration = 0.0f;
    auto kept = keepNonNull(actions, duration, false);
    auto* action = new Spawn(std::move(kept), duration);
    action->autorelease();
    return action;
}

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), m_actions(std::move(actions)), m_finished(m_actions.size(), false) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(m_finished.begin(), m_finished.end(), false);
    for (auto& a : m_actions) {
        a->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_finished[i]) {
            m_actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * getDuration();
    for (std::size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) {
            continue;
        }
        const double length = m_actions[i]->getDuration();
        if (t >= 1.0f || now + kTimeSlack >= length) {
            m_actions[i]->update(1.0f);
            m_actions[i]->stop();
            m_finished[i] = true;
        } else {
            m_actions[i]->update(static_cast<float>(now / length));
        }
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat(action, times);
    repeat->autorelease();
    return repeat;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), m_action(action), m_times(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_done = 0;
    m_innerStarted = false;
}

void Repeat::stop() {
    if (m_innerStarted) {
        m_action->stop();
        m_innerStarted = false;
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double length = m_action->getDuration();
    const double now = static_cast<double>(t) * getDuration();
    while (m_target && m_done < m_times) {
        if (!m_innerStarted) {
            m_action->startWithTarget(m_target);
            m_innerStarted = true;
        }
        const double start = length * m_done;
        if (t >= 1.0f || now + kTimeSlack >= start + length) {
            m_action->update(1.0f);
            m_action->stop();
            m_innerStarted = false;
            ++m_done;
            continue;
        }
        m_action->update(static_cast<float>((now - start) / length));
        return;
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_action->startWithTarget(target);
}

void RepeatForever::stop() {
    m_action->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    m_action->step(dt);
    if (m_target && m_action->isDone()) {
        m_action->stop();
        m_action->startWithTarget(m_target);
    }
}
