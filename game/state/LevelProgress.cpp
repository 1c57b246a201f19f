#include "game/state/LevelProgress.h"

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
// the level's last frame pays one file sync at most.
void storeLevelsReached() {
    GameData* data = GameData::getIns();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(settings::kMode1LevelNum, data->getMode1_Level_Num());
    store->setIntegerForKey(settings::kMode2LevelNum, data->getMode2_Level_Num());
    store->setIntegerForKey(settings::kMode3LevelNum, data->getMode3_Level_Num());
    store->flush();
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

void storeLevelProgress(int mode, const RecordMap& records, int levelReached) {
    const bool saved = FileData::getIns()->saveDateByMode(static_cast<ModeType>(mode), records);
    GameData::getIns()->setValueMap(records);
    if (saved) {
        setLevelReachedIn(mode, levelReached);
    }
    storeLevelsReached();
}
