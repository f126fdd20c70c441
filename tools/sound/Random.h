// A small seeded random generator, so that every sound the build makes comes out the same.
#pragma once

#include <cstdint>

class Random {
public:
    explicit Random(uint64_t seed);

    [[nodiscard]] uint32_t next();
    // Uniform in [0, 1).
    [[nodiscard]] double uniform();
    // Uniform in [lo, hi).
    [[nodiscard]] double range(double lo, double hi);
    // Uniform integer in [0, n); 0 when n is 0.
    [[nodiscard]] uint32_t below(uint32_t n);
    [[nodiscard]] bool chance(double p);
    // White noise in [-1, 1).
    [[nodiscard]] double noise();

private:
    uint64_t m_state;
};
