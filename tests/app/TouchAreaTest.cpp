// Every button of every screen takes touches on at least 60 x 60 design units, as large as
// a fingertip on the narrowest phone, measured with the hit test the screen really uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LevelButton.h"
#include "game/menus/LevelChoiceScene.h"
#include "game/menus/ModeChoiceScene.h"
#include "game/menus/OptionDialog.h"
#include "game/play/FailDialog.h"
#include "game/play/PauseDialog.h"
#include "game/play/SuccessDialog.h"
#include "game/state/GameData.h"
#include "tests/play/SceneFixture.h"

namespace {

constexpr float kFingertip = 60;

/// The picture a button shows: its sprite-sheet frame, or the file it was made from.
std::string pictureOf(engine::Node* node) {
    if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(node)) {
        return pictureOf(toggle->getSelectedItem());
    }
    if (auto* item = dynamic_cast<engine::MenuItemImage*>(node)) {
        return pictureOf(item->getNormalImage());
    }
    if (dynamic_cast<LevelButton*>(node)) {
        return "level button";
    }
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (!sprite) {
        return "?";
    }
    if (!sprite->getSpriteFrameName().empty()) {
        return sprite->getSpriteFrameName();
    }
    const std::string& path = sprite->getTexture()->getPath();
    return path.substr(path.rfind("/img/") + 1);
}

/// Whether every point of a fingertip's square about the centre of `button`'s touch area
/// lands on it.
bool takesAFingertip(const engine::Node* button) {
    const engine::Size& size = button->getContentSize();
    const engine::Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
    const float half = kFingertip / 2 - 0.01f;
    for (float dx : {-half, half}) {
        for (float dy : {-half, half}) {
            if (!button->containsWorldPoint(centre + engine::Vec2(dx, dy))) {
                return false;
            }
        }
    }
    return true;
}

class TouchAreaTest : public SceneFixture {
protected:
    /// The menus' items under `root` that a touch can reach, the level choice's level
    /// buttons and the mode choice's cards, each of which tests touches on its own box.
    std::vector<engine::Node*> buttonsOf(engine::Node* root) {
        std::vector<engine::Node*> buttons;
        for (engine::MenuItem* item : m_harness.findAll<engine::MenuItem>(root)) {
            // A toggle's states are items of their own, which it shows one at a time.
            if (!dynamic_cast<engine::MenuItemToggle*>(item->getParent())) {
                buttons.push_back(item);
            }
        }
        for (LevelButton* button : m_harness.findAll<LevelButton>(root)) {
            buttons.push_back(button);
        }
        for (engine::Sprite* card : m_harness.findSpritesWithFrame("choice_item_bg.png", root)) {
            buttons.push_back(card);
        }
        return buttons;
    }

    void endLevel(bool passed) {
        playLevel(1, 1);
        finishLevelWith(passed ? GameData::getIns()->getLimitScore() + 1 : 0);
        m_harness.advance(1.0f);  // the panel has popped in to its full size
    }
    void showLevelChoice() {
        GameData::getIns()->setCurrentMode(1);
        m_harness.run(LevelChoiceScene::createScene(m_navigation));
    }
};

TEST_F(TouchAreaTest, EveryButtonOfEveryScreenTakesAFingertip) {
    struct Screen {
        const char* name;
        std::function<engine::Node*()> open;  // shows the screen, returns what holds its buttons
        std::vector<std::string> buttons;     // their pictures, in any order
    };
    const std::vector<std::string> sixteenLevels(16, "level button");
    const Screen screens[] = {
        {"level in play",
         [&] {
             playLevel(1, 1);
             return m_harness.scene();
         },
         {"img/icon_pic_time.png", "img/icon_pic_bang.png", "pause.png"}},
        {"pause dialog",
         [&] {
             playLevel(1, 1);
             tapFrame("pause.png");
             m_harness.advance(1.0f);
             return shown<PauseDialog>();
         },
         {"again_btn.png", "return_btn.png", "resume_btn.png"}},
        {"fail dialog",
         [&] {
             endLevel(false);
             return shown<FailDialog>();
         },
         {"again_btn.png", "return_btn.png"}},
        {"success dialog",
         [&] {
             endLevel(true);
             return shown<SuccessDialog>();
         },
         {"again_btn.png", "return_btn.png", "next_btn.png"}},
        {"mode choice",
         [&] {
             m_harness.run(ModeChoiceScene::createScene(m_navigation));
             return m_harness.scene();
         },
         {"choice_item_bg.png", "choice_item_bg.png", "choice_item_bg.png"}},
        {"level choice",
         [&] {
             showLevelChoice();
             return m_harness.scene();
         },
         {}},
        {"option dialog",
         [&] {
             GameData::getIns()->setNeedMusic(true);  // one switch on, one off
             GameData::getIns()->setNeedSound(false);
             showLevelChoice();
             tapFrame("setting.png");
             m_harness.advance(1.0f);
             return shown<OptionDialog>();
         },
         {"setting_btn_open.png", "setting_btn_close.png", "setting_submit.png"}},
    };
    for (const Screen& screen : screens) {
        std::vector<std::string> expected = screen.buttons;
        if (std::string(screen.name) == "level choice") {
            // A mode of 20 levels: 16 on the first page, 4 on the second.
            expected.assign(20, "level button");
            expected.insert(expected.end(), {"exit.png", "setting.png"});
        }
        engine::Node* root = screen.open();
        ASSERT_NE(root, nullptr) << screen.name;
        std::vector<std::string> found;
        for (engine::Node* button : buttonsOf(root)) {
            found.push_back(pictureOf(button));
            EXPECT_TRUE(takesAFingertip(button))
                << screen.name << ": " << found.back() << " takes touches on "
                << button->getContentSize().width * button->getScaleX() << " x "
                << button->getContentSize().height * button->getScaleY();
        }
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << screen.name << ": the buttons measured";
    }
}

}  // namespace
