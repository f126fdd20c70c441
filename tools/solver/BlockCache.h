// Memory for the large arrays a search fills and hands out in its SpaceGraph. Every page of fresh
// memory costs a fault when it is first written, and on a virtual machine a fault costs several
// microseconds: more, for a space of a million positions, than a tenth of the whole search.
// Searches come in long runs on each thread (generating and verifying a catalogue, benchmarks),
// so large blocks that are freed stay with the thread that frees them, a few of each size and up
// to a cap, and the next search that asks for a block of about the same size gets one of them
// back, its pages already mapped.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace tacklo {

namespace block_cache {

// Blocks below this size come from the ordinary heap, which already reuses them.
inline constexpr size_t kMinBytes = size_t(256) << 10;
// Blocks are kept by size rounded up to a power of two, this many of each size...
inline constexpr int kPerClass = 2;
// ...and no more than this in all on one thread.
inline constexpr size_t kMaxKeptBytes = size_t(128) << 20;

// A block of at least `bytes` bytes; never null (allocation failure throws std::bad_alloc).
[[nodiscard]] void* take(size_t bytes);
// Returns a block that take(bytes) gave out, on any thread.
void give(void* block, size_t bytes);
// What the calling thread keeps now.
[[nodiscard]] size_t keptBytes();

}  // namespace block_cache

template <class T>
struct RecycledAllocator {
    using value_type = T;

    RecycledAllocator() = default;
    template <class U>
    explicit RecycledAllocator(const RecycledAllocator<U>&) {}

    [[nodiscard]] T* allocate(size_t n) { return static_cast<T*>(block_cache::take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { block_cache::give(p, n * sizeof(T)); }

    // Elements made without a value are left as they come, as with new T[n]: the search sizes its
    // arrays ahead and writes every element before it reads it, and clearing them first would
    // write all that memory twice.
    template <class U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const RecycledAllocator<U>&) const {
        return true;
    }
};

// The arrays of a search and of the graph it hands out. resize(n) and SearchVector(n) leave the
// new elements unset; say the value (resize(n, 0)) where it matters.
template <class T>
using SearchVector = std::vector<T, RecycledAllocator<T>>;

}  // namespace tacklo
