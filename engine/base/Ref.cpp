/*
 * Counts each object's references, deletes it when the last is released, and tallies live objects
 * across the process.
 */
#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
std::atomic<long> g_liveRefs{0};
}

Ref::Ref() {
    ++g_liveRefs;
}

Ref::~Ref() {
    --g_liveRefs;
}

void Ref::retain() {
    assert(m_referenceCount > 0);
    ++m_referenceCount;
}

void Ref::release() {
    assert(m_referenceCount > 0);
    if (--m_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    // Adds no reference: the pool takes over the caller's.
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

long Ref::liveCount() {
    return g_liveRefs.load();
}

}  // namespace engine
