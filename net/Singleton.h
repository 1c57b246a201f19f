#pragma once

namespace net {

/// Base of a lazily created process-wide object: class Foo : public Singleton<Foo>.
/// No lock is taken: each singleton is created, used and released by one thread
/// at a time. T needs a default constructor that Singleton<T> can reach.
template <typename T>
class Singleton {
public:
    /// Returns the instance, creating it on first use; Singleton owns it.
    static T* instance() {
        if (m_instance == nullptr) {
            m_instance = new T();
        }
        return m_instance;
    }

    /// Destroys the instance (if any); the next instance() makes a new one.
    static void release() {
        T* old = m_instance;
        m_instance = nullptr;
        delete old;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    inline static T* m_instance = nullptr;
};

}  // namespace net
