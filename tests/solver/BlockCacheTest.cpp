// The per-thread cache of large search arrays: freed blocks come back to the next request of the
// same size on the thread that freed them, small ones are never kept, and what a thread keeps
// stays under its cap.
#include "tools/solver/BlockCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace tacklo {
namespace {

using namespace block_cache;

// Each case runs on a fresh thread, so that no other test's blocks are kept.
template <class F>
void onFreshThread(F f) {
    std::thread t(f);
    t.join();
}

TEST(BlockCache, LargeBlockOfTheSameSizeComesBack) {
    onFreshThread([] {
        const size_t bytes = kMinBytes * 4;
        void* a = take(bytes);
        std::memset(a, 7, bytes);
        give(a, bytes);
        EXPECT_EQ(keptBytes(), bytes);
        void* other = take(bytes + 64);
        EXPECT_NE(other, a) << "only a block of the very size is handed back";
        void* b = take(bytes);
        EXPECT_EQ(b, a);
        EXPECT_EQ(keptBytes(), 0u);
        give(b, bytes);
        give(other, bytes + 64);
    });
}

TEST(BlockCache, SmallBlocksAreNotKept) {
    onFreshThread([] {
        void* a = take(kMinBytes - 1);
        give(a, kMinBytes - 1);
        EXPECT_EQ(keptBytes(), 0u);
    });
}

TEST(BlockCache, KeepsNoMoreThanItsCapDroppingTheOldest) {
    onFreshThread([] {
        const size_t bytes = kMaxKeptBytes / 4;
        void* blocks[5];
        for (void*& b : blocks) b = take(bytes);
        for (void* b : blocks) give(b, bytes);
        EXPECT_EQ(keptBytes(), 4 * bytes);
        for (int i = 4; i >= 1; --i) EXPECT_EQ(take(bytes), blocks[i]) << "newest first, the oldest dropped";
        EXPECT_EQ(keptBytes(), 0u);
        for (int i = 1; i <= 4; ++i) give(blocks[i], bytes);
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
