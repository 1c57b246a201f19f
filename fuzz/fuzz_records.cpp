// Reads outside bytes as a mode's level record file, plays every level start with those
// records, saves them again and checks that the saved file reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/FileUtils.h"
#include "state/FileData.h"
#include "state/GameConfig.h"
#include "state/GameData.h"

namespace {

// One writable directory for the whole run, emptied after every input and removed at
// the end of the run.
class DataDir {
public:
    DataDir() {
        char pattern[] = "/tmp/fuzz-records-XXXXXX";
        // Never fall back to the player's own directory.
        if (!mkdtemp(pattern)) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_path = std::string(pattern) + "/";
        engine::FileUtils::getInstance()->setWritablePath(m_path);
    }
    ~DataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

const std::string& dataDir() {
    static const DataDir dir;
    return dir.path();
}

void emptyDataDir() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir(), ignored)) {
        std::filesystem::remove(entry.path(), ignored);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(dataDir() + "mode03.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    RecordMap records = FileData::getIns()->readDataByMode(MODE_HARD);
    GameData::getIns()->setValueMap(records);
    for (int level = 1; level <= 41; ++level) {
        GameConfig::getIns()->initGameData(MODE_HARD, level);
    }
    FileData::getIns()->saveDateByMode(MODE_HARD, records);
    if (FileData::getIns()->readDataByMode(MODE_HARD) != records) {
        __builtin_trap();
    }
    emptyDataDir();
    return 0;
}
