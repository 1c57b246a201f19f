#pragma once

#include <memory>
#include <mutex>

namespace engine {

/// The one instance of a process-wide service: made on first use, deleted by destroy()
/// (so a test can start afresh) and made again by the next get(). Safe from any thread;
/// what get() returns stays valid until destroy().
///
///     namespace { LazyInstance<TextureCache> g_instance; }
///     TextureCache* TextureCache::getInstance() { return g_instance.get(); }
template <typename T>
class LazyInstance {
public:
    /// Returns the instance, made now if there is none; owned here.
    T* get() {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_object) {
            m_object.reset(new T());
        }
        return m_object.get();
    }
    /// Deletes the instance if there is one.
    void destroy() {
        std::unique_ptr<T> doomed;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            doomed = std::move(m_object);
        }
        // Deleted outside the lock, so its destructor may use the service's neighbours.
    }

private:
    std::mutex m_mutex;
    std::unique_ptr<T> m_object;
};

}  // namespace engine
