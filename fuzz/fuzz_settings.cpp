// Reads outside bytes as the settings file, runs the start-up load on them twice (two
// launches) and checks that the second launch sees what the first one left.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzDataDir.h"
#include "fuzz/FuzzQuietLog.h"

#include "engine/storage/UserDefault.h"
#include "game/state/GameData.h"
#include "game/state/Settings.h"

namespace {

const fuzz::DataDir& dataDir() {
    static const fuzz::DataDir dir("fuzz-settings");
    return dir;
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
    dataDir().write("UserDefault.xml", data, size);

    // Whatever the file held, a launch leaves a store that has run: the first run writes
    // "isExist", and a store that held it already keeps it.
    Session first = launch();
    if (!engine::UserDefault::getInstance()->hasKey("isExist")) {
        __builtin_trap();
    }
    if (launch() != first) {
        __builtin_trap();
    }
    dataDir().empty();
    return 0;
}
