// Deterministic pseudo-random numbers for scattered decoration, so that every build draws the
// same picture.
#pragma once

namespace paint {

class Random {
public:
    explicit Random(unsigned seed) : m_state(seed ? seed : 1u) {}
    [[nodiscard]] double next();  // in [0, 1)
    [[nodiscard]] double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    unsigned m_state;
};

}  // namespace paint
