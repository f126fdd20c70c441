// A zero-filled array of plain records for the solver's hash tables. Large arrays come straight
// from the kernel, aligned to and asked for huge pages: the probes of a large table land on
// random pages, and with small pages nearly every one of them misses the TLB (worse still under
// virtualisation, where a page walk is two walks). Internal to the solver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include <sys/mman.h>

namespace tacklo::detail {

template <class T>
class PageArray {
    static_assert(std::is_trivially_copyable_v<T>, "records are cleared and copied as bytes");

public:
    PageArray() = default;
    ~PageArray() { release(); }
    PageArray(const PageArray&) = delete;
    PageArray& operator=(const PageArray&) = delete;

    void swap(PageArray& o) noexcept {
        std::swap(m_data, o.m_data);
        std::swap(m_size, o.m_size);
        std::swap(m_capacity, o.m_capacity);
        std::swap(m_mapped, o.m_mapped);
        std::swap(m_mapBytes, o.m_mapBytes);
    }

    // n records, all bytes zero; memory already held is reused when it is large enough.
    void assignZero(size_t n) {
        if (n > m_capacity) {
            release();
            allocate(n);
        } else {
            std::memset(static_cast<void*>(m_data), 0, n * sizeof(T));
        }
        m_size = n;
    }

    [[nodiscard]] T& operator[](size_t i) { return m_data[i]; }
    [[nodiscard]] const T& operator[](size_t i) const { return m_data[i]; }
    [[nodiscard]] size_t size() const { return m_size; }
    [[nodiscard]] size_t capacityBytes() const { return m_capacity * sizeof(T); }
    [[nodiscard]] const T* begin() const { return m_data; }
    [[nodiscard]] const T* end() const { return m_data + m_size; }

private:
    static constexpr size_t kHuge = size_t(2) << 20;

    // Fresh memory from either source is already zero. Allocation failure ends the program, as
    // it does for the standard containers the rest of the solver uses.
    void allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < kHuge) {
            m_data = static_cast<T*>(std::calloc(n, sizeof(T)));
            if (!m_data) std::abort();
        } else {
            m_mapBytes = (bytes + kHuge - 1) / kHuge * kHuge + kHuge;
            m_mapped = mmap(nullptr, m_mapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (m_mapped == MAP_FAILED) std::abort();
            const auto at = (reinterpret_cast<uintptr_t>(m_mapped) + kHuge - 1) / kHuge * kHuge;
#ifdef MADV_HUGEPAGE
            (void)madvise(reinterpret_cast<void*>(at), m_mapBytes - kHuge, MADV_HUGEPAGE);
#endif
            m_data = reinterpret_cast<T*>(at);
        }
        m_capacity = n;
    }

    void release() {
        if (m_mapped) {
            munmap(m_mapped, m_mapBytes);
        } else {
            std::free(m_data);
        }
        m_data = nullptr;
        m_mapped = nullptr;
        m_size = m_capacity = m_mapBytes = 0;
    }

    T* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    void* m_mapped = nullptr;  // the whole mapping when the records live in one
    size_t m_mapBytes = 0;
};

}  // namespace tacklo::detail
