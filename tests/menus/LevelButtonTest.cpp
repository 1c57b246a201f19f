/*
 * Checks what a level button draws for a lock state, a star count and a level number. lookOf()
 * reduces a button to three strings by walking its icon's children, and the table test compares
 * them with the expected look before checking size, anchor and selection. A second test measures
 * the number label of a two-digit level.
 */
#include "game/menus/LevelButton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "tests/play/SceneFixture.h"

namespace {

using LevelButtonTest = SceneFixture;

// What a button shows above its picture and inside it.
struct Look {
    std::string picture;
    std::string inside;  // the number drawn inside the picture, or ""
    std::string above;   // the star strip's frame, the number, or ""
};

// Places each child of the icon by its y position: higher than the icon's height counts as above,
// the rest as inside. A label gives its text and a sprite its frame name. If two children share an
// area, the later one replaces the earlier.
Look lookOf(LevelButton* button) {
    Look look{button->getIcon()->getSpriteFrameName(), "", ""};
    const engine::Size icon = button->getIcon()->getContentSize();
    for (engine::Node* child : button->getIcon()->getChildren()) {
        const bool isAbove = child->getPositionY() > icon.height;
        std::string shown;
        if (auto* label = dynamic_cast<engine::LabelAtlas*>(child)) {
            shown = label->getString();
        } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            shown = sprite->getSpriteFrameName();
        }
        (isAbove ? look.above : look.inside) = shown;
    }
    return look;
}

TEST_F(LevelButtonTest, ShowsTheLockTheNumberAndTheStarsByItsRecord) {
    // Open buttons show the number inside and a star strip above for 0, 2 and 3 stars, but no
    // strip for 4 or -1. Locked buttons have nothing inside; with 0 stars the number moves above,
    // so level 40 shows "40" there.
    const struct {
        bool lock;
        int stars, level;
        Look look;
    } cases[] = {
        {false, 0, 1, {"level_page_unlock_btn.png", "1", "level_star_0.png"}},
        {false, 2, 7, {"level_page_unlock_btn.png", "7", "level_star_2.png"}},
        {false, 3, 12, {"level_page_unlock_btn.png", "12", "level_star_3.png"}},
        {false, 4, 5, {"level_page_unlock_btn.png", "5", ""}},
        {false, -1, 5, {"level_page_unlock_btn.png", "5", ""}},
        {true, 0, 40, {"level_page_lock_btn.png", "", "40"}},
        {true, 1, 9, {"level_page_lock_btn.png", "", "level_star_1.png"}},
        {true, 3, 9, {"level_page_lock_btn.png", "", "level_star_3.png"}},
    };
    for (const auto& c : cases) {
        LevelButton* button = LevelButton::create(c.lock, c.stars, c.level);
        ASSERT_NE(button, nullptr);
        const std::string name =
            std::to_string(c.level) + (c.lock ? " locked " : " open ") + std::to_string(c.stars);
        const Look look = lookOf(button);
        EXPECT_EQ(look.picture, c.look.picture) << name;
        EXPECT_EQ(look.inside, c.look.inside) << name;
        EXPECT_EQ(look.above, c.look.above) << name;
        EXPECT_EQ(button->getContentSize(), button->getIcon()->getContentSize()) << name;
        EXPECT_EQ(button->getAnchorPoint(), engine::Vec2(0, 1)) << name;
        EXPECT_FALSE(button->getIsSelect()) << name;
    }
}

// Two digits are one label, centred where a single digit would be.
TEST_F(LevelButtonTest, ATwoDigitNumberIsOneCentredLabel) {
    LevelButton* button = LevelButton::create(false, 0, 17);
    auto labels = m_harness.findAll<engine::LabelAtlas>(button);
    // One label per digit would give two here. The assertion also ends the test before labels[0]
    // is read from an empty vector.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getContentSize(), engine::Size(50, 30));
    const engine::Size icon = button->getIcon()->getContentSize();
    EXPECT_EQ(labels[0]->getPosition(), engine::Vec2(icon.width / 2, icon.height / 2 + 10));
}

}  // namespace
