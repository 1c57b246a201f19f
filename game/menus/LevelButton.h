#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

/// One level of the paged level view: the locked or open picture, the level's number
/// and the strip of stars earned above it. It only draws; the view handles its touches
/// and marks it pressed. Positioned by its top-left corner.
class LevelButton : public engine::Node {
public:
    /// Returns a new autoreleased button for level `levelId` (from 1), locked or not,
    /// with `starNum` stars, or null.
    static LevelButton* create(bool isLock, int starNum, int levelId);

    /// Builds the picture, number and star strip from the properties, read once here;
    /// false only when the node cannot be made.
    bool init() override;

    /// Returns whether the level cannot be played yet.
    virtual bool getIsLock() const { return m_isLock; }
    /// Stores whether the level cannot be played yet.
    virtual void setIsLock(bool value) { m_isLock = value; }
    /// Returns the stars earned in the level.
    virtual int getStarNum() const { return m_starNum; }
    /// Stores the stars earned in the level.
    virtual void setStarNum(int value) { m_starNum = value; }
    /// Returns the level number, from 1.
    virtual int getLevelId() const { return m_levelId; }
    /// Stores the level number.
    virtual void setLevelId(int value) { m_levelId = value; }
    /// Returns the button's picture (owned by the button), which shrinks while pressed.
    virtual engine::Sprite* getIcon() const { return m_icon; }
    /// Stores the button's picture (not added as a child).
    virtual void setIcon(engine::Sprite* value) { m_icon = value; }
    /// Returns whether the button is being pressed.
    virtual bool getIsSelect() const { return m_isSelect; }
    /// Stores whether the button is being pressed.
    virtual void setIsSelect(bool value) { m_isSelect = value; }

private:
    LevelButton() = default;
    void addAboveIcon(engine::Node* node);
    engine::Node* makeNumber() const;

    bool m_isLock = false;
    int m_starNum = 0;
    int m_levelId = 0;
    engine::Sprite* m_icon = nullptr;
    bool m_isSelect = false;
};
