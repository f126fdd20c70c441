// The minimal-standard generator, stepped with Schrage's method so that 48271 * s never has to be
// formed in 32 bits.
#include "engine/Random.h"

#include "engine/StdTime.h"

namespace {

constexpr std::int32_t kModulus = 2147483647;          // 2^31 - 1
constexpr std::int32_t kMultiplier = 48271;
constexpr std::int32_t kQuotient = kModulus / kMultiplier;   // 44488
constexpr std::int32_t kRemainder = kModulus % kMultiplier;  // 3399

}  // namespace

CFRandom::CFRandom() {
    CStdTime now;
    now.StUniversalTime();
    m_seed = static_cast<std::uint32_t>(now.StGetTime());
}

std::uint32_t CFRandom::Ra_GenNextRandomNumber() {
    // 0 is the generator's fixed point and 1 its smallest live state; a full 32-bit seed is
    // fine because Schrage's identity holds for any s whose quotient by q keeps r * hi < m.
    std::uint32_t s = m_seed < 2 ? 1u : m_seed;
    const auto hi = static_cast<std::int32_t>(s / kQuotient);
    const auto lo = static_cast<std::int32_t>(s % kQuotient);
    std::int32_t next = kMultiplier * lo - kRemainder * hi;
    if (next < 0) {
        next += kModulus;
    }
    m_seed = static_cast<std::uint32_t>(next);
    return m_seed;
}

int CFRandom::Ra_GenRandomNumber(int n) {
    if (n <= 0) {
        return 0;
    }
    const std::uint32_t s = Ra_GenNextRandomNumber();
    // The low bits of a Lehmer generator are its weakest; rotate them to the top first.
    const std::uint32_t mixed = (s >> 16) | ((s & 0x7fffu) << 16);
    return static_cast<int>(mixed % static_cast<std::uint32_t>(n));
}
