/*
 * Builds a size-limited tmpfs in stages: a temporary folder, a private mount namespace, then the
 * mount. The first stage that fails stores its reason and leaves m_mounted false, and the
 * destructor undoes what was reached. Free space is read from the file system itself, which a
 * single filler file then uses up.
 */
#include "tests/harness/SmallDisk.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace harness {

namespace {

std::string cause(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

}  // namespace

SmallDisk::SmallDisk(size_t bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "poprush-disk-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        m_whyNot = cause("cannot make a folder to mount on");
        return;
    }
    m_path = pattern + "/";
    // A namespace of this process's own, with nothing of it shared back, keeps the mount
    // out of everybody else's sight and takes it away with the process.
    if (::unshare(CLONE_NEWNS) != 0) {
        m_whyNot = cause("cannot have a mount namespace of its own (not root?)");
        return;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        m_whyNot = cause("cannot make the mounts private");
        return;
    }
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", pattern.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        m_whyNot = cause("cannot mount a tmpfs");
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk() {
    if (m_mounted) {
        ::umount2(m_path.c_str(), MNT_DETACH);
    }
    if (!m_path.empty()) {
        ::rmdir(m_path.c_str());
    }
}

size_t SmallDisk::freeBytes() const {
    struct statvfs disk {};
    if (::statvfs(m_path.c_str(), &disk) != 0) {
        return 0;
    }
    // Free blocks times the block size: 16 blocks of 4096 bytes give 65536.
    return static_cast<size_t>(disk.f_bavail) * disk.f_frsize;
}

bool SmallDisk::fillLeaving(size_t bytes) {
    const size_t available = freeBytes();
    if (available < bytes) {
        return false;
    }
    std::ofstream filler(file("filler"), std::ios::binary | std::ios::app);
    // Appends only the difference: with 65536 bytes free and 4096 to leave, it writes 61440 zero
    // bytes.
    filler << std::string(available - bytes, '\0');
    // Closing flushes the buffer, so a write that the full disk refuses shows in good().
    filler.close();
    return filler.good() && freeBytes() <= bytes;
}

void SmallDisk::empty() {
    ::unlink(file("filler").c_str());
}

}  // namespace harness
