#pragma once

#include <cstddef>
#include <string>

namespace harness {

/// A small, empty file system of the test's own, to fill up: a tmpfs mounted in a mount
/// namespace of the test process alone, so nobody else sees it and it goes with the process
/// however the test ends. Mounting needs root; where it cannot be done, isMounted() is
/// false and whyNot() says why, for the test to skip with.
class SmallDisk {
public:
    /// Mounts a disk of `bytes` (whole pages) on a new temporary folder.
    explicit SmallDisk(size_t bytes);
    /// Unmounts the disk and removes its folder.
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    const std::string& whyNot() const { return m_whyNot; }
    /// Returns the disk's folder, ending with '/'.
    const std::string& path() const { return m_path; }
    /// Returns the path of `name` on the disk.
    std::string file(const std::string& name) const { return m_path + name; }

    /// Returns the bytes a file may still take.
    size_t freeBytes() const;
    /// Grows a file of its own ("filler") until only `bytes` are free (or fewer, when the
    /// disk counts in larger pieces); false when that cannot be done.
    bool fillLeaving(size_t bytes);
    /// Removes the filler, freeing what it took.
    void empty();

private:
    std::string m_path;
    std::string m_whyNot;
    bool m_mounted = false;
};

}  // namespace harness
