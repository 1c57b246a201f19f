#pragma once

namespace engine {

/// Intrusive reference count. An object starts with one reference owned by
/// whoever created it; `autorelease()` hands that reference to the current
/// frame's pool, which releases it when the frame ends.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    /// Adds one reference.
    void retain();
    /// Drops one reference and deletes the object when none is left.
    void release();
    /// Schedules one `release()` for the end of the current frame; returns this.
    Ref* autorelease();
    /// Number of references held now.
    unsigned int getReferenceCount() const { return m_referenceCount; }

    /// Objects alive in the process right now (for leak checks and benchmarks).
    static long liveCount();

protected:
    Ref();
    virtual ~Ref();

    /// Ends the two-step construction of a `create()`: returns `object`
    /// autoreleased when `initialized`, otherwise deletes it and returns null.
    ///
    ///     auto* layer = new MyLayer();
    ///     return finishCreate(layer, layer->init());
    template <typename T>
    static T* finishCreate(T* object, bool initialized) {
        if (!initialized) {
            delete static_cast<Ref*>(object);  // the destructors below Ref are protected
            return nullptr;
        }
        object->autorelease();
        return object;
    }

private:
    unsigned int m_referenceCount = 1;
};

}  // namespace engine
