/*
 * Builds autoreleased frames and works out where a trimmed picture's pixels sit inside its
 * untrimmed box.
 */
#include "engine/scene/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, Vec2(0, 0), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, const Vec2& offset,
                                 const Size& originalSize) {
    if (!texture) {
        return nullptr;
    }
    auto* frame = new SpriteFrame(texture, rect, offset, originalSize);
    frame->autorelease();
    return frame;
}

Rect SpriteFrame::getDrawRect() const {
    // Centres the pixels in the original box, then shifts them: 60 wide in 100 with offset 5 gives
    // 20 + 5 = 25.
    float x = (m_originalSize.width - m_rect.size.width) / 2 + m_offset.x;
    float y = (m_originalSize.height - m_rect.size.height) / 2 + m_offset.y;
    return Rect(x, y, m_rect.size.width, m_rect.size.height);
}

}  // namespace engine
