#pragma once

#include <string>

namespace harness {

/// A fresh, empty writable directory for one test. While it lives, FileUtils and
/// POPRUSH_DATA_DIR point at it (FileUtils keeps its search paths); when it goes, the
/// settings store and FileUtils instances are destroyed, so the next test starts from fresh
/// ones, and the directory is removed with everything in it.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    /// Returns the directory, ending with '/'.
    const std::string& path() const { return m_path; }
    /// Returns the path of `name` inside the directory.
    std::string file(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
    std::string m_previousDataDir;
    bool m_hadDataDir = false;
};

}  // namespace harness
