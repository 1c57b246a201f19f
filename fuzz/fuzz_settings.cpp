// Reads outside bytes as the settings file, runs the start-up load on them twice (two
// launches) and checks that the second launch sees what the first one left.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "state/GameData.h"
#include "state/Settings.h"

namespace {

// One writable directory for the whole run, emptied after every input and removed at
// the end of the run.
class DataDir {
public:
    DataDir() {
        char pattern[] = "/tmp/fuzz-settings-XXXXXX";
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

struct Session {
    bool music;
    bool sound;
    int levels[3];

    bool operator!=(const Session& o) const {
        return music != o.music || sound != o.sound || levels[0] != o.levels[0] ||
               levels[1] != o.levels[1] || levels[2] != o.levels[2];
    }
};

Session launch() {
    engine::UserDefault::destroyInstance();
    GameData::delIns();
    loadStartupSettings();
    GameData* data = GameData::getIns();
    return {data->getNeedMusic(),
            data->getNeedSound(),
            {data->getMode1_Level_Num(), data->getMode2_Level_Num(), data->getMode3_Level_Num()}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(dataDir() + "UserDefault.xml", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Session first = launch();
    if (!engine::UserDefault::getInstance()->getBoolForKey("isExist", false)) {
        __builtin_trap();
    }
    if (launch() != first) {
        __builtin_trap();
    }
    emptyDataDir();
    return 0;
}
