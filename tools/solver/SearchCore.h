// The breadth-first search itself, generic over the board's bit type (64 bits for boards of up
// to 64 cells, 128 above) and the key width in 64-bit words. A position is keyed by the board's
// occupancy followed by one class code per group, groups in the order of their first cell, so
// identical groups are interchangeable by construction. Internal to the solver.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <type_traits>
#include <tuple>
#include <vector>

#include "tools/solver/Solver.h"

namespace tacklo::detail {

enum class Outcome { Done, ClassOverflow, TooLarge };

// How a piece behaves: target pieces are told apart from everything, tacklo pieces from plain.
inline int kindOf(const Puzzle& p, int piece) {
    for (const TargetCell& t : p.targets) {
        if (t.piece == piece) return GroupClass::kTargetBase + piece;
    }
    return p.tacklo[piece] ? GroupClass::kTacklo : GroupClass::kPlain;
}

__extension__ using U128 = unsigned __int128;  // boards of 65..121 cells

inline int lowBit(uint64_t x) { return __builtin_ctzll(x); }
inline int lowBit(U128 x) {
    const auto lo = static_cast<uint64_t>(x);
    return lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(static_cast<uint64_t>(x >> 64));
}

template <int KW>
using Key = std::array<uint64_t, KW>;

// Fields of at most 8 bits at any bit position of a key.
template <int KW>
inline void putBits(Key<KW>& k, int pos, uint64_t v, int n) {
    const int w = pos >> 6, s = pos & 63;
    k[w] |= v << s;
    if constexpr (KW > 1) {
        if (s + n > 64) k[w + 1] |= v >> (64 - s);
    }
}

template <int KW>
inline uint64_t getBits(const Key<KW>& k, int pos, int n) {
    const int w = pos >> 6, s = pos & 63;
    uint64_t v = k[w] >> s;
    if constexpr (KW > 1) {
        if (s + n > 64) v |= k[w + 1] << (64 - s);
    }
    return v & ((1ull << n) - 1);
}

inline uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

template <int KW>
inline uint64_t hashKey(const Key<KW>& k) {
    uint64_t h = k[0] * 0x9e3779b97f4a7c15ull;
    for (int i = 1; i < KW; ++i) h = (h ^ k[i]) * 0x9e3779b97f4a7c15ull + static_cast<uint64_t>(i);
    return mix(h);
}

// Open addressing with linear probing. Keys are stored inline so that a repeated position is
// recognised within one cache line; the all-zero key never occurs (a position with a group has
// occupancy bits) and marks an empty slot. The state number is kept beside the key only when
// the caller needs to know which state a repeated position was (to record the move graph).
template <int KW, bool kIndexed>
class StateTable {
public:
    static constexpr uint32_t kAbsent = 0xffffffffu;

    // The slot array of the thread's previous search is taken over when it is of a moderate
    // size: fresh pages cost more than clearing warm ones, and searches come in long runs.
    explicit StateTable(uint64_t expected) {
        uint64_t cap = 1024;
        while (cap < expected * 2) cap <<= 1;
        m_slots.swap(spare());
        if (m_slots.size() > cap && m_slots.size() <= kKeptSlots) cap = m_slots.size();
        m_slots.assign(cap, Slot{});
        m_mask = cap - 1;
    }

    ~StateTable() {
        if (m_slots.size() <= kKeptSlots) m_slots.swap(spare());
    }

    StateTable(const StateTable&) = delete;
    StateTable& operator=(const StateTable&) = delete;

    // The state number of key (kAbsent when unindexed), inserting it as newIndex when absent.
    uint32_t findOrInsert(const Key<KW>& key, uint32_t newIndex, bool& inserted) {
        if ((m_count + 1) * 10 > (m_mask + 1) * 7) grow();
        uint64_t i = hashKey<KW>(key) & m_mask;
        for (;;) {
            Slot& s = m_slots[i];
            if (isEmpty(s)) {
                s.key = key;
                if constexpr (kIndexed) s.index = newIndex;
                ++m_count;
                inserted = true;
                return newIndex;
            }
            if (sameKey(s.key, key)) {
                inserted = false;
                if constexpr (kIndexed) return s.index;
                return kAbsent;
            }
            i = (i + 1) & m_mask;
        }
    }

