// The engine's random generator: the minimal-standard Lehmer generator (multiplier 48271,
// modulus 2^31 - 1). Colours, gem, creature and butterfly placement all draw from it, so its
// sequence is part of the game's behaviour and is reproduced bit for bit.
#pragma once

#include <cstdint>

class CFRandom {
public:
    // Seeds from the current universal time (CStdTime). Engine code always passes a seed.
    CFRandom();
    explicit CFRandom(std::uint32_t seed) : m_seed(seed) {}

    void Ra_SetRandomSeed(std::uint32_t seed) { m_seed = seed; }
    // Advances the state and returns the new one, 1..2^31 - 2.
    std::uint32_t Ra_GenNextRandomNumber();
    // 0..n-1 for n > 0, and 0 (without advancing) for n <= 0.
    int Ra_GenRandomNumber(int n);

    [[nodiscard]] std::uint32_t seed() const { return m_seed; }

private:
    std::uint32_t m_seed;
};

static_assert(sizeof(CFRandom) == 4);
