#pragma once

#include <sys/stat.h>

#include <string>

namespace engine {

/// A file to replace, resolved once into an open folder and a name in it. A symbolic link is
/// followed here and nowhere else, and only when every link of its chain is the player's own
/// and it ends at a regular file of the player's (or of root) in a folder of the player's:
/// a link planted by someone else, or one to a device, a FIFO or another user's file, is
/// refused. Every later step (the write, its mode, the rename, the folder's sync, a copy
/// kept aside) happens in that open folder, whatever the links say by then.
class ResolvedFile {
public:
    /// Resolves `path`; when it must not be written, isWritable() is false and cause() says
    /// why.
    explicit ResolvedFile(const std::string& path);
    /// Closes the folder.
    ~ResolvedFile();
    ResolvedFile(const ResolvedFile&) = delete;
    ResolvedFile& operator=(const ResolvedFile&) = delete;

    bool isWritable() const { return m_cause.empty(); }
    /// Why the file must not be written, in plain words; "" when it may.
    const std::string& cause() const { return m_cause; }

    /// Replaces the file with `bytes` through a new file beside it that is synced and
    /// renamed over it, with the old file's mode (a first one gets what the umask allows);
    /// returns 0, or the errno of the step that failed, with nothing left beside.
    int replace(const std::string& bytes);
    /// Syncs the folder, so that its renames survive a power cut; returns 0 or the errno.
    /// File systems that cannot sync a folder (EINVAL) count as synced.
    int syncFolder() const;
    /// Whether the folder could be opened for reading; one that cannot (mode 0300) takes
    /// files by name but cannot be synced.
    bool isFolderReadable() const { return m_folderReadable; }
    /// Keeps the file, whose content is `bytes`, beside itself as the newest of at most ten
    /// copies ("NAME.bad", "NAME.2.bad" ... "NAME.10.bad", oldest first), dropping the
    /// oldest; returns the copy's path, or "" when it cannot. A file reached through a link
    /// is copied, so the link stays a link.
    std::string keepAside(const std::string& bytes);

    /// Whether `name` is what an interrupted replace() of the file `of` leaves beside it:
    /// "OF.tmp-" and six letters or digits.
    static bool isLeftoverOf(const std::string& name, const std::string& of);

private:
    bool followLink(std::string& linkText);
    void checkLinkTarget();
    int writeAs(const std::string& name, const std::string& bytes);
    std::string copyName(int number) const;

    int m_folder = -1;
    bool m_folderReadable = false;
    std::string m_name;    // the file's name in the folder
    std::string m_target;  // its path as reached, for messages
    bool m_exists = false;
    bool m_throughLink = false;
    struct stat m_stat {};  // of the file, when it exists
    std::string m_cause;
};

}  // namespace engine
