// The per-thread cache of large search arrays: freed blocks come back to the next request of the
// same size class on the thread that freed them, small ones are never kept, and what a thread
// keeps stays within its limits.
#include "tools/solver/BlockCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace tacklo {
namespace {

using namespace block_cache;

// Each case runs on a fresh thread, so that no other test's blocks are kept.
template <class F>
void onFreshThread(F f) {
    std::thread t(f);
    t.join();
}

TEST(BlockCache, FreedBlockServesTheNextRequestOfItsSize) {
    onFreshThread([] {
        const size_t bytes = kMinBytes * 4;  // a power of two
        void* a = take(bytes);
        std::memset(a, 7, bytes);
        give(a, bytes);
        EXPECT_EQ(keptBytes(), bytes);
        void* larger = take(bytes + 64);
        EXPECT_NE(larger, a) << "a request past the block's size needs a larger block";
        void* b = take(bytes - 64);
        EXPECT_EQ(b, a) << "a request of the same power-of-two size gets the freed block";
        std::memset(b, 1, bytes - 64);
        EXPECT_EQ(keptBytes(), 0u);
        give(b, bytes - 64);
        give(larger, bytes + 64);
        EXPECT_EQ(keptBytes(), bytes + 2 * bytes);
    });
}

TEST(BlockCache, SmallBlocksAreNotKept) {
    onFreshThread([] {
        void* a = take(kMinBytes - 1);
        give(a, kMinBytes - 1);
        EXPECT_EQ(keptBytes(), 0u);
    });
}

TEST(BlockCache, KeepsAFewOfEachSizeAndNoMoreThanItsCap) {
    onFreshThread([] {
        const size_t small = kMinBytes;
        std::vector<void*> blocks;
        for (int i = 0; i < kPerClass + 1; ++i) blocks.push_back(take(small));
        for (void* b : blocks) give(b, small);
        EXPECT_EQ(keptBytes(), kPerClass * small);
        for (int i = 0; i < kPerClass; ++i) give(take(small), small);
        EXPECT_EQ(keptBytes(), kPerClass * small) << "taking and giving back keeps the count";

        const size_t big = kMaxKeptBytes / 2;
        void* first = take(big);
        void* second = take(big);
        give(first, big);
        give(second, big);
        EXPECT_EQ(keptBytes(), kPerClass * small + big) << "the second would pass the cap";
    });
}

TEST(BlockCache, VectorsOnTwoThreadsReuseTheirOwnBlocks) {
    onFreshThread([] {
        SearchVector<uint64_t> v(kMinBytes);
        const uint64_t* first = v.data();
        v = SearchVector<uint64_t>();
        SearchVector<uint64_t> w(kMinBytes);
        EXPECT_EQ(w.data(), first);
        // A block freed on another thread stays with that thread.
        std::thread other([&w] { w = SearchVector<uint64_t>(); });
        other.join();
        EXPECT_EQ(keptBytes(), 0u);
    });
}

}  // namespace
}  // namespace tacklo
