#include "engine/storage/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/base/LazyInstance.h"
#include "engine/base/Log.h"
#include "engine/storage/PropertyList.h"
#include "engine/storage/ResolvedFile.h"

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

// A full or unwritable disk fails every save of a launch: one line per file and cause says
// so, and says that the old file is still there only where there is one.
bool writeFailed(const std::string& path, const std::string& cause) {
    logOnce("FileUtils: cannot write \"%s\": %s%s", path.c_str(), cause.c_str(),
            isRegularFile(path) ? "; the old file is unchanged" : "");
    return false;
}

// Removes what writes of the stores' files killed half way left in the folder `dir` itself;
// nothing else is touched, not even beside the targets of links, where another program may
// be saving right now.
void removeTempLeftovers(const std::string& dir, const std::vector<std::string>& storeFiles) {
    std::error_code error;
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        const bool leftover = std::any_of(
            storeFiles.begin(), storeFiles.end(),
            [&name](const std::string& of) { return ResolvedFile::isLeftoverOf(name, of); });
        if (leftover && entry.symlink_status(error).type() == fs::file_type::regular &&
            fs::remove(entry.path(), error)) {
            ++removed;
        }
    }
    if (removed > 0) {
        log("FileUtils: removed %d unfinished file(s) that interrupted writes left in \"%s\"",
            removed, dir.c_str());
    }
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
            removeTempLeftovers(path, m_storeFiles);
        }
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writablePath = asDirectory(dir);
}

void FileUtils::setStoreFiles(const std::vector<std::string>& names) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_storeFiles = names;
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
    auto file = std::make_unique<ResolvedFile>(path);
    if (!file->isWritable()) {
        return writeFailed(path, file->cause());
    }
    callHook(m_resolvedHook, path);
    if (int error = file->replace(bytes)) {
        return writeFailed(path, std::strerror(error));
    }
    bool synced = true;
    if (sync == DirectorySync::Now) {
        synced = syncFolderOf(path, *file);
    } else {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_unsyncedFolders[absolutePath(path)] = std::move(file);
    }
    callHook(m_writeHook, path);
    return synced;
}

// The hook is copied and runs unlocked, so it may use this class itself.
void FileUtils::callHook(const std::function<void(const std::string&)>& hook,
                         const std::string& path) {
    std::function<void(const std::string&)> call;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        call = hook;
    }
    if (call) {
        call(path);
    }
}

void FileUtils::setWriteHook(std::function<void(const std::string& path)> hook) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writeHook = std::move(hook);
}

void FileUtils::setResolvedHook(std::function<void(const std::string& path)> hook) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resolvedHook = std::move(hook);
}

// A folder that cannot be read cannot be synced either; the file in it is whole and in
// place, so the write stands, and one line says what a power cut may still undo.
bool FileUtils::syncFolderOf(const std::string& path, const ResolvedFile& file) {
    if (!file.isFolderReadable()) {
        logOnce(
            "FileUtils: the folder of \"%s\" cannot be read, so its renames are not synced; "
            "a power cut may bring back an older file",
            path.c_str());
        return true;
    }
    if (int error = file.syncFolder()) {
        logOnce("FileUtils: cannot sync the directory of \"%s\": %s", path.c_str(),
                std::strerror(error));
        return false;
    }
    return true;
}

// The folder is the one the write renamed its file in, however the links have changed since.
// A folder that fails to sync stays to be synced again.
bool FileUtils::syncDirectoryOf(const std::string& path) {
    std::unique_ptr<ResolvedFile> file;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_unsyncedFolders.find(absolutePath(path));
        if (found == m_unsyncedFolders.end()) {
            return true;
        }
        file = std::move(found->second);
        m_unsyncedFolders.erase(found);
    }
    if (syncFolderOf(path, *file)) {
        return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unsyncedFolders.emplace(absolutePath(path), std::move(file));
    return false;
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
        note = keepAside(path, text);
    }
    log("FileUtils: dictionary file \"%s\" is damaged (%s); read as empty%s", path.c_str(),
        error.c_str(), note.c_str());
    return {};
}

// Returns the note for the damaged file's log line. A file that cannot be kept aside is the
// only copy of what it held, so it is held back from every later write.
std::string FileUtils::keepAside(const std::string& path, const std::string& bytes) {
    ResolvedFile file(path);
    const std::string aside = file.isWritable() ? file.keepAside(bytes) : "";
    if (!aside.empty()) {
        return "; kept as \"" + aside + "\"";
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_heldDamaged.insert(absolutePath(path));
    return "; it cannot be kept aside" +
           (file.isWritable() ? std::string() : " (" + file.cause() + ")") +
           ", so it stays and is not replaced";
}

bool FileUtils::isHeldDamaged(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_heldDamaged.count(absolutePath(path)) > 0;
}

bool FileUtils::writeToFile(const ValueMap& map, const std::string& path, DirectorySync sync) {
    return writeFileAtomically(path, PropertyList::write(Value(map)), sync);
}

}  // namespace engine
