#include "engine/storage/ResolvedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

// As many links as the kernel itself follows in one path.
constexpr int kMaxLinks = 40;
constexpr size_t kKeptCopies = 10;
// Copies numbered past this one are not ours to rotate.
constexpr int kCopiesLookedFor = 100;

const char kTempMark[] = ".tmp-";
constexpr size_t kTempSuffixLength = 6;

std::string parentOf(const std::string& path) {
    const std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// A path that ends with a slash names a folder, which "." stands for.
std::string nameOf(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    return name.empty() ? "." : name;
}

// Opens the folder `dir` (relative to `at`); -1 with errno on failure. A folder that may be
// written but not read (mode 0300) is opened as a path alone, which still takes files by name.
int openFolder(int at, const std::string& dir, bool& readable) {
    int fd = ::openat(at, dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    readable = fd >= 0;
    if (fd < 0 && errno == EACCES) {
        fd = ::openat(at, dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    return fd;
}

// The player's own: made by the player, or by root in a folder of the player's (the game
// run once with sudo).
bool isPlayers(const struct stat& entry, const struct stat& folder) {
    const uid_t player = ::geteuid();
    return entry.st_uid == player || (entry.st_uid == 0 && folder.st_uid == player);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return S_ISSOCK(mode) ? "a socket" : "something else";
}

std::string readLinkAt(int folder, const std::string& name) {
    std::string text(4096, '\0');
    ssize_t length = ::readlinkat(folder, name.c_str(), text.data(), text.size());
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno != EINTR) {
            return false;
        }
        done += count > 0 ? static_cast<size_t>(count) : 0;
    }
    return true;
}

// Opens a new file "NAME.tmp-XXXXXX" in `folder` for writing and puts its name in `temp`; -1
// with errno on failure. It is made by openat() rather than mkstemp(), so the umask decides
// its mode as for any other new file of the program.
int openTemporary(int folder, const std::string& name, std::string& temp) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = name + kTempMark;
        for (size_t i = 0; i < kTempSuffixLength; ++i) {
            temp += kLetters[pick(random)];
        }
        int fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

}  // namespace

ResolvedFile::ResolvedFile(const std::string& path) : m_name(nameOf(path)), m_target(path) {
    m_folder = openFolder(AT_FDCWD, parentOf(path), m_folderReadable);
    if (m_folder < 0) {
        m_cause = std::strerror(errno);
        return;
    }
    std::string linkText;
    for (int links = 0;; ++links) {
        if (::fstatat(m_folder, m_name.c_str(), &m_stat, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && !m_throughLink) {
                return;  // a new file
            }
            m_cause = errno == ENOENT
                          ? "it is a symbolic link to \"" + linkText + "\", which does not exist"
                          : std::strerror(errno);
            return;
        }
        if (!S_ISLNK(m_stat.st_mode)) {
            break;
        }
        if (links == kMaxLinks) {
            m_cause = "its symbolic links go round in a loop";
            return;
        }
        if (!followLink(linkText)) {
            return;
        }
    }
    m_exists = true;
    if (m_throughLink) {
        checkLinkTarget();
    } else if (!S_ISREG(m_stat.st_mode)) {
        m_cause = std::string("it is ") + kindOf(m_stat.st_mode) + ", not a file";
    }
}

ResolvedFile::~ResolvedFile() {
    if (m_folder >= 0) {
        ::close(m_folder);
    }
}

// Moves on to the file that the link names; false with the cause when the link is not the
// player's or leads nowhere.
bool ResolvedFile::followLink(std::string& linkText) {
    struct stat folder {};
    if (::fstat(m_folder, &folder) != 0 || !isPlayers(m_stat, folder)) {
        m_cause = "it is a symbolic link that another user made";
        return false;
    }
    linkText = readLinkAt(m_folder, m_name);
    bool readable = false;
    int next = linkText.empty() ? -1 : openFolder(m_folder, parentOf(linkText), readable);
    if (next < 0) {
        m_cause = errno == ENOENT || errno == ENOTDIR
                      ? "it is a symbolic link to \"" + linkText + "\", which does not exist"
                      : std::string("its symbolic link cannot be followed (") +
                            std::strerror(errno) + ")";
        return false;
    }
    ::close(m_folder);
    m_folder = next;
    m_folderReadable = readable;
    m_name = nameOf(linkText);
    m_target = (fs::path(parentOf(m_target)) / linkText).lexically_normal().string();
    m_throughLink = true;
    return true;
}

// A link may lead only to a regular file of the player's, in a folder of the player's: a
// save must not turn a device or a FIFO into a file, nor write over another user's file or
// into another user's folder.
void ResolvedFile::checkLinkTarget() {
    const std::string leads = "it is a symbolic link to \"" + m_target + "\", ";
    struct stat folder {};
    if (!S_ISREG(m_stat.st_mode)) {
        m_cause = leads + "which is " + kindOf(m_stat.st_mode) + ", not a file";
    } else if (::fstat(m_folder, &folder) != 0 || !isPlayers(m_stat, folder)) {
        m_cause = leads + "a file of another user";
    } else if (folder.st_uid != ::geteuid()) {
        m_cause = leads + "in a folder of another user";
    }
}

int ResolvedFile::replace(const std::string& bytes) {
    return writeAs(m_name, bytes);
}

// The new file takes the mode of the file it replaces; the copy kept aside of a linked file
// takes the file's own.
int ResolvedFile::writeAs(const std::string& name, const std::string& bytes) {
    std::string temp;
    int fd = openTemporary(m_folder, name, temp);
    if (fd < 0) {
        return errno;
    }
    const bool written = (!m_exists || ::fchmod(fd, m_stat.st_mode & 07777) == 0) &&
                         writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::renameat(m_folder, temp.c_str(), m_folder, name.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlinkat(m_folder, temp.c_str(), 0);
    }
    return error;
}

int ResolvedFile::syncFolder() const {
    return ::fsync(m_folder) == 0 || errno == EINVAL ? 0 : errno;
}

std::string ResolvedFile::copyName(int number) const {
    return m_name + (number == 1 ? "" : "." + std::to_string(number)) + ".bad";
}

std::string ResolvedFile::keepAside(const std::string& bytes) {
    std::vector<int> kept;
    for (int number = 1; number <= kCopiesLookedFor; ++number) {
        struct stat copy {};
        if (::fstatat(m_folder, copyName(number).c_str(), &copy, AT_SYMLINK_NOFOLLOW) == 0) {
            kept.push_back(number);
        }
    }
    // The oldest go, so that the newest damage always finds a place.
    const size_t dropped = kept.size() >= kKeptCopies ? kept.size() - kKeptCopies + 1 : 0;
    for (size_t i = 0; i < dropped; ++i) {
        if (::unlinkat(m_folder, copyName(kept[i]).c_str(), 0) != 0) {
            return "";
        }
    }
    kept.erase(kept.begin(), kept.begin() + static_cast<long>(dropped));
    // The rest close up from 1, so that the numbers keep telling the copies' age.
    for (size_t i = 0; i < kept.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (kept[i] != number && ::renameat(m_folder, copyName(kept[i]).c_str(), m_folder,
                                            copyName(number).c_str()) != 0) {
            return "";
        }
    }
    const std::string aside = copyName(static_cast<int>(kept.size()) + 1);
    const bool done = m_throughLink
                          ? writeAs(aside, bytes) == 0
                          : ::renameat(m_folder, m_name.c_str(), m_folder, aside.c_str()) == 0;
    return done ? (fs::path(parentOf(m_target)) / aside).string() : "";
}

bool ResolvedFile::isLeftoverOf(const std::string& name, const std::string& of) {
    const std::string stem = of + kTempMark;
    return name.size() == stem.size() + kTempSuffixLength &&
           name.compare(0, stem.size(), stem) == 0 &&
           std::all_of(name.begin() + static_cast<long>(stem.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace engine
