// Reads outside bytes as a sprite sheet cut from a 256 x 256 texture, shows every frame it
// yields on a sprite and on a progress bar, draws them, and checks that every drawn
// rectangle lies inside the texture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "fuzz/FuzzPlist.h"
#include "fuzz/FuzzQuietLog.h"

namespace {

const float kTextureSide = 256;

/// Stops the run when asked to read pixels outside the texture.
class BoundsRenderer : public engine::Renderer {
public:
    void beginFrame() override {}
    void drawTexture(const engine::Texture2D&, const engine::Rect& source, const engine::Quad&,
                     const engine::Color4B&) override {
        if (source.getMinX() < 0 || source.getMinY() < 0 || source.getMaxX() > kTextureSide ||
            source.getMaxY() > kTextureSide) {
            __builtin_trap();
        }
    }
    void drawSolid(const engine::Quad&, const engine::Color4B&) override {}
    void endFrame() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value root;
    if (!fuzz::parsePlist(data, size, root)) {
        return 0;
    }
    engine::ValueMap sheet = root.asValueMap();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    engine::Texture2D* texture =
        engine::Texture2D::create(engine::Size(kTextureSide, kTextureSide), nullptr);
    cache->addSpriteFramesWithDictionary(sheet, texture, "fuzz input");

    BoundsRenderer renderer;
    engine::Sprite* sprite = engine::Sprite::create();
    engine::ProgressTimer* bar = engine::ProgressTimer::create(sprite);
    bar->setMidpoint(engine::Vec2(0, 0.5f));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    for (const auto& entry : sheet["frames"].asValueMap()) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(entry.first);
        if (!frame) {
            continue;  // left out as damaged
        }
        sprite->setSpriteFrame(frame);
        sprite->draw(renderer, engine::AffineTransform());
        bar->setContentSize(sprite->getContentSize());
        for (float percentage : {0.0f, 33.0f, 100.0f}) {
            bar->setPercentage(percentage);
            bar->draw(renderer, engine::AffineTransform());
        }
    }
    cache->removeSpriteFrames();
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
