// Time accumulation for actions with a duration.
#include "platform/actions/ActionInterval.h"

namespace {
// Frame times are sums of 1/60 in float; without a little slack a quarter second would need a
// sixteenth frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
    m_finished = false;
}

void ActionInterval::step(float dt) {
    if (m_finished) {
        return;
    }
    m_elapsed += dt;
    if (m_duration <= 0.0f || m_elapsed + kTimeSlack >= m_duration) {
        m_finished = true;
        update(1.0f);
        return;
    }
    update(static_cast<float>(m_elapsed / m_duration));
}

bool ActionInterval::isDone() const {
    return m_finished;
}
