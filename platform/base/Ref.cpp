// Reference counting with a live-object count for leak checks.
#include "platform/base/Ref.h"

#include "platform/base/AutoreleasePool.h"

#include <cassert>

namespace {
std::int64_t s_liveObjects = 0;
}  // namespace

Ref::Ref() {
    ++s_liveObjects;
}

Ref::~Ref() {
    --s_liveObjects;
}

void Ref::retain() {
    assert(m_refCount > 0 && "retain of a released object");
    ++m_refCount;
}

void Ref::release() {
    assert(m_refCount > 0 && "release of a released object");
    if (--m_refCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

std::int64_t Ref::liveObjectCount() {
    return s_liveObjects;
}
