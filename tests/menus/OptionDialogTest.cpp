/*
 * Opens the option dialog over the level choice and checks that its two switches show and change
 * the session's music and sound flags, and which of the two outlives a launch. SetUp() relaunches
 * first so that the defaults are written, and openOptions() then taps the setting button as a
 * player would. The dialog reads the flags when it opens, so a test that sets them directly does
 * so before openOptions().
 */
#include "game/menus/OptionDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/MenuItemToggle.h"
#include "engine/storage/UserDefault.h"
#include "game/menus/LevelChoiceScene.h"
#include "game/menus/ModeChoiceScene.h"
#include "game/state/GameData.h"
#include "game/state/Settings.h"
#include "tests/play/SceneFixture.h"

namespace {

class OptionDialogTest : public SceneFixture {
protected:
    // A launch that has written the first-run defaults, then the level choice of mode 1.
    void SetUp() override {
        relaunch();
        showLevelChoice();
    }
    void showLevelChoice() {
        GameData::getIns()->setCurrentMode(1);
        m_harness.run(LevelChoiceScene::createScene(m_navigation));
    }
    // Sounds are cleared after the opening tap, so later checks count only what happens inside the
    // dialog.
    OptionDialog* openOptions() {
        tapFrame("setting.png");
        m_harness.clearSounds();
        return shown<OptionDialog>();
    }
    // Searches only beneath the dialog; index 0 is the music switch and index 1 the sound switch.
    std::vector<engine::MenuItemToggle*> switches() {
        return m_harness.findAll<engine::MenuItemToggle>(shown<OptionDialog>());
    }
    GameData* data() { return GameData::getIns(); }
};

TEST_F(OptionDialogTest, TheSwitchesShowTheSessionsFlags) {
    // A switch at index 0 means on and at index 1 means off, the reverse of the flag's numeric
    // value.
    const struct {
        bool music, sound;
        size_t musicIndex, soundIndex;
    } cases[] = {
        {true, true, 0, 0}, {true, false, 0, 1}, {false, true, 1, 0}, {false, false, 1, 1}};
    for (const auto& c : cases) {
        data()->setNeedMusic(c.music);
        data()->setNeedSound(c.sound);
        openOptions();
        ASSERT_EQ(switches().size(), 2u);
        EXPECT_EQ(switches()[0]->getSelectedIndex(), c.musicIndex);
        EXPECT_EQ(switches()[1]->getSelectedIndex(), c.soundIndex);
        // Closes the dialog so that the next round opens a new one, which reads the new flags.
        tapFrame("setting_submit.png");
        EXPECT_EQ(shown<OptionDialog>(), nullptr);
    }
}

TEST_F(OptionDialogTest, EverySwitchClicksEvenWithSoundOff) {
    data()->setNeedSound(false);
    openOptions();
    tapNode(switches()[0]);
    tapNode(switches()[1]);  // sound back on
    tapNode(switches()[1]);  // and off again
    // Three taps give three clicks, including those made while the sound flag is off.
    EXPECT_EQ(m_harness.soundFiles(), std::vector<std::string>(3, "music/selection_menu.ogg"));
}

TEST_F(OptionDialogTest, SoundOffIsStoredAtOnceWhileMusicOffLastsUntilTheNextLaunch) {
    openOptions();
    tapNode(switches()[0]);
    tapNode(switches()[1]);
    EXPECT_FALSE(data()->getNeedMusic());
    EXPECT_FALSE(data()->getNeedSound());
    engine::UserDefault::destroyInstance();  // what the file holds now
    // With the old instance gone, this one loads the file again. The fallback is true, so false
    // proves that the setting was written.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(settings::kIsNeedSound, true));
    tapFrame("setting_submit.png");
    openOptions();
    EXPECT_EQ(switches()[0]->getSelectedIndex(), 1u);
    EXPECT_EQ(switches()[1]->getSelectedIndex(), 1u);

    relaunch();
    EXPECT_FALSE(data()->getNeedSound());
    EXPECT_TRUE(data()->getNeedMusic());
}

TEST_F(OptionDialogTest, OneDialogATapAndTouchesBesideItsButtonsDoNothing) {
    openOptions();
    tapFrame("setting.png");  // beneath the dialog now
    for (const engine::Vec2& point : {engine::Vec2(240, 400), engine::Vec2(20, 20),
                                      engine::Vec2(240, 700), engine::Vec2(100, 560)}) {
        m_harness.tap(point);
    }
    // Ninety frames are 1.5 seconds, time for a late reaction to one of the taps to show up.
    m_harness.step(90);
    EXPECT_EQ(m_harness.findAll<OptionDialog>().size(), 1u);
    EXPECT_EQ(switches()[0]->getSelectedIndex(), 0u);
    EXPECT_EQ(switches()[1]->getSelectedIndex(), 0u);
    EXPECT_NE(shown<LevelChoiceScene>(), nullptr);
    EXPECT_TRUE(m_harness.soundFiles().empty());
}

}  // namespace
