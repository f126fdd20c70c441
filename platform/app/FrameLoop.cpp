// Fixed-step accounting.
#include "platform/app/FrameLoop.h"

#include <algorithm>
#include <cmath>

FrameLoop::FrameLoop(double intervalSeconds, int maxFramesPerTick)
    : m_interval(intervalSeconds > 0.0 ? intervalSeconds : 1.0 / 60.0), m_maxFrames(std::max(1, maxFramesPerTick)) {}

void FrameLoop::setInterval(double seconds) {
    if (seconds > 0.0) {
        m_interval = seconds;
    }
}

void FrameLoop::reset(std::int64_t nowMicros) {
    m_last = nowMicros;
    m_owed = 0.0;
    m_started = true;
}

int FrameLoop::framesDue(std::int64_t nowMicros) {
    if (!m_started) {
        reset(nowMicros);
        return 1;
    }
    m_owed += static_cast<double>(nowMicros - m_last) * 1e-6;
    m_last = nowMicros;
    if (m_owed < 0.0) {
        m_owed = 0.0;  // the clock went back; start afresh
    }
    // A little slack so that a frame arriving a hair early is not pushed to the next tick.
    const int due = static_cast<int>(std::floor(m_owed / m_interval + 1e-3));
    if (due <= 0) {
        return 0;
    }
    if (due > m_maxFrames) {
        m_owed = 0.0;  // the backlog is dropped, not replayed
        return m_maxFrames;
    }
    m_owed = std::max(0.0, m_owed - due * m_interval);
    return due;
}

std::int64_t FrameLoop::microsUntilNextFrame(std::int64_t nowMicros) const {
    const double owed = m_owed + static_cast<double>(nowMicros - m_last) * 1e-6;
    return std::max<std::int64_t>(0, static_cast<std::int64_t>((m_interval - owed) * 1e6));
}
