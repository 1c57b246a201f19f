/*
 * Draws text from a picture that holds a grid of equal character cells. create() takes the picture
 * from the texture cache, setString() sizes the node, and draw() asks cellOf() for the cell of
 * each byte and places the cells side by side. A byte without a cell draws nothing but still takes
 * up its width.
 */
#include "engine/scene/LabelAtlas.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

// Negative cell sizes become 0, which cellOf() rejects before it divides by them.
LabelAtlas::LabelAtlas(Texture2D* texture, int itemWidth, int itemHeight, int startChar)
    : m_texture(texture),
      m_itemWidth(std::max(itemWidth, 0)),
      m_itemHeight(std::max(itemHeight, 0)),
      m_startChar(startChar) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               int itemWidth, int itemHeight, int startChar) {
    if (itemWidth <= 0 || itemHeight <= 0) {
        logOnce("LabelAtlas: cells of %d x %d in \"%s\" cannot be drawn", itemWidth, itemHeight,
                charMapFile.c_str());
    }
    auto* label = new LabelAtlas(TextureCache::getInstance()->addImage(charMapFile), itemWidth,
                                 itemHeight, startChar);
    label->autorelease();
    label->setString(text);
    return label;
}

void LabelAtlas::setString(const std::string& text) {
    m_text = text;
    // Counts bytes, so a UTF-8 character of several bytes is several cells wide.
    setContentSize(Size(static_cast<float>(m_itemWidth) * text.size(), m_itemHeight));
}

bool LabelAtlas::cellOf(unsigned char c, Rect& cell) const {
    if (!m_texture || m_itemWidth == 0 || m_itemHeight == 0) {
        return false;
    }
    const Size& size = m_texture->getContentSize();
    int columns = static_cast<int>(size.width) / m_itemWidth;
    int rows = static_cast<int>(size.height) / m_itemHeight;
    // Cells are numbered row by row from the top left. With 10 columns, cells of 20 x 30 and a
    // startChar of 48, 'A' (65) has index 17: column 7, row 1, so its cell starts at (140, 30).
    int index = static_cast<int>(c) - m_startChar;
    if (index < 0 || columns == 0 || index >= columns * rows) {
        return false;
    }
    cell = Rect(static_cast<float>(index % columns * m_itemWidth),
                static_cast<float>(index / columns * m_itemHeight), m_itemWidth, m_itemHeight);
    return true;
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (getOpacity() == 0) {
        return;
    }
    Color4B tint(getColor(), getOpacity());
    Rect cell;
    for (size_t i = 0; i < m_text.size(); ++i) {
        // The cast keeps bytes above 127 positive where char is signed.
        if (cellOf(static_cast<unsigned char>(m_text[i]), cell)) {
            Rect place(static_cast<float>(i * m_itemWidth), 0, m_itemWidth, m_itemHeight);
            renderer.drawTexture(*m_texture, cell, Quad::of(place, nodeToWorld), tint);
        }
    }
}

}  // namespace engine
