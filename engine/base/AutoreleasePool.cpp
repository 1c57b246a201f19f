#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/LazyInstance.h"
#include "engine/base/Ref.h"

namespace engine {

namespace {

LazyInstance<AutoreleasePool> g_instance;

}  // namespace

AutoreleasePool* AutoreleasePool::getInstance() {
    return g_instance.get();
}

void AutoreleasePool::addObject(Ref* object) {
    m_objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Releasing may free objects whose destructors autorelease others; those
    // wait for the next drain.
    std::vector<Ref*> draining;
    draining.swap(m_objects);
    for (Ref* object : draining) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine
