// The platform clock: everything above the platform reads time through it, never the wall clock,
// so a test can set it. The window backend uses a steady clock; the offscreen backend a manual
// one that advances by one frame interval per step.
#pragma once

#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual std::int64_t nowMicros() const = 0;
    [[nodiscard]] std::int64_t nowMillis() const { return nowMicros() / 1000; }
};

// Monotonic real time since the clock was made.
class SteadyClock : public Clock {
public:
    SteadyClock();
    [[nodiscard]] std::int64_t nowMicros() const override;

private:
    std::int64_t m_origin;
};

class ManualClock : public Clock {
public:
    [[nodiscard]] std::int64_t nowMicros() const override { return m_now; }
    void setMicros(std::int64_t micros) { m_now = micros; }
    void advanceMicros(std::int64_t micros) { m_now += micros; }
    void advanceSeconds(double seconds) { m_now += static_cast<std::int64_t>(seconds * 1e6 + 0.5); }

private:
    std::int64_t m_now = 0;
};
