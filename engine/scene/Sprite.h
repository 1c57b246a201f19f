#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;

/// A picture: a whole image file, a rectangle of a texture or a named frame
/// of a sprite sheet. Anchored at its centre; drawn tinted by its colour and
/// opacity (white and 255 draw the pixels unchanged).
///
/// A picture that cannot be found gives a sprite that draws nothing and has
/// no size, after one log line naming it, so a missing asset never stops a
/// screen from being built.
class Sprite : public Node {
public:
    /// A new autoreleased sprite without a picture.
    static Sprite* create();
    /// A new autoreleased sprite of the image asset `file`.
    static Sprite* create(const std::string& file);
    /// A new autoreleased sprite of the frame `frameName` of the frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    /// A new autoreleased sprite of `frame` (retained through its texture).
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A new autoreleased sprite of all of `texture` (retained).
    static Sprite* createWithTexture(Texture2D* texture);
    /// A new autoreleased sprite of `rect` (texture pixels, origin top left) of `texture`.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    /// Shows `frame`: its texture, rectangle and original size (the content
    /// size). A null frame changes nothing.
    void setSpriteFrame(SpriteFrame* frame);
    /// Shows the frame `frameName` of the frame cache; an unknown name logs a
    /// line and changes nothing.
    void setSpriteFrame(const std::string& frameName);
    /// Shows all of `texture` (retained); the content size becomes its size.
    void setTexture(Texture2D* texture);
    /// Shows `rect` (texture pixels, origin top left) of the current texture;
    /// the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);

    /// The name of the frame last shown, or "" for a sprite of a file or texture.
    const std::string& getSpriteFrameName() const { return m_frameName; }
    /// The texture shown (held by the sprite), or null.
    Texture2D* getTexture() const { return m_texture.get(); }
    /// The pixels shown, in texture pixels with the origin at the top left.
    const Rect& getTextureRect() const { return m_textureRect; }
    /// Where those pixels go within the content box (a trimmed frame fills part of it).
    const Rect& getDrawRect() const { return m_drawRect; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite();

private:
    RefPtr<Texture2D> m_texture;
    Rect m_textureRect;
    Rect m_drawRect;
    std::string m_frameName;
};

}  // namespace engine
