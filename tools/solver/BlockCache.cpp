#include "tools/solver/BlockCache.h"

#include <cstdlib>
#include <new>

namespace tacklo::block_cache {
namespace {

struct Block {
    void* at = nullptr;
    size_t bytes = 0;
};

// Set once the thread's blocks are gone, for arrays freed later still during the thread's exit.
thread_local bool t_gone = false;

// Blocks in the order they were freed; when the cap is reached the oldest go back to the heap.
struct Kept {
    std::vector<Block> blocks;
    size_t bytes = 0;

    Kept() = default;
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    ~Kept() {
        for (const Block& b : blocks) std::free(b.at);
        t_gone = true;
    }

    void dropOldest() {
        std::free(blocks.front().at);
        bytes -= blocks.front().bytes;
        blocks.erase(blocks.begin());
    }
};

Kept& kept() {
    static thread_local Kept s_kept;
    return s_kept;
}

void* fromHeap(size_t bytes) {
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* take(size_t bytes) {
    if (bytes < kMinBytes || t_gone) return fromHeap(bytes);
    Kept& k = kept();
    // The newest first: its pages are the likeliest to be still in the caches.
    for (size_t i = k.blocks.size(); i-- > 0;) {
        if (k.blocks[i].bytes != bytes) continue;
        void* p = k.blocks[i].at;
        k.bytes -= bytes;
        k.blocks.erase(k.blocks.begin() + static_cast<std::ptrdiff_t>(i));
        return p;
    }
    return fromHeap(bytes);
}

void give(void* block, size_t bytes) {
    if (bytes < kMinBytes || bytes > kMaxKeptBytes || t_gone) {
        std::free(block);
        return;
    }
    Kept& k = kept();
    while (k.bytes + bytes > kMaxKeptBytes) k.dropOldest();
    k.blocks.push_back({block, bytes});
    k.bytes += bytes;
}

size_t keptBytes() { return t_gone ? 0 : kept().bytes; }

}  // namespace tacklo::block_cache
