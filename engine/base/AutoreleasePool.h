#pragma once

#include <vector>

namespace engine {

class Ref;

/// Holds the references handed over by `Ref::autorelease()` and releases them
/// all at once; the director drains it at the end of every frame.
class AutoreleasePool {
public:
    /// The process-wide pool (main thread only).
    static AutoreleasePool* getInstance();

    /// Takes over one reference of `object`.
    void addObject(Ref* object);
    /// Releases every object handed over so far.
    void clear();
    /// Whether `object` is waiting in the pool.
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> m_objects;
};

}  // namespace engine
