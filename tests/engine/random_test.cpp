// The engine's generator must reproduce the minimal-standard sequence exactly: colours, gems and
// position keys of every save depend on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "engine/Random.h"

namespace {

std::uint32_t exactStep(std::uint32_t s) {
    if (s < 2) {
        s = 1;
    }
    return static_cast<std::uint32_t>((48271ull * s) % 2147483647ull);
}

TEST(Random, SchrageStepEqualsTheExactProduct) {
    const std::uint32_t seeds[] = {0u, 1u, 2u, 3u, 44488u, 44489u, 2147483646u, 2147483647u, 2147483648u,
                                   0xfbfbfbfbu, 0xffffffffu};
    for (std::uint32_t seed : seeds) {
        CFRandom random(seed);
        EXPECT_EQ(random.Ra_GenNextRandomNumber(), exactStep(seed)) << seed;
    }
    const std::uint32_t start = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "random seed " << start);
    std::mt19937 pick(start);
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t seed = pick();
        CFRandom random(seed);
        ASSERT_EQ(random.Ra_GenNextRandomNumber(), exactStep(seed)) << seed;
    }
}

TEST(Random, TheMinimalStandardCheckValue) {
    // Ten thousand steps from 1 give 399268537 for multiplier 48271.
    CFRandom random(1u);
    std::uint32_t s = 0;
    for (int i = 0; i < 10000; ++i) {
        s = random.Ra_GenNextRandomNumber();
    }
    EXPECT_EQ(s, 399268537u);
}

TEST(Random, BoundedDrawsRotateTheStateAndTakeTheRemainder) {
    CFRandom random(12345u);
    CFRandom shadow(12345u);
    for (int n : {1, 2, 6, 7, 16, 1000}) {
        const std::uint32_t s = shadow.Ra_GenNextRandomNumber();
        const std::uint32_t rotated = (s >> 16) | ((s & 0x7fffu) << 16);
        EXPECT_EQ(random.Ra_GenRandomNumber(n), static_cast<int>(rotated % static_cast<std::uint32_t>(n))) << n;
    }
    // An empty range answers 0 and leaves the sequence where it was.
    EXPECT_EQ(random.Ra_GenRandomNumber(0), 0);
    EXPECT_EQ(random.Ra_GenRandomNumber(-3), 0);
    EXPECT_EQ(random.Ra_GenNextRandomNumber(), shadow.Ra_GenNextRandomNumber());
}

}  // namespace
