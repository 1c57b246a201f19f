/*
 * Builds one particle system per colour in advance and hands out copies on request. The
 * constructor reads the description once and fills the prototype slots in order; make() picks a
 * slot and clones it. When reading or building fails the constructor just returns, the slots not
 * yet filled stay null, and callers must expect null from make().
 */
#include "game/board/BurstFactory.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/AssetDictionary.h"
#include "engine/scene/ParticleSystem.h"

BurstFactory::BurstFactory(const std::string& plistFile) {
    engine::ValueMap description;
    std::string path;
    if (!engine::AssetDictionary::read(plistFile, "PopNodeLayer", description, path)) {
        return;
    }
    // Every burst gets the texture of its tile's colour, so the description's own
    // texture is never loaded.
    description.erase("textureFileName");
    // Slot 0 is the one without a texture, so the loop includes kColours and fills slots 0 to 7.
    for (int colour = 0; colour <= kColours; ++colour) {
        engine::ParticleSystem* burst = engine::ParticleSystem::createWithDictionary(
            description, engine::AssetDictionary::folderOf(path), plistFile);
        if (!burst) {
            return;
        }
        engine::Texture2D* texture = colour == 0
                                         ? nullptr
                                         : engine::TextureCache::getInstance()->addImage(
                                               "effect/lizi_" + std::to_string(colour) + ".png");
        burst->setTextureWithRect(texture, engine::Rect(0, 0, 128, 128));
        burst->setAutoRemoveOnFinish(true);
        m_prototypes[colour] = burst;
    }
}

BurstFactory::~BurstFactory() = default;

engine::ParticleSystem* BurstFactory::make(int colour) const {
    // A colour outside the range, such as 8 or -1, falls back to slot 0 instead of indexing past
    // the array.
    const auto& prototype = m_prototypes[colour >= 1 && colour <= kColours ? colour : 0];
    return prototype ? prototype->clone() : nullptr;
}
