/*
 * Drives the pause, fail and success dialogs with simulated taps and keys over a real game scene,
 * and checks what they block and where their buttons lead. The helper open starts a new level
 * through the fixture and brings a dialog up by the pause button or by playing the level to its
 * end, leaving the scene in m_game. The tests then find dialogs, buttons and stars in the node
 * tree by type or by picture name. Leaving the scene goes through a fade, so a test that looks at
 * the old scene afterwards must hold a reference to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "game/board/PopNodeLayer.h"
#include "game/menus/LevelChoiceScene.h"
#include "game/play/FailDialog.h"
#include "game/play/GameScene.h"
#include "game/play/PauseDialog.h"
#include "game/play/SuccessDialog.h"
#include "game/state/GameData.h"
#include "tests/play/SceneFixture.h"

namespace {

class DialogTest : public SceneFixture {
protected:
    GameData* data() { return GameData::getIns(); }
    // Plays level 4 of mode 2 and opens the dialog `kind` over it the way play does.
    void open(const std::string& kind) {
        m_game = playLevel(2, 4);
        if (kind == "pause") {
            tapFrame("pause.png");
            return;
        }
        // One point over the limit passes the level. A target of 0 needs no press of the colour
        // prop, so the clock runs out on a score of 0 and the level fails; a kind other than pause
        // and success ends up here as a fail.
        finishLevelWith(kind == "success" ? data()->getLimitScore() + 1 : 0);
    }
    // Counts by the common base class, so a second dialog of another kind would be noticed too.
    size_t dialogsOn(engine::Node* root) { return m_harness.findAll<ModalDialog>(root).size(); }

    // Set by open; a raw pointer that holds no reference, so it is good only while the scene
    // lives.
    GameScene* m_game = nullptr;
};

// Judges a scene by its first child alone. A scene without children gives "other", since a null
// layer fails both casts.
std::string screenOf(engine::Scene* scene) {
    engine::Node* layer = scene->getChildren().empty() ? nullptr : scene->getChildren().front();
    if (dynamic_cast<GameScene*>(layer)) {
        return "game";
    }
    return dynamic_cast<LevelChoiceScene*>(layer) ? "level choice" : "other";
}

const char* const kKinds[] = {"pause", "fail", "success"};

/// Where the picture `sprite` lies on the screen, in design units.
engine::Rect placedRect(const engine::Sprite* sprite) {
    const engine::Size& size = sprite->getContentSize();
    engine::Vec2 a = sprite->convertToWorldSpace({0, 0});
    engine::Vec2 b = sprite->convertToWorldSpace({size.width, size.height});
    // Two opposite corners are enough for an upright picture, and min and abs keep the size
    // positive whichever corner comes first: corners (300, 200) and (100, 120) give origin (100,
    // 120) and size 200 by 80.
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                        std::abs(b.y - a.y));
}

std::string describe(const engine::Rect& r) {
    std::ostringstream out;
    out << "(" << r.getMinX() << ", " << r.getMinY() << ") to (" << r.getMaxX() << ", "
        << r.getMaxY() << ")";
    return out.str();
}

TEST_F(DialogTest, ATouchBesideTheButtonsDoesNothing) {
    // The panel, the dim, and where the board, the pause button and the props lie beneath.
    const engine::Vec2 points[] = {{240, 400}, {240, 250}, {20, 20}, {100, 150},
                                   {450, 770}, {240, 45},  {300, 45}};
    for (const char* kind : kKinds) {
        open(kind);
        // Read after the dialog is up, so the exact comparison below fails if even one of the 90
        // frames takes time off the clock.
        const float time = data()->getCurrentTime();
        const int score = data()->getCurrentScore();
        for (const engine::Vec2& point : points) {
            m_harness.tap(point);
            // Besides the plain tap, a drag that ends elsewhere: from (240, 250), for example, the
            // finger lifts at (280, 290).
            m_harness.touchDown(point);
            m_harness.touchMove(point + engine::Vec2(40, 40));
            m_harness.touchUp(point + engine::Vec2(40, 40));
        }
        m_harness.step(90);
        // The same first child means that no tap began a change of scene.
        EXPECT_EQ(m_harness.scene()->getChildren().front(), m_game) << kind;
        EXPECT_EQ(dialogsOn(m_game), 1u) << kind;
        EXPECT_EQ(data()->getCurrentTime(), time) << kind;
        EXPECT_EQ(data()->getCurrentScore(), score) << kind;
        EXPECT_EQ(m_game->getGameState(), STATE_STOPPED) << kind;
    }
}

TEST_F(DialogTest, NoKeyClosesADialog) {
    for (const char* kind : kKinds) {
        open(kind);
        for (engine::KeyCode key :
             {engine::KeyCode::BACK, engine::KeyCode(13), engine::KeyCode(0)}) {
            m_harness.releaseKey(key);
        }
        m_harness.step();
        EXPECT_EQ(dialogsOn(m_game), 1u) << kind;
    }
}

// Each button acts on the first frame, while the panel is still a third of its size.
TEST_F(DialogTest, ButtonsActDuringThePopInAndLeadWhereTheySay) {
    const struct {
        const char* kind;
        const char* button;
        bool staysOnOutgoingScene;
        const char* leadsTo;
    } cases[] = {
        {"pause", "again_btn.png", true, "game"},
        {"pause", "return_btn.png", false, "level choice"},
        {"fail", "again_btn.png", false, "game"},
        {"fail", "return_btn.png", false, "level choice"},
        {"success", "again_btn.png", false, "game"},
        {"success", "return_btn.png", false, "level choice"},
        {"success", "next_btn.png", false, "game"},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.kind) + " " + c.button;
        open(c.kind);
        engine::Sprite* panel = m_harness.findSpritesWithFrame("normal_dialog.png").front();
        // Guards the premise of the test: at full size the tap would no longer fall into the
        // pop-in.
        EXPECT_LT(panel->getScale(), 0.5f) << name;
        // The change of scene may release the old one, and the dialogs on it are counted after the
        // tap, so this reference keeps it alive.
        engine::RefPtr<GameScene> outgoing = m_game;
        tapFrame(c.button);
        EXPECT_EQ(dialogsOn(outgoing.get()), c.staysOnOutgoingScene ? 1u : 0u) << name;
        // The fade is looked for only after one more frame; getInScene then gives the destination
        // before the fade has ended.
        m_harness.step();
        auto* fade = dynamic_cast<engine::TransitionFade*>(m_harness.scene());
        ASSERT_NE(fade, nullptr) << name;
        EXPECT_EQ(screenOf(fade->getInScene()), c.leadsTo) << name;
        finishFade();
        EXPECT_EQ(data()->getCurrentMode(), 2) << name;
        // Only the next button moves on, from level 4 to 5; the others leave level 4 selected.
        EXPECT_EQ(data()->getCurrentLevel(), std::string(c.button) == "next_btn.png" ? 5 : 4)
            << name;
    }
}

// Both pictures of every button, the normal and the pressed one, at the panel's full size:
// a picture's clear margin, which makes the button as large as a fingertip, may reach over
// the panel's frame but not beyond the panel.
TEST_F(DialogTest, EveryButtonLiesOnThePanel) {
    for (const char* kind : kKinds) {
        open(kind);
        // Lets the pop-in finish, because the rectangles below are measured on the screen and
        // would shrink with the panel.
        m_harness.advance(1.0f);
        engine::Sprite* panel = m_harness.findSpritesWithFrame("normal_dialog.png").front();
        ASSERT_EQ(panel->getScale(), 1.0f) << kind;
        const engine::Rect outer = placedRect(panel);
        auto buttons = m_harness.findAll<engine::MenuItemImage>(panel);
        // The fail dialog has only again and return; pause adds resume, and success adds next.
        EXPECT_EQ(buttons.size(), std::string(kind) == "fail" ? 2u : 3u) << kind;
        for (engine::MenuItemImage* button : buttons) {
            for (engine::Node* image : {button->getNormalImage(), button->getPressedImage()}) {
                auto* picture = dynamic_cast<engine::Sprite*>(image);
                ASSERT_NE(picture, nullptr) << kind;
                const engine::Rect placed = placedRect(picture);
                // Both rectangles are upright, so if two opposite corners of the picture lie
                // inside the panel, all of it does.
                EXPECT_TRUE(outer.containsPoint(placed.origin) &&
                            outer.containsPoint({placed.getMaxX(), placed.getMaxY()}))
                    << kind << " " << picture->getSpriteFrameName() << " at " << describe(placed)
                    << ", the panel " << describe(outer);
            }
        }
    }
}

TEST_F(DialogTest, ResumeGivesPlayBackAndClosesThePauseDialog) {
    open("pause");
    tapFrame("resume_btn.png");
    EXPECT_EQ(dialogsOn(m_game), 0u);
    EXPECT_EQ(m_game->getGameState(), STATE_PLAYING);
    auto* board = dynamic_cast<PopNodeLayer*>(m_game->getChildByTag(GameScene::kTagBoard));
    ASSERT_NE(board, nullptr);
    // The scene's state, the level model and the board each keep their own idea of running, so all
    // three are checked.
    EXPECT_TRUE(m_game->getLevel().isRunning());
    EXPECT_TRUE(board->getCanClick());
}

// Covers counts outside 0 to 3 as well: -1 lights no star and 4 lights three, while getStarNums
// still returns the number passed in.
TEST_F(DialogTest, TheSuccessDialogLightsItsStarsLeftToRight) {
    const struct {
        int stars;
        int lit;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}};
    m_game = playLevel(1, 1);
    for (const auto& c : cases) {
        SuccessDialog* dialog = SuccessDialog::create(c.stars);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getStarNums(), c.stars);
        m_game->addChild(dialog);
        // Lit stars are collected before unlit ones, so the list comes out as 240, 320, 400 only
        // if the lit ones are leftmost. With one star lit in the middle it would read 320, 240,
        // 400.
        std::vector<float> xs;
        for (const char* frame : {"success_star_ok.png", "success_star_bg.png"}) {
            for (engine::Sprite* star : m_harness.findSpritesWithFrame(frame, dialog)) {
                xs.push_back(star->getPositionX());
                EXPECT_EQ(star->getPositionY(), 315.0f);
            }
        }
        EXPECT_EQ(m_harness.findSpritesWithFrame("success_star_ok.png", dialog).size(),
                  static_cast<size_t>(c.lit))
            << c.stars;
        EXPECT_EQ(xs, (std::vector<float>{240, 320, 400})) << c.stars;
        dialog->removeFromParent();
    }
}

// The fixture's data directory is new, so the first pass is also the best score, and the score and
// the best show the same number.
TEST_F(DialogTest, ANewBestScoreShowsTheSameNumberTwice) {
    open("success");
    std::vector<std::string> numbers;
    for (auto* label :
         m_harness.findAll<engine::LabelAtlas>(m_harness.findFirst<SuccessDialog>())) {
        numbers.push_back(label->getString());
    }
    const std::string score = std::to_string(m_game->getLevel().score());
    EXPECT_EQ(numbers, (std::vector<std::string>{score, score}));
}

TEST_F(DialogTest, TheFailDialogsButtonsGrowWhilePressed) {
    open("fail");
    auto buttons = m_harness.findAll<engine::MenuItemImage>(m_harness.findFirst<FailDialog>());
    ASSERT_EQ(buttons.size(), 2u);
    for (engine::MenuItemImage* button : buttons) {
        // These are the pictures' own scales, so the panel's pop-in need not be over for exact
        // comparison.
        EXPECT_EQ(button->getNormalImage()->getScale(), 0.9f);
        EXPECT_EQ(button->getPressedImage()->getScale(), 1.0f);
        EXPECT_EQ(button->getPressedImage()->getColor(), engine::Color3B(120, 120, 120));
    }
}

}  // namespace
