/*
 * Keeps a texture, the rectangle of it to show and the rectangle it fills in the content box, and
 * draws them as one tinted quad. The setters keep these and the content size in step, and each
 * factory starts from an empty sprite. Null frames and textures are ignored, so a failed lookup
 * leaves a new sprite blank.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& file) {
    // The texture cache logs the missing file.
    return createWithTexture(TextureCache::getInstance()->addImage(file));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frameName);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    Sprite* sprite = createWithTexture(texture);
    // Without this test a missing texture would still give the sprite the rectangle's size.
    if (texture) {
        sprite->setTextureRect(rect);
    }
    return sprite;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    // Does not go through setTextureRect(), which would shrink the content size of a trimmed frame
    // to its remaining pixels.
    m_texture = frame->getTexture();
    m_textureRect = frame->getRect();
    m_drawRect = frame->getDrawRect();
    m_frameName = frame->getName();
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    // The frame cache logs an unknown name.
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        return;
    }
    m_texture = texture;
    // The picture no longer comes from a frame. setTextureRect() alone leaves the name in place.
    m_frameName.clear();
    const Size& size = texture->getContentSize();
    setTextureRect(Rect(0, 0, size.width, size.height));
}

void Sprite::setTextureRect(const Rect& rect) {
    m_textureRect = rect;
    // The pixels fill the whole content box: a 40 by 20 rectangle is drawn at (0, 0), 40 wide and
    // 20 high.
    m_drawRect = Rect(0, 0, rect.size.width, rect.size.height);
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!m_texture || getOpacity() == 0) {
        return;
    }
    renderer.drawTexture(*m_texture, m_textureRect, Quad::of(m_drawRect, nodeToWorld),
                         Color4B(getColor(), getOpacity()));
}

}  // namespace engine
