#include "engine/storage/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <utility>

#include "engine/base/LazyInstance.h"
#include "engine/base/Log.h"
#include "engine/storage/PropertyList.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

LazyInstance<FileUtils> g_instance;

// Without a current directory a relative path stays as it is.
std::string absolutePath(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

std::string asDirectory(const std::string& dir) {
    std::string path = absolutePath(dir);
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string defaultWritablePath(const std::string& name, const std::string& dataDirVariable) {
    const std::string dataDir = dataDirVariable.empty() ? "" : environment(dataDirVariable.c_str());
    if (!dataDir.empty()) {
        return dataDir;
    }
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const std::string xdgDataHome = environment("XDG_DATA_HOME");
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/') {
        return xdgDataHome + "/" + name + "/";
    }
    const std::string home = environment("HOME");
    if (!home.empty()) {
        return home + "/.local/share/" + name + "/";
    }
    log("FileUtils: neither HOME nor XDG_DATA_HOME is set, writing to ./%s/", name.c_str());
    return name + "/";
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

// A full or unwritable disk fails every save of a launch: one line per file and cause says
// so, and says that the old file is still there only where there is one.
bool writeFailed(const std::string& path, const std::string& cause) {
    logOnce("FileUtils: cannot write \"%s\": %s%s", path.c_str(), cause.c_str(),
            isRegularFile(path) ? "; the old file is unchanged" : "");
    return false;
}

// The file that a write to `path` replaces: `path` itself or, for a symbolic link, the end of
// its chain of links, so that the link stays a link and its target gets the new bytes. False
// with the cause for a link that leads nowhere or round in a loop.
bool followLinks(const std::string& path, std::string& target, std::string& cause) {
    std::error_code error;
    if (!fs::is_symlink(path, error)) {
        target = path;
        return true;
    }
    fs::path resolved = fs::canonical(path, error);
    if (!error) {
        target = resolved.string();
        return true;
    }
    if (error == std::errc::too_many_symbolic_link_levels) {
        cause = "its symbolic links go round in a loop";
    } else if (error == std::errc::no_such_file_or_directory) {
        cause = "it is a symbolic link to \"" + fs::read_symlink(path, error).string() +
                "\", which does not exist";
    } else {
        cause = "its symbolic link cannot be followed (" + error.message() + ")";
    }
    return false;
}

// The first of "name.bad", "name.2.bad", "name.3.bad" ... that is free, so an older
// kept-aside file is not lost either; "" when none is.
std::string freeAsideName(const std::string& path) {
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::string aside = path + (attempt == 1 ? "" : "." + std::to_string(attempt)) + ".bad";
        std::error_code error;
        if (!fs::exists(fs::symlink_status(aside, error))) {
            return aside;
        }
    }
    return "";
}

// Interrupted writes leave "NAME.tmp-XXXXXX" beside NAME: six letters or digits, as
// temporaryFileFor() makes them.
const char kTempMark[] = ".tmp-";
const size_t kTempSuffixLength = 6;

// A leftover of any file, or of the file `of` only when it is not empty.
bool isTempLeftover(const fs::directory_entry& entry, const std::string& of) {
    const std::string name = entry.path().filename().string();
    const size_t markLength = sizeof kTempMark - 1;
    if (name.size() <= markLength + kTempSuffixLength) {
        return false;
    }
    const size_t mark = name.size() - kTempSuffixLength - markLength;
    if (name.compare(mark, markLength, kTempMark) != 0 ||
        (!of.empty() && name.compare(0, mark, of) != 0)) {
        return false;
    }
    for (size_t i = mark + markLength; i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    std::error_code error;
    return entry.symlink_status(error).type() == fs::file_type::regular;
}

// Removes what writes killed half way left in `dir` (of the file `of` alone, when given);
// nothing else is touched.
void removeTempLeftovers(const std::string& dir, const std::string& of = "") {
    std::error_code error;
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (isTempLeftover(entry, of) && fs::remove(entry.path(), error)) {
            ++removed;
        }
    }
    if (removed > 0) {
        log("FileUtils: removed %d unfinished file(s) that interrupted writes left in \"%s\"",
            removed, dir.c_str());
    }
}

// A write through a link happens beside the link's target, which may be in another folder:
// only the leftovers of that one file are removed there.
void removeTempLeftoversOfLinks(const std::string& dir) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        std::string target, cause;
        if (entry.is_symlink(error) && followLinks(entry.path().string(), target, cause)) {
            const fs::path file(target);
            removeTempLeftovers(file.parent_path().string(), file.filename().string());
        }
    }
}

