#pragma once

// A writable directory for a whole fuzz run, for the entry points that feed
// outside bytes to the game as one of its own files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/FileUtils.h"

namespace fuzz {

/// A fresh directory in memory (/dev/shm, else /tmp), made the engine's writable
/// directory for the run and removed at its end; never the player's own directory.
/// In memory, the syncs that make every save durable cost nothing, and the run goes
/// at the speed of the readers it is there for.
class DataDir {
public:
    explicit DataDir(const std::string& name) {
        std::error_code ignored;
        const char* base = std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/" + name + "-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_path = pattern + "/";
        engine::FileUtils::getInstance()->setWritablePath(m_path);
    }
    ~DataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    /// Writes `size` bytes of `data` as the file `name` in the directory.
    void write(const std::string& name, const uint8_t* data, size_t size) const {
        std::ofstream(m_path + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    /// Removes every file, so the next input starts from an empty directory.
    void empty() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(m_path, ignored)) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }

private:
    std::string m_path;
};

}  // namespace fuzz