    void prefetch(const Key<KW>& key) const { __builtin_prefetch(&m_slots[hashKey<KW>(key) & m_mask]); }

private:
    struct Plain {
        Key<KW> key{};
    };
    struct Indexed {
        Key<KW> key{};
        uint32_t index = kAbsent;
    };
    using Slot = std::conditional_t<kIndexed, Indexed, Plain>;
    static constexpr size_t kKeptSlots = size_t(1) << 20;

    static std::vector<Slot>& spare() {
        static thread_local std::vector<Slot> s_spare;
        return s_spare;
    }

    static bool sameKey(const Key<KW>& a, const Key<KW>& b) {
        for (int w = 0; w < KW; ++w) {
            if (a[w] != b[w]) return false;
        }
        return true;
    }

    static bool isEmpty(const Slot& s) {
        for (int w = 0; w < KW; ++w) {
            if (s.key[w]) return false;
        }
        return true;
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(old.size() * 2, Slot{});
        m_mask = m_slots.size() - 1;
        for (const Slot& s : old) {
            if (isEmpty(s)) continue;
            uint64_t i = hashKey<KW>(s.key) & m_mask;
            while (!isEmpty(m_slots[i])) i = (i + 1) & m_mask;
            m_slots[i] = s;
        }
    }

    std::vector<Slot> m_slots;
    uint64_t m_mask = 0;
    uint64_t m_count = 0;
};

constexpr int kMaxGroups = Puzzle::kMaxPiece;

template <class Bits>
struct Groups {
    int count = 0;
    std::array<Bits, kMaxGroups> cells;
    std::array<uint8_t, kMaxGroups> cls;
    std::array<uint8_t, kMaxGroups> anchor;
};

// Board geometry as bit masks: bit i is cell i in row order.
template <class Bits>
struct Geometry {
    int width = 0, height = 0, cells = 0;
    Bits all = 0, firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
    std::array<Bits, Puzzle::kMaxSide> col{};

    explicit Geometry(int w, int h) : width(w), height(h), cells(w * h) {
        for (int i = 0; i < cells; ++i) {
            const Bits b = Bits(1) << i;
            all |= b;
            col[i % w] |= b;
            if (i < w) firstRow |= b;
            if (i >= cells - w) lastRow |= b;
        }
        firstCol = col[0];
        lastCol = col[w - 1];
    }

    // Cells next to x (not x itself unless it touches itself).
    [[nodiscard]] Bits around(Bits x) const {
        return ((x & ~firstCol) >> 1) | ((x & ~lastCol) << 1) | (x >> width) | ((x << width) & all);
    }
    [[nodiscard]] int minCol(Bits x) const {
        for (int c = 0;; ++c) {
            if (x & col[c]) return c;
        }
    }
};

struct ClassKey {
    U128 mask;
    int kind;
    int reachLeft;  // columns the shape extends left of its first cell
    bool operator<(const ClassKey& o) const {
        return std::tie(mask, kind, reachLeft) < std::tie(o.mask, o.kind, o.reachLeft);
    }
};

// Interned classes; a join may add classes while the search runs.
template <class Bits>
struct ClassTable {
    std::vector<Bits> mask;
    std::vector<uint8_t> tacklo;
    std::vector<GroupClass> info;
    std::map<ClassKey, int> index;

    int intern(const Geometry<Bits>& g, Bits cells, int kind) {
        const int a = lowBit(cells);
        const Bits m = cells >> a;
        const ClassKey key{static_cast<U128>(m), kind, a % g.width - g.minCol(cells)};
        const auto it = index.find(key);
        if (it != index.end()) return it->second;
        const int id = static_cast<int>(mask.size());
        mask.push_back(m);
        tacklo.push_back(kind == GroupClass::kTacklo ? 1 : 0);
        GroupClass gc;
        gc.kind = kind;
        for (Bits rest = cells; rest; rest &= rest - 1) {
            const int i = lowBit(rest);
            gc.rows.push_back(i / g.width - a / g.width);
            gc.cols.push_back(i % g.width - a % g.width);
        }
        info.push_back(gc);
        index.emplace(key, id);
        return id;
    }
};

}  // namespace tacklo::detail
