#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// One picture cut out of a texture: where it lies in the texture and, for a
/// trimmed picture, how it sits in the untrimmed original.
class SpriteFrame : public Ref {
public:
    /// A new autoreleased frame of `rect` (texture pixels, origin top left) in
    /// `texture` (retained), untrimmed; null when `texture` is null.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    /// The same for a trimmed picture: `offset` moves the centre of `rect` from
    /// the centre of the original picture of `originalSize` (y up).
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, const Vec2& offset,
                               const Size& originalSize);

    /// The texture, held by the frame.
    Texture2D* getTexture() const { return m_texture.get(); }
    /// The picture's pixels in the texture, origin at the texture's top left.
    const Rect& getRect() const { return m_rect; }
    /// The centre of the pixels relative to the centre of the original (y up).
    const Vec2& getOffset() const { return m_offset; }
    /// The size of the untrimmed picture, which is a sprite's content size.
    const Size& getOriginalSize() const { return m_originalSize; }
    /// Where the pixels go within a sprite's content box (y up).
    Rect getDrawRect() const;
    /// The name the frame cache knows it by, or "".
    const std::string& getName() const { return m_name; }
    /// Names the frame (the frame cache does when it adds it).
    void setName(const std::string& name) { m_name = name; }

private:
    SpriteFrame(Texture2D* texture, const Rect& rect, const Vec2& offset, const Size& originalSize)
        : m_texture(texture), m_rect(rect), m_offset(offset), m_originalSize(originalSize) {}

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    Vec2 m_offset;
    Size m_originalSize;
    std::string m_name;
};

}  // namespace engine
