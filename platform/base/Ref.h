// Intrusive reference counting for every engine object (nodes, actions, listeners, textures).
// An object starts with one reference owned by whoever created it with `new`. `create()`
// functions hand that reference to the autorelease pool, so a caller that keeps the object
// beyond the current frame must retain it or add it to a parent, which retains its children.
#pragma once

#include <cstdint>

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference and deletes the object when none is left.
    void release();
    // Hands one reference to the current autorelease pool, which releases it when drained.
    Ref* autorelease();

    [[nodiscard]] std::uint32_t getReferenceCount() const { return m_refCount; }

    // Objects alive right now; tests use it to prove that nothing leaked.
    [[nodiscard]] static std::int64_t liveObjectCount();

protected:
    Ref();

private:
    std::uint32_t m_refCount = 1;
};
