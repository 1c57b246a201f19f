#include "BoardFixture.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "state/GameConfig.h"
#include "state/GameData.h"

BoardFixture::BoardFixture() : m_backend(std::make_unique<engine::SdlBackend>()) {
    engine::Backend::setInstance(m_backend.get());
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
    GameData::getIns()->setNeedSound(true);
    startLevel(1, 1);
}

BoardFixture::~BoardFixture() {
    GameData::delIns();
    GameConfig::delIns();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::Backend::setInstance(nullptr);
}

void BoardFixture::startLevel(int mode, int level) {
    GameData::getIns()->setCurrentMode(mode);
    GameData::getIns()->setCurrentLevel(level);
    GameConfig::getIns()->initGameData(mode, level);
}
