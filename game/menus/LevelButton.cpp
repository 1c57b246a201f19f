/*
 * Draws a level button once from its lock state, stars and number. create() stores these
 * properties before init() reads them, so setting them later does not change the picture. The
 * number and stars are children of the icon, not of the button, and so scale along with it.
 */
#include "game/menus/LevelButton.h"

#include <string>

#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"

LevelButton* LevelButton::create(bool isLock, int starNum, int levelId) {
    auto* button = new LevelButton();
    button->setIsLock(isLock);
    button->setStarNum(starNum);
    button->setLevelId(levelId);
    return finishCreate(button, button->init());
}

// An open level shows its number inside the picture and its stars above it; a locked
// one shows its number above the lock instead, unless it has stars to show there.
bool LevelButton::init() {
    if (!Node::init()) {
        return false;
    }
    setIcon(engine::Sprite::createWithSpriteFrameName(getIsLock() ? "level_page_lock_btn.png"
                                                                  : "level_page_unlock_btn.png"));
    const engine::Size size = getIcon()->getContentSize();
    if (!getIsLock()) {
        engine::Node* number = makeNumber();
        number->setPosition(size.width / 2, size.height / 2 + 10);
        getIcon()->addChild(number);
    }
    setContentSize(size);
    // The anchor is the top-left corner, but children are still placed from the lower left, so
    // half the size centres the icon.
    setAnchorPoint({0, 1});
    getIcon()->setPosition(size.width / 2, size.height / 2);
    addChild(getIcon());
    const int stars = getStarNum();
    // Locked with 0 stars shows the number; locked with 2 shows the stars and no number; open with
    // 0 shows the "level_star_0.png" strip. A count outside 0 to 3 adds nothing here.
    if (stars == 0 && getIsLock()) {
        addAboveIcon(makeNumber());
    } else if (stars >= 0 && stars <= 3) {
        addAboveIcon(engine::Sprite::createWithSpriteFrameName("level_star_" +
                                                               std::to_string(stars) + ".png"));
    }
    return true;
}

engine::Node* LevelButton::makeNumber() const {
    return engine::LabelAtlas::create(std::to_string(getLevelId()), "fonts/number_font01.png", 25,
                                      30, '0');
}

void LevelButton::addAboveIcon(engine::Node* node) {
    const engine::Size icon = getIcon()->getContentSize();
    // Above an icon 80 high, a star strip 30 high is centred at y = 95, so its lower edge touches
    // the icon's top.
    node->setPosition(icon.width / 2, icon.height + node->getContentSize().height / 2);
    getIcon()->addChild(node);
}
