/*
 * Takes an exclusive flock on a folder and keeps it through one open descriptor, m_fd. The folder
 * is made first, then opened, then locked without waiting. The descriptor is stored only once the
 * lock is held, so the destructor closes, and thereby unlocks, nothing but a lock that was won.
 */
#include "desktop/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The folder itself, or, when it cannot be opened for reading, the lock file inside it; -1
// with errno on failure.
int openToLock(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Only a refused permission leads to the lock file; any other error goes back to the caller in
    // errno. O_NOFOLLOW makes the open fail when that name is a symbolic link.
    if (fd < 0 && errno == EACCES) {
        const std::string file = dir + "/poprush.lock";
        fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    return fd;
}

}  // namespace

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

DataFolderLock::Outcome DataFolderLock::acquire(const std::string& dir, std::string& reason) {
    if (m_fd >= 0) {
        reason = "this lock holds a folder already";
        return Outcome::NotAvailable;
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        reason = "cannot make it: " + error.message();
        return Outcome::NotAvailable;
    }
    int fd = openToLock(dir);
    if (fd < 0) {
        reason = std::string("cannot open it: ") + std::strerror(errno);
        return Outcome::NotAvailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close, which may change errno.
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK) {
            return Outcome::HeldByAnother;
        }
        reason = std::string("cannot lock it: ") + std::strerror(cause);
        return Outcome::NotAvailable;
    }
    m_fd = fd;
    return Outcome::Held;
}
