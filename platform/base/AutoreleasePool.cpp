// A stack of autorelease pools with one process-wide pool at the bottom.
#include "platform/base/AutoreleasePool.h"

#include "platform/base/Ref.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace {

std::vector<AutoreleasePool*>& poolStack() {
    static std::vector<AutoreleasePool*> s_stack;
    return s_stack;
}

}  // namespace

AutoreleasePool::AutoreleasePool() {
    poolStack().push_back(this);
}

AutoreleasePool::~AutoreleasePool() {
    drain();
    auto& stack = poolStack();
    assert(!stack.empty() && stack.back() == this && "pools must be destroyed in reverse order");
    stack.pop_back();
}

void AutoreleasePool::addObject(Ref* object) {
    m_objects.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing can destroy objects whose destructors autorelease others; those land in a fresh
    // list and wait for the next drain.
    std::vector<Ref*> objects;
    objects.swap(m_objects);
    for (Ref* object : objects) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

AutoreleasePool& AutoreleasePool::current() {
    auto& stack = poolStack();
    if (stack.empty()) {
        // Never destroyed: objects may be autoreleased during static destruction. It lives in
        // static storage rather than on the heap, so a leak checker at exit still sees it (and
        // what it holds) as reachable.
        alignas(AutoreleasePool) static unsigned char s_storage[sizeof(AutoreleasePool)];
        static AutoreleasePool* s_processPool = new (s_storage) AutoreleasePool();
        (void)s_processPool;
    }
    return *stack.back();
}
