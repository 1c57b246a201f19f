/*
 * Shows a text as one tinted texture. The setters compare the new value with the stored one and
 * call render() on a change, which replaces the texture and the content size together. draw() only
 * tints and places that texture, and a null one means there is nothing to show.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLoader.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// Treats both values as fractions of 255 and rounds down: 255 leaves the other unchanged, and 128
// with 128 gives 16384 / 255 = 64. The product is computed as int, so it does not wrap at 8 bits.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

}  // namespace

Label::Label(const std::string& fontFile, float fontSize)
    : m_fontFile(fontFile), m_fontSize(fontSize) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    auto* label = new Label(fontFile, fontSize);
    label->autorelease();
    label->m_text = text;
    label->render();
    return label;
}

void Label::setString(const std::string& text) {
    if (text != m_text) {
        m_text = text;
        render();
    }
}

void Label::setTTFConfig(const std::string& fontFile, float fontSize) {
    if (fontFile != m_fontFile || fontSize != m_fontSize) {
        m_fontFile = fontFile;
        m_fontSize = fontSize;
        render();
    }
}

void Label::render() {
    // The old texture and size go first, so each early return below leaves an empty label instead
    // of the former text.
    m_texture = RefPtr<Texture2D>();
    setContentSize(Size());
    if (m_text.empty()) {
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(m_fontFile)) {
        logOnce("Label: cannot find font \"%s\"", m_fontFile.c_str());
        return;
    }
    TextureLoader* loader = TextureLoader::getInstance();
    if (!loader) {
        logOnce("Label: no backend to render font \"%s\"", m_fontFile.c_str());
        return;
    }
    // White text, so that colour is a tint; the loader logs a font it cannot use.
    m_texture = loader->renderText(files->fullPathForFilename(m_fontFile), m_fontSize, m_text,
                                   Color3B::WHITE);
    if (m_texture) {
        setContentSize(m_texture->getContentSize());
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!m_texture || getOpacity() == 0) {
        return;
    }
    const Color3B& node = getColor();
    Color4B tint(multiply(m_textColor.r, node.r), multiply(m_textColor.g, node.g),
                 multiply(m_textColor.b, node.b), multiply(m_textColor.a, getOpacity()));
    const Size& size = m_texture->getContentSize();
    // Serves both as the source in pixels and as the place in the node, since one pixel is one
    // design unit.
    Rect all(0, 0, size.width, size.height);
    renderer.drawTexture(*m_texture, all, Quad::of(all, nodeToWorld), tint);
}

}  // namespace engine