// Opens a new file beside `path` for writing and puts its name in `tempPath`; -1 on failure.
// It is made by open() rather than mkstemp(), so the umask decides its mode as for any other
// new file of the program.
int temporaryFileFor(const std::string& path, std::string& tempPath) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + kTempMark;
        for (size_t i = 0; i < kTempSuffixLength; ++i) {
            tempPath += kLetters[pick(random)];
        }
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// A replaced file keeps the permissions it had; a new one keeps what the umask gave it.
bool keepModeOf(const std::string& path, int fd) {
    struct stat old {};
    if (::stat(path.c_str(), &old) != 0) {
        return errno == ENOENT;
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Replaces the file `path` (no link) with `bytes` through a file beside it that is synced and
// renamed over it; returns 0, or the errno of the step that failed, with nothing left beside.
int replaceFile(const std::string& path, const std::string& bytes) {
    std::string tempPath;
    int fd = temporaryFileFor(path, tempPath);
    if (fd < 0) {
        return errno;
    }
    if (!keepModeOf(path, fd) || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        return error;
    }
    if (::close(fd) != 0 || std::rename(tempPath.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(tempPath.c_str());
        return error;
    }
    return 0;
}

// Keeps a damaged file under the first free ".bad" name beside it; returns that name, or ""
// when it cannot. A link stays a link: its target is copied aside, beside itself, and the
// next save replaces the target through the link.
std::string keepAside(const std::string& path, const std::string& bytes) {
    std::string target;
    std::string cause;
    const std::string aside = followLinks(path, target, cause) ? freeAsideName(target) : "";
    if (aside.empty()) {
        return "";
    }
    if (target == path) {
        return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : "";
    }
    return replaceFile(aside, bytes) == 0 ? aside : "";
}

}  // namespace

bool FileUtils::readFile(const std::string& path, std::string& contents) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) {
        return false;
    }
    std::string bytes;
    char buffer[16384];
    while (size_t count = std::fread(buffer, 1, sizeof buffer, file.get())) {
        bytes.append(buffer, count);
    }
    if (std::ferror(file.get())) {
        return false;
    }
    contents = std::move(bytes);
    return true;
}

FileUtils* FileUtils::getInstance() {
    return g_instance.get();
}

void FileUtils::destroyInstance() {
    g_instance.destroy();
}

void FileUtils::addSearchPath(const std::string& dir, bool front) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto at = front ? m_searchPaths.begin() : m_searchPaths.end();
    m_searchPaths.insert(at, asDirectory(dir));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.clear();
    for (const std::string& dir : dirs) {
        m_searchPaths.push_back(asDirectory(dir));
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

std::string FileUtils::findFile(const std::string& name) const {
    if (name.empty()) {
        return "";
    }
    if (name.front() == '/') {
        return isRegularFile(name) ? name : "";
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_searchPaths.empty()) {
        return isRegularFile(name) ? absolutePath(name) : "";
    }
    for (const std::string& dir : m_searchPaths) {
        if (isRegularFile(dir + name)) {
            return dir + name;
        }
    }
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string path = findFile(name);
    if (path.empty()) {
        logOnce("FileUtils: cannot find \"%s\" in the search paths", name.c_str());
    }
    return path;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !findFile(name).empty();
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string contents;
    std::string path = fullPathForFilename(name);
    if (!path.empty() && !readFile(path, contents)) {
        log("FileUtils: cannot read \"%s\": %s", path.c_str(), std::strerror(errno));
    }
    return contents;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    std::string contents = getStringFromFile(name);
    return std::vector<unsigned char>(contents.begin(), contents.end());
}

void FileUtils::setApplicationName(const std::string& name, const std::string& dataDirVariable) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_applicationName = name;
    m_dataDirVariable = dataDirVariable;
}

