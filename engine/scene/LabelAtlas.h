#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

/// A line of text drawn from a character map: one image of equal cells, left
/// to right and then top to bottom, the first cell showing `startChar`. Its
/// content size is exactly (characters x item width, item height), so layout
/// is exact; anchored at its centre. A character without a cell in the map
/// takes its place but draws nothing.
class LabelAtlas : public Node {
public:
    /// A new autoreleased label showing `text` from the image asset
    /// `charMapFile`. A missing image logs a line and gives a label of the
    /// right size that draws nothing.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, int startChar);

    /// Shows `text`; the content size follows its length.
    void setString(const std::string& text);
    /// The text shown.
    const std::string& getString() const { return m_text; }
    /// The character map (held by the label), or null when it is missing.
    Texture2D* getTexture() const { return m_texture.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    LabelAtlas(Texture2D* texture, int itemWidth, int itemHeight, int startChar);

    /// The cell of `c` in the map, or false when the map has none for it.
    bool cellOf(unsigned char c, Rect& cell) const;

    RefPtr<Texture2D> m_texture;
    int m_itemWidth;
    int m_itemHeight;
    int m_startChar;
    std::string m_text;
};

}  // namespace engine
