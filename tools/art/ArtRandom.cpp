// Deterministic pseudo-random numbers for scattered decoration.
#include "ArtRandom.h"

namespace paint {

double Random::next() {
    // Park and Miller's minimal standard generator: small, portable and the same everywhere.
    m_state = static_cast<unsigned>((static_cast<unsigned long long>(m_state) * 48271ull) % 2147483647ull);
    return m_state / 2147483647.0;
}

}  // namespace paint
