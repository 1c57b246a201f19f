#include "board/BurstFactory.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/AssetDictionary.h"
#include "engine/scene/ParticleSystem.h"

BurstFactory::BurstFactory(const std::string& plistFile) : m_name(plistFile) {
    std::string path;
    m_loaded = engine::AssetDictionary::read(plistFile, "PopNodeLayer", m_description, path);
    m_folder = engine::AssetDictionary::folderOf(path);
    // Every burst gets the texture of its tile's colour, so the description's own
    // texture is never loaded.
    m_description.erase("textureFileName");
    for (int colour = 1; colour <= kColours; ++colour) {
        m_textures[colour] = engine::TextureCache::getInstance()->addImage(
            "effect/lizi_" + std::to_string(colour) + ".png");
    }
}

engine::ParticleSystem* BurstFactory::make(int colour) const {
    if (!m_loaded) {
        return nullptr;
    }
    engine::ParticleSystem* burst =
        engine::ParticleSystem::createWithDictionary(m_description, m_folder, m_name);
    if (!burst) {
        return nullptr;
    }
    engine::Texture2D* texture =
        colour >= 1 && colour <= kColours ? m_textures[colour].get() : nullptr;
    burst->setTextureWithRect(texture, engine::Rect(0, 0, 128, 128));
    burst->setAutoRemoveOnFinish(true);
    return burst;
}
