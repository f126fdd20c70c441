// xorshift64* generator: fast, good enough for noise and note choices, and fully repeatable.
#include "Random.h"

Random::Random(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull)
{
    // A zero state would stay zero forever.
    if (m_state == 0)
        m_state = 0x2545F4914F6CDD1Dull;
}

uint32_t Random::next()
{
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return static_cast<uint32_t>((m_state * 0x2545F4914F6CDD1Dull) >> 32);
}

double Random::uniform()
{
    return next() / 4294967296.0;
}

double Random::range(double lo, double hi)
{
    return lo + (hi - lo) * uniform();
}

uint32_t Random::below(uint32_t n)
{
    return n == 0 ? 0 : static_cast<uint32_t>(uniform() * n);
}

bool Random::chance(double p)
{
    return uniform() < p;
}

double Random::noise()
{
    return 2.0 * uniform() - 1.0;
}
