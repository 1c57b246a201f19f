#pragma once

#include <utility>

namespace engine {

/// Holds one reference to a `Ref`-derived object for as long as it lives, so
/// containers of nodes keep their nodes alive.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object) { retainObject(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& other) : m_object(other.m_object) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~RefPtr() { releaseObject(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const RefPtr& other) const { return m_object == other.m_object; }

private:
    void retainObject() {
        if (m_object) {
            m_object->retain();
        }
    }
    void releaseObject() {
        if (m_object) {
            m_object->release();
        }
    }

    T* m_object = nullptr;
};

}  // namespace engine
