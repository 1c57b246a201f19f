#include "game/state/Settings.h"

#include "engine/storage/UserDefault.h"
#include "game/state/GameData.h"

namespace {

// "isExist" goes last: a launch killed half way through leaves a store that has not run yet,
// and the next launch writes every default again, instead of one whose missing switches
// read as off for good.
void writeFirstRunDefaults(engine::UserDefault* store, GameData* data) {
    store->setBoolForKey(settings::kIsNeedMusic, true);
    store->setBoolForKey(settings::kIsNeedSound, true);
    store->setIntegerForKey(settings::kMode1LevelNum, 1);
    store->setIntegerForKey(settings::kMode2LevelNum, 1);
    store->setIntegerForKey(settings::kMode3LevelNum, 1);
    store->setBoolForKey(settings::kIsExist, true);
    data->setNeedMusic(true);
    data->setNeedSound(true);
    store->flush();
}

// A store holding "isExist" has run before unless it says false: a value of another type
// (a hand-edited "true") is logged and must not bring the defaults back over the levels
// reached and the switches.
bool hasRunBefore(const engine::UserDefault* store) {
    return store->hasKey(settings::kIsExist) && store->getBoolForKey(settings::kIsExist, true);
}

}  // namespace

void loadStartupSettings() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    GameData* data = GameData::getIns();
    if (!hasRunBefore(store)) {
        writeFirstRunDefaults(store, data);
    }
    data->setNeedMusic(store->getBoolForKey(settings::kIsNeedMusic, false));
    data->setNeedSound(store->getBoolForKey(settings::kIsNeedSound, false));
    data->setMode1_Level_Num(store->getIntegerForKey(settings::kMode1LevelNum, 1));
    data->setMode2_Level_Num(store->getIntegerForKey(settings::kMode2LevelNum, 1));
    data->setMode3_Level_Num(store->getIntegerForKey(settings::kMode3LevelNum, 1));
}
