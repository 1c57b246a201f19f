#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/LazyInstance.h"
#include "engine/base/Value.h"
#include "engine/storage/ResolvedFile.h"

namespace engine {

/// Finds asset files along search paths, reads files, and owns the per-user writable
/// directory where every write replaces its file atomically. Safe to call from any thread.
class FileUtils {
public:
    /// Returns the process-wide instance, created on first use and owned by the class.
    static FileUtils* getInstance();
    /// Deletes the instance; the next getInstance() builds a fresh one (tests use this).
    static void destroyInstance();

    /// Appends `dir` to the asset search directories (puts it first when `front`).
    void addSearchPath(const std::string& dir, bool front = false);
    /// Replaces the asset search directories, which are searched in order.
    void setSearchPaths(const std::vector<std::string>& dirs);
    /// Returns the asset search directories, each ending with '/'; with none, relative
    /// names are looked up in the current directory.
    std::vector<std::string> getSearchPaths() const;

    /// Returns the absolute path of `name` (itself when absolute, else in the first search
    /// directory that holds it), or "" when no such file exists, with a log line the first
    /// time a name is missing.
    std::string fullPathForFilename(const std::string& name) const;
    /// Returns true when fullPathForFilename() would find `name`; logs nothing.
    bool isFileExist(const std::string& name) const;
    /// Returns the bytes of the file `name`; empty with a log line when it cannot be read
    /// (once per name when it is missing).
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;
    /// Returns the contents of the file `name`; "" with a log line when it cannot be read
    /// (once per name when it is missing).
    std::string getStringFromFile(const std::string& name) const;
    /// Reads the whole file at `path` (not looked up in the search paths) into `contents`;
    /// false with errno saying why when it cannot, leaving `contents` as it was.
    static bool readFile(const std::string& path, std::string& contents);

    /// Names the application's own writable directory, which the application does once at
    /// start-up: `name` is its folder under $XDG_DATA_HOME or ~/.local/share, and the
    /// environment variable `dataDirVariable` (when not empty) moves it anywhere. Until
    /// then the folder is named after the program's file.
    void setApplicationName(const std::string& name, const std::string& dataDirVariable);

    /// Names the files that the application's stores keep in the writable directory, whose
    /// unfinished writes getWritablePath() removes.
    void setStoreFiles(const std::vector<std::string>& names);

    /// Returns the per-user writable directory, ending with '/' and created on first use:
    /// the one set by setWritablePath(), else the application's data directory variable,
    /// else $XDG_DATA_HOME/NAME/, else ~/.local/share/NAME/. On creating it, it also removes
    /// the unfinished files ("FILE.tmp-XXXXXX") that writes of the store files killed half
    /// way left in it; nothing else, and nothing beside the targets of its links.
    std::string getWritablePath();
    /// Returns the directory that getWritablePath() gives, without creating it or touching
    /// anything in it (a program locks it before it reads or writes there).
    std::string locateWritablePath() const;
    /// Makes `dir` the writable directory from now on, whatever the environment says.
    void setWritablePath(const std::string& dir);

    /// Whether a write also syncs its directory, which makes the rename itself survive a
    /// power cut; without it the file is complete and in place, but a power cut may still
    /// bring back the old one until syncDirectoryOf() runs.
    enum class DirectorySync { Now, Later };

    /// Replaces the file at `path` with `bytes` so that a crash leaves either the old or
    /// the new file, never a mix: writes beside it, syncs, renames, syncs the directory
    /// (unless told Later). A symbolic link stays a link: the file at the end of its chain
    /// is the one replaced, beside itself, when it is a regular file of the player's in a
    /// folder of the player's (see ResolvedFile); any other link fails, as do a link to
    /// nothing and a loop of links. The new file keeps the old one's permissions (a first
    /// one gets what the umask allows). Returns true on success; on failure the old file
    /// stays as it was, with one log line per file and cause. A damaged file that could not
    /// be kept aside is never replaced.
    bool writeFileAtomically(const std::string& path, const std::string& bytes,
                             DirectorySync sync = DirectorySync::Now);
    /// Syncs the folder that the last write of `path` told Later renamed its file in (for a
    /// link, the one holding its target then), so that the rename is durable; returns true
    /// on success or when there is nothing to sync, logs a line on failure.
    bool syncDirectoryOf(const std::string& path);
    /// Calls `hook` (nothing when empty) with the path of every file that
    /// writeFileAtomically() replaced, on the writing thread, once the file is in place. The
    /// browser build copies the writable directory into the page's storage there.
    void setWriteHook(std::function<void(const std::string& path)> hook);
    /// Calls `hook` (nothing when empty) with the path of every write once its file is
    /// resolved and before anything is written; tests change the files under a write there.
    void setResolvedHook(std::function<void(const std::string& path)> hook);

    /// Returns the dictionary held in the property-list file `name` (found as by
    /// fullPathForFilename()). A missing file, or one that is not a dictionary, gives an
    /// empty map and one log line; such a file in the writable directory is first renamed
    /// aside with a ".bad" suffix, the newest of at most ten (a link's target is copied
    /// aside beside itself), so no later write replaces it unseen. When it cannot be kept
    /// aside, it stays in place and writes to it fail for the rest of the process.
    ValueMap getValueMapFromFile(const std::string& name);
    /// Writes `map` as a property list to `path`, atomically; returns true on success.
    bool writeToFile(const ValueMap& map, const std::string& path,
                     DirectorySync sync = DirectorySync::Now);

private:
    friend class LazyInstance<FileUtils>;
    FileUtils() = default;

    std::string findFile(const std::string& name) const;
    std::string chooseWritablePath() const;
    bool isInWritableDirectory(const std::string& path);
    void callHook(const std::function<void(const std::string&)>& hook, const std::string& path);
    bool syncFolderOf(const std::string& path, const ResolvedFile& file);
    std::string keepAside(const std::string& path, const std::string& bytes);
    bool isHeldDamaged(const std::string& path) const;

    mutable std::mutex m_mutex;
    std::vector<std::string> m_searchPaths;
    std::string m_applicationName;
    std::string m_dataDirVariable;
    std::string m_writablePath;
    std::string m_createdWritablePath;
    std::vector<std::string> m_storeFiles;
    std::set<std::string> m_heldDamaged;  // damaged files that could not be kept aside
    // The folders of writes told Later, by path, until syncDirectoryOf() syncs them.
    std::map<std::string, std::unique_ptr<ResolvedFile>> m_unsyncedFolders;
    std::function<void(const std::string&)> m_writeHook;
    std::function<void(const std::string&)> m_resolvedHook;
};

}  // namespace engine
