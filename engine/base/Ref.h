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

private:
    unsigned int m_referenceCount = 1;
};

}  // namespace engine
