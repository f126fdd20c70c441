#include "tools/solver/BlockCache.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <new>

namespace tacklo::block_cache {
namespace {

// Blocks are handed out in sizes that are powers of two, so that a block freed by one array
// fits the next array of about the same size; the pages past what an array uses are never
// touched, so they cost address space only.
constexpr int kClasses = 64;

size_t classBytes(size_t bytes) { return std::bit_ceil(bytes); }
int classOf(size_t bytes) { return std::countr_zero(classBytes(bytes)); }

// Set once the thread's blocks are gone, for arrays freed later still during the thread's exit.
thread_local bool t_gone = false;

struct Kept {
    std::array<std::array<void*, kPerClass>, kClasses> blocks{};
    std::array<int, kClasses> count{};
    size_t bytes = 0;

    Kept() = default;
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    ~Kept() {
        for (int c = 0; c < kClasses; ++c) {
            for (int i = 0; i < count[c]; ++i) std::free(blocks[c][i]);
        }
        t_gone = true;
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
    const int c = classOf(bytes);
    if (k.count[c] == 0) return fromHeap(classBytes(bytes));
    k.bytes -= classBytes(bytes);
    return k.blocks[c][--k.count[c]];
}

void give(void* block, size_t bytes) {
    if (bytes < kMinBytes || t_gone) {
        std::free(block);
        return;
    }
    Kept& k = kept();
    const int c = classOf(bytes);
    if (k.count[c] == kPerClass || k.bytes + classBytes(bytes) > kMaxKeptBytes) {
        std::free(block);
        return;
    }
    k.blocks[c][k.count[c]++] = block;
    k.bytes += classBytes(bytes);
}

size_t keptBytes() { return t_gone ? 0 : kept().bytes; }

}  // namespace tacklo::block_cache
