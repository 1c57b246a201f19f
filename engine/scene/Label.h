#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

/// A line of text in a TrueType font, rendered by the backend. Its content
/// size is exactly the rendered text's size; anchored at its centre. The text
/// is rendered again only when the text, the font or the size changes; its
/// colour is a tint, so colour changes cost nothing.
class Label : public Node {
public:
    /// A new autoreleased label of `text` (UTF-8) in the font asset
    /// `fontFile` at `fontSize`. A missing font or backend logs a line and
    /// gives a label that has no size and draws nothing.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize);

    /// Shows `text`; renders only when it differs from the text shown.
    void setString(const std::string& text);
    /// The text shown.
    const std::string& getString() const { return m_text; }
    /// Switches to the font asset `fontFile` at `fontSize`; renders only on a change.
    void setTTFConfig(const std::string& fontFile, float fontSize);
    /// The font asset and size in use.
    const std::string& getFontFile() const { return m_fontFile; }
    float getFontSize() const { return m_fontSize; }
    /// The text's own colour (white by default), multiplied by the node's colour and opacity.
    void setTextColor(const Color4B& color) { m_textColor = color; }
    /// The text's own colour.
    const Color4B& getTextColor() const { return m_textColor; }
    /// The rendered text (held by the label), or null when nothing is rendered.
    Texture2D* getTexture() const { return m_texture.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    Label(const std::string& fontFile, float fontSize);
    void render();

    RefPtr<Texture2D> m_texture;
    std::string m_text;
    std::string m_fontFile;
    float m_fontSize;
    Color4B m_textColor;
};

}  // namespace engine
