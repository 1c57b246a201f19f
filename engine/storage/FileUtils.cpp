#include "engine/storage/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/storage/PropertyList.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::mutex g_instanceMutex;
FileUtils* g_instance = nullptr;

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

bool readFile(const std::string& path, std::string& contents) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream buffer;
    buffer << file.rdbuf();
    if (file.bad()) {
        return false;
    }
    contents = buffer.str();
    return true;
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

bool writeFailed(const std::string& path, const char* step, int error) {
    log("FileUtils: cannot write \"%s\" (%s: %s); the old file is unchanged", path.c_str(), step,
        std::strerror(error));
    return false;
}

// The first of "name.bad", "name.2.bad", "name.3.bad" ... that is free, so an older
// kept-aside file is not lost either; "" when the file cannot be moved.
std::string keepAside(const std::string& path) {
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::string aside = path + (attempt == 1 ? "" : "." + std::to_string(attempt)) + ".bad";
        std::error_code error;
        if (fs::exists(aside, error)) {
            continue;
        }
        return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : "";
    }
    return "";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) {
        g_instance = new FileUtils();
    }
    return g_instance;
}

void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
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
        log("FileUtils: cannot find \"%s\" in the search paths", name.c_str());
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
// takes effect; each new directory is created once.
std::string FileUtils::getWritablePath() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string name =
        m_applicationName.empty() ? program_invocation_short_name : m_applicationName;
    const std::string path = m_writablePath.empty()
                                 ? asDirectory(defaultWritablePath(name, m_dataDirVariable))
                                 : m_writablePath;
    if (path != m_createdWritablePath) {
        std::error_code error;
        fs::create_directories(path, error);
        if (error) {
            log("FileUtils: cannot create the writable directory \"%s\": %s", path.c_str(),
                error.message().c_str());
        } else {
            m_createdWritablePath = path;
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
    std::string tempPath = path + ".tmp-XXXXXX";
    int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) {
        return writeFailed(path, "creating a file beside it", errno);
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        return writeFailed(path, "writing", error);
    }
    if (::close(fd) != 0 || std::rename(tempPath.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(tempPath.c_str());
        return writeFailed(path, "closing or renaming", error);
    }
    return sync == DirectorySync::Later || syncDirectoryOf(path);
}

// File systems that cannot sync a directory say EINVAL; renames there are as durable as
// they get.
bool FileUtils::syncDirectoryOf(const std::string& path) {
    const std::string dir = fs::path(path).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL);
    int error = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!synced) {
        log("FileUtils: cannot sync the directory of \"%s\" (%s)", path.c_str(),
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
        std::string aside = keepAside(path);
        note = aside.empty() ? "; it cannot be renamed aside" : "; kept as \"" + aside + "\"";
    }
    log("FileUtils: dictionary file \"%s\" is damaged (%s); read as empty%s", path.c_str(),
        error.c_str(), note.c_str());
    return {};
}

bool FileUtils::writeToFile(const ValueMap& map, const std::string& path, DirectorySync sync) {
    return writeFileAtomically(path, PropertyList::write(Value(map)), sync);
}

}  // namespace engine
