// Shelf packing: frames never overlap (padding included), stay inside the texture, and a set
// that cannot fit is refused rather than cut.
#include "SheetPacker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

// Packs random and hand-picked frame sizes and checks the places and texture size that come back.
// Two frames count as apart when, on at least one axis, one ends a full padding before the other
// begins: with padding 2, a frame at x 2 and 10 wide allows a neighbour from x 14. The random test
// applies this to each pair, and the others pin the exact size limits.
bool apart(const PackPoint& a, const PackSize& sa, const PackPoint& b, const PackSize& sb, int padding) {
    return a.x + sa.width + padding <= b.x || b.x + sb.width + padding <= a.x || a.y + sa.height + padding <= b.y ||
           b.y + sb.height + padding <= a.y;
}

TEST(SheetPacker, RandomFramesArePaddedApartAndInsideTheTexture) {
    // The seed differs on each run and is printed, so a failing set can be rebuilt by putting that
    // number here.
    const unsigned seed = std::random_device{}();
    std::printf("SheetPacker seed %u\n", seed);
    std::mt19937 rng(seed);
    for (int round = 0; round < 40; ++round) {
        // At most 120 frames of at most 300 x 300 take about 10.9 million padded pixels of the
        // 16.8 million available, so a refusal counts as a failure.
        std::vector<PackSize> items(1 + rng() % 120);
        for (auto& s : items) s = {static_cast<int>(1 + rng() % 300), static_cast<int>(1 + rng() % 300)};
        PackResult r;
        ASSERT_TRUE(packShelves(items, 2, 4096, r)) << "seed " << seed;
        // Fatal, because the loops below index places by item.
        ASSERT_EQ(r.places.size(), items.size());
        EXPECT_LE(r.width, 4096);
        EXPECT_LE(r.height, 4096);
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_GE(r.places[i].x, 2) << "seed " << seed;
            EXPECT_GE(r.places[i].y, 2) << "seed " << seed;
            EXPECT_LE(r.places[i].x + items[i].width + 2, r.width) << "seed " << seed;
            EXPECT_LE(r.places[i].y + items[i].height + 2, r.height) << "seed " << seed;
            for (size_t j = 0; j < i; ++j) {
                EXPECT_TRUE(apart(r.places[i], items[i], r.places[j], items[j], 2)) << "seed " << seed << " items " << i << ", " << j;
            }
        }
    }
}

TEST(SheetPacker, RefusesWhatCannotFit) {
    PackResult r;
    // Padding counts on both sides: 2 + 4094 + 2 = 4098, over the limit, while 4092 below comes to
    // exactly 4096.
    EXPECT_FALSE(packShelves({{4094, 10}}, 2, 4096, r)) << "wider than the texture once padded";
    EXPECT_FALSE(packShelves(std::vector<PackSize>(300, {1000, 1000}), 2, 4096, r)) << "more area than the texture";
    EXPECT_TRUE(packShelves({{4092, 4092}}, 2, 4096, r));
    EXPECT_EQ(r.width, 4096);
}

TEST(SheetPacker, AWideSingleFrameGetsATightTexture) {
    PackResult r;
    ASSERT_TRUE(packShelves({{1920, 1080}}, 2, 4096, r));
    // 1920 + 2 + 2 = 1924: the size is not rounded up to a power of two.
    EXPECT_EQ(r.width, 1924);
    EXPECT_EQ(r.height, 1084);
}

}  // namespace
