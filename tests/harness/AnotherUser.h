#pragma once

#include <sys/types.h>

#include <string>

namespace harness {

/// While it lives, the calling thread opens and makes files as another user (65534, the
/// system's "nobody"), without root's power to pass over permissions, so that a test run by
/// root sees folders and files as a player does. Only root can do so; elsewhere isActive()
/// is false, for the test to skip with.
class AnotherUser {
public:
    static constexpr uid_t kUid = 65534;

    AnotherUser();
    /// Makes the thread root again.
    ~AnotherUser();
    AnotherUser(const AnotherUser&) = delete;
    AnotherUser& operator=(const AnotherUser&) = delete;

    bool isActive() const { return m_active; }

    /// Makes the folder `path` (as the calling thread is), then gives it to that user with
    /// `mode`; false when it cannot.
    static bool makeFolder(const std::string& path, mode_t mode);

private:
    bool m_active = false;
};

}  // namespace harness
