// The fixed time step: real time accumulates and is spent in whole frames of the animation
// interval. A stall (a dragged window, a slow disk) is capped at a few frames so the game does
// not replay seconds of animation at once.
#pragma once

#include <cstdint>

class FrameLoop {
public:
    explicit FrameLoop(double intervalSeconds = 1.0 / 60.0, int maxFramesPerTick = 4);

    void setInterval(double seconds);
    [[nodiscard]] double interval() const { return m_interval; }
    // Starts counting from `nowMicros` with nothing owed.
    void reset(std::int64_t nowMicros);
    // The number of frames due at `nowMicros` (0 when the next frame is not due yet).
    [[nodiscard]] int framesDue(std::int64_t nowMicros);
    // Microseconds until the next frame is due (for sleeping).
    [[nodiscard]] std::int64_t microsUntilNextFrame(std::int64_t nowMicros) const;

private:
    double m_interval;
    int m_maxFrames;
    std::int64_t m_last = 0;
    double m_owed = 0.0;  // seconds not yet spent in frames
    bool m_started = false;
};
