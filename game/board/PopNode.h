#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

/// One tile of the board: a plain node carrying the tile's picture, its cell, its
/// colour, its mark and the art variant of its colour 1 picture. The board creates one
/// per cell and reuses it for the whole play: a popped tile is hidden, moved to the top
/// of its column and reborn with the new colour its level drew.
class PopNode : public engine::Node {
public:
    /// The colour numbers 1 to 7 (0 is no colour).
    enum m_iconType : int {
        ICON_1 = 1,
        ICON_2,
        ICON_3,
        ICON_4,
        ICON_5,
        ICON_6,
        ICON_7,
    };

    /// A new autoreleased tile of art variant `iconNo` and colour `type` (1 to 7), or null.
    static PopNode* create(int iconNo, int type);
    using Node::init;
    /// Takes art variant `iconNo` and colour `type` and makes the picture; false only
    /// when the base node cannot be used.
    bool init(int iconNo, int type);

    /// Gives the tile colour `type` (1 to 7), shows it, grows its picture in from scale
    /// 0.1 and opacity 0 over 0.6 s and clears its mark.
    void reBorn(int type);
    /// Hides the tile at once; its cell, colour and mark stay.
    void destroy();

    /// Returns the row of the tile's cell (0 = bottom).
    virtual int getRow() const { return m_row; }
    /// Stores the row; does not move the tile.
    virtual void setRow(int row) { m_row = row; }
    /// Returns the column of the tile's cell (0 = left).
    virtual int getCol() const { return m_col; }
    /// Stores the column; does not move the tile.
    virtual void setCol(int col) { m_col = col; }
    /// Returns the colour number.
    virtual m_iconType getType() const { return m_type; }
    /// Stores the colour number; the picture changes only with reBorn.
    virtual void setType(m_iconType type) { m_type = type; }
    /// Returns whether the tile is marked as part of the current group.
    virtual bool getisSelect() const { return m_isSelect; }
    /// Stores the mark.
    virtual void setisSelect(bool select) { m_isSelect = select; }
    /// Returns the art variant of colour 1, 1 to 4.
    virtual int getIconNo() const { return m_iconNo; }
    /// Stores the art variant.
    virtual void setIconNo(int iconNo) { m_iconNo = iconNo; }

    /// Returns the picture, a child of the tile.
    engine::Sprite* getSprite() const { return m_sprite; }

protected:
    PopNode() = default;

private:
    std::string frameName() const;

    engine::Sprite* m_sprite = nullptr;
    int m_row = 0;
    int m_col = 0;
    m_iconType m_type = static_cast<m_iconType>(0);
    bool m_isSelect = false;
    int m_iconNo = 1;
};
