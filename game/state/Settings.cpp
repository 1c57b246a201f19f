#include "state/Settings.h"

#include "engine/storage/UserDefault.h"
#include "state/GameData.h"

namespace {

void writeFirstRunDefaults(engine::UserDefault* store, GameData* data) {
    store->setBoolForKey(settings::kIsExist, true);
    store->setBoolForKey(settings::kIsNeedMusic, true);
    store->setBoolForKey(settings::kIsNeedSound, true);
    store->setIntegerForKey(settings::kMode1LevelNum, 1);
    store->setIntegerForKey(settings::kMode2LevelNum, 1);
    store->setIntegerForKey(settings::kMode3LevelNum, 1);
    data->setNeedMusic(true);
    data->setNeedSound(true);
    store->flush();
}

}  // namespace

void loadStartupSettings() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    GameData* data = GameData::getIns();
    if (!store->getBoolForKey(settings::kIsExist, false)) {
        writeFirstRunDefaults(store, data);
    }
    data->setNeedMusic(store->getBoolForKey(settings::kIsNeedMusic, false));
    data->setNeedSound(store->getBoolForKey(settings::kIsNeedSound, false));
    data->setMode1_Level_Num(store->getIntegerForKey(settings::kMode1LevelNum, 1));
    data->setMode2_Level_Num(store->getIntegerForKey(settings::kMode2LevelNum, 1));
    data->setMode3_Level_Num(store->getIntegerForKey(settings::kMode3LevelNum, 1));
}
