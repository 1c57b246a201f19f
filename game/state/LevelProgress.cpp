#include "game/state/LevelProgress.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "game/state/FileData.h"
#include "game/state/GameData.h"
#include "game/state/ModeType.h"
#include "game/state/Settings.h"

namespace {

// The session keeps the level reached of each mode in a field of its own.
void setLevelReachedIn(int mode, int level) {
    GameData* data = GameData::getIns();
    switch (mode) {
        case MODE_EASY:
            data->setMode1_Level_Num(level);
            break;
        case MODE_NORMAL:
            data->setMode2_Level_Num(level);
            break;
        case MODE_HARD:
            data->setMode3_Level_Num(level);
            break;
        default:
            break;
    }
}

// Every mode's level reached goes to the store; the store writes only what changed, so
// the level's last frame pays one file sync at most. Returns true when the store holds them.
bool storeLevelsReached() {
    GameData* data = GameData::getIns();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(settings::kMode1LevelNum, data->getMode1_Level_Num());
    store->setIntegerForKey(settings::kMode2LevelNum, data->getMode2_Level_Num());
    store->setIntegerForKey(settings::kMode3LevelNum, data->getMode3_Level_Num());
    return store->flush();
}

// The records on disk open the new level, but the settings could not be told: the records
// go back to what they were, so that both name the old level reached again.
void putRecordsBack(int mode, const RecordMap& onDisk, int levelReached) {
    setLevelReachedIn(mode, levelReached);
    storeLevelsReached();
    const bool putBack = FileData::getIns()->saveDateByMode(static_cast<ModeType>(mode), onDisk);
    engine::log(putBack ? "LevelProgress: the settings cannot be written, so the records of mode "
                          "%d are put back as they were, with level %d reached"
                        : "LevelProgress: the settings cannot be written, nor the records of "
                          "mode %d put back: they open levels past level %d until a save works",
                mode, levelReached);
}

}  // namespace

int levelReachedIn(int mode) {
    GameData* data = GameData::getIns();
    switch (mode) {
        case MODE_EASY:
            return data->getMode1_Level_Num();
        case MODE_NORMAL:
            return data->getMode2_Level_Num();
        case MODE_HARD:
            return data->getMode3_Level_Num();
        default:
            return 0;
    }
}

// The records are written first, so that a crash between the two writes leaves the
// settings behind the records, never ahead of them.
void storeLevelProgress(int mode, const RecordMap& records, int levelReached) {
    FileData* files = FileData::getIns();
    const int reachedBefore = levelReachedIn(mode);
    const bool opensLevel = levelReached != reachedBefore;
    const RecordMap onDisk =
        opensLevel ? files->readDataByMode(static_cast<ModeType>(mode)) : RecordMap();
    const bool saved = files->saveDateByMode(static_cast<ModeType>(mode), records);
    GameData::getIns()->setValueMap(records);
    if (saved) {
        setLevelReachedIn(mode, levelReached);
    }
    if (!storeLevelsReached() && saved && opensLevel) {
        putRecordsBack(mode, onDisk, reachedBefore);
    }
}