// The default is worked out on every call, so a name given late or a changed environment
// takes effect. The caller holds the lock.
std::string FileUtils::chooseWritablePath() const {
    const std::string name =
        m_applicationName.empty() ? program_invocation_short_name : m_applicationName;
    return m_writablePath.empty() ? asDirectory(defaultWritablePath(name, m_dataDirVariable))
                                  : m_writablePath;
}

std::string FileUtils::locateWritablePath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return chooseWritablePath();
}

// Each new directory is created once.
std::string FileUtils::getWritablePath() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string path = chooseWritablePath();
    if (path != m_createdWritablePath) {
        std::error_code error;
        fs::create_directories(path, error);
        if (error) {
            logOnce("FileUtils: cannot create the writable directory \"%s\": %s", path.c_str(),
                    error.message().c_str());
        } else {
            m_createdWritablePath = path;
            removeTempLeftovers(path);
            removeTempLeftoversOfLinks(path);
        }
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writablePath = asDirectory(dir);
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes,
                                    DirectorySync sync) {
    if (isHeldDamaged(path)) {
        logOnce(
            "FileUtils: \"%s\" is damaged and could not be kept aside, so it is not "
            "replaced; move it away to save again",
            path.c_str());
        return false;
    }
    std::string target;
    std::string cause;
    if (!followLinks(path, target, cause)) {
        return writeFailed(path, cause);
    }
    if (int error = replaceFile(target, bytes)) {
        return writeFailed(path, std::strerror(error));
    }
    bool synced = sync == DirectorySync::Later || syncDirectoryOf(path);
    callWriteHook(path);
    return synced;
}

// The hook runs unlocked, so it may use this class itself.
void FileUtils::callWriteHook(const std::string& path) {
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        hook = m_writeHook;
    }
    if (hook) {
        hook(path);
    }
}

void FileUtils::setWriteHook(std::function<void(const std::string& path)> hook) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writeHook = std::move(hook);
}

// File systems that cannot sync a directory say EINVAL; renames there are as durable as
// they get. A write through a link renamed beside the link's target, so that is the
// directory to sync.
bool FileUtils::syncDirectoryOf(const std::string& path) {
    std::string target;
    std::string cause;
    const std::string dir =
        fs::path(followLinks(path, target, cause) ? target : path).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL);
    int error = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!synced) {
        logOnce("FileUtils: cannot sync the directory of \"%s\": %s", path.c_str(),
                std::strerror(error));
    }
    return synced;
}

bool FileUtils::isInWritableDirectory(const std::string& path) {
    const std::string file = absolutePath(path);
    return file.rfind(getWritablePath(), 0) == 0;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) {
    const std::string path = findFile(name);
    std::string text;
    if (path.empty() || !readFile(path, text)) {
        log("FileUtils: dictionary file \"%s\" is missing or unreadable; read as empty",
            name.c_str());
        return {};
    }
    Value root;
    std::string error;
    if (PropertyList::parse(text, root, error) && root.getType() == Value::Type::Map) {
        return root.asValueMap();
    }
    if (error.empty()) {
        error = "its root is not a dict";
    }
    std::string note;
    if (isInWritableDirectory(path)) {
        std::string aside = keepAside(path, text);
        note = aside.empty() ? "; it cannot be renamed aside, so it stays and is not replaced"
                             : "; kept as \"" + aside + "\"";
        if (aside.empty()) {
            holdDamaged(path);
        }
    }
    log("FileUtils: dictionary file \"%s\" is damaged (%s); read as empty%s", path.c_str(),
        error.c_str(), note.c_str());
    return {};
}

void FileUtils::holdDamaged(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_heldDamaged.insert(absolutePath(path));
}

bool FileUtils::isHeldDamaged(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_heldDamaged.count(absolutePath(path)) > 0;
}

bool FileUtils::writeToFile(const ValueMap& map, const std::string& path, DirectorySync sync) {
    return writeFileAtomically(path, PropertyList::write(Value(map)), sync);
}

}  // namespace engine
