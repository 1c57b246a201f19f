// Reads outside bytes as a mode's level record file, plays every level start with those
// records, saves them again and checks that the saved file reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzDataDir.h"
#include "fuzz/FuzzQuietLog.h"

#include "game/state/FileData.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"

namespace {

const fuzz::DataDir& dataDir() {
    static const fuzz::DataDir dir("fuzz-records");
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dataDir().write("mode03.dat", data, size);

    RecordMap records = FileData::getIns()->readDataByMode(MODE_HARD);
    GameData::getIns()->setValueMap(records);
    for (int level = 1; level <= 41; ++level) {
        GameConfig::getIns()->initGameData(MODE_HARD, level);
    }
    FileData::getIns()->saveDateByMode(MODE_HARD, records);
    if (FileData::getIns()->readDataByMode(MODE_HARD) != records) {
        __builtin_trap();
    }
    dataDir().empty();
    return 0;
}
