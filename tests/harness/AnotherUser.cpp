#include "tests/harness/AnotherUser.h"

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace harness {

// The file system ids alone change, for this thread alone; leaving root drops the powers
// over files, and coming back gives them again. setfsuid() tells no error, so the id is
// read back.
AnotherUser::AnotherUser() {
    if (::geteuid() != 0) {
        return;
    }
    ::setfsgid(kUid);
    ::setfsuid(kUid);
    m_active = ::setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(kUid);
}

AnotherUser::~AnotherUser() {
    if (m_active) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
}

bool AnotherUser::makeFolder(const std::string& path, mode_t mode) {
    return ::mkdir(path.c_str(), 0700) == 0 && ::chown(path.c_str(), kUid, kUid) == 0 &&
           ::chmod(path.c_str(), mode) == 0;
}

}  // namespace harness
