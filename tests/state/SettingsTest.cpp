/*
 * Checks what loadStartupSettings reads and writes across launches, using a real store in a
 * temporary folder. Each test prepares the store, launches through relaunch(), then compares the
 * session in GameData with the expected values and, where writing matters, the file itself. The
 * isExist key decides the path: without it the defaults are written, with it the stored values are
 * only read.
 */
#include <gtest/gtest.h>

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/state/GameData.h"
#include "game/state/Settings.h"
#include "tests/harness/TempDataDir.h"

namespace {

using engine::UserDefault;

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { GameData::delIns(); }

    // A new process: the store is read again from disk and the session starts empty.
    void relaunch() {
        // Both instances must go before the load, or values left in memory could pass for values
        // read from disk.
        UserDefault::destroyInstance();
        GameData::delIns();
        loadStartupSettings();
    }
    // What the store's file holds, read by someone else.
    engine::ValueMap storeOnDisk() {
        return engine::FileUtils::getInstance()->getValueMapFromFile(
            UserDefault::getInstance()->getFilePath());
    }
    UserDefault* store() { return UserDefault::getInstance(); }
    GameData* data() { return GameData::getIns(); }

    harness::TempDataDir m_dir;
};

TEST_F(SettingsTest, FirstLaunchWritesTheDefaultsToDiskAndSwitchesEverythingOn) {
    relaunch();
    engine::ValueMap disk = storeOnDisk();
    EXPECT_EQ(disk["isExist"], engine::Value(true));
    EXPECT_EQ(disk["isNeedMusic"], engine::Value(true));
    EXPECT_EQ(disk["isNeedSound"], engine::Value(true));
    EXPECT_EQ(disk["Mode1_Level_Num"], engine::Value(1));
    EXPECT_EQ(disk["Mode2_Level_Num"], engine::Value(1));
    EXPECT_EQ(disk["Mode3_Level_Num"], engine::Value(1));
    EXPECT_TRUE(data()->getNeedMusic());
    EXPECT_TRUE(data()->getNeedSound());
    EXPECT_EQ(data()->getMode1_Level_Num(), 1);
    EXPECT_EQ(data()->getMode2_Level_Num(), 1);
    EXPECT_EQ(data()->getMode3_Level_Num(), 1);
}

// The first launch sets isExist, so the second must leave the store alone. Writing the defaults
// again would turn level 7 back into 1 and the sound back on.
TEST_F(SettingsTest, LaterLaunchesLoadTheStoredValuesWithoutWritingDefaultsAgain) {
    relaunch();
    store()->setBoolForKey("isNeedSound", false);
    store()->setIntegerForKey("Mode1_Level_Num", 7);
    store()->setIntegerForKey("Mode2_Level_Num", 3);
    store()->setIntegerForKey("Mode3_Level_Num", 12);
    relaunch();
    EXPECT_TRUE(data()->getNeedMusic());
    EXPECT_FALSE(data()->getNeedSound());
    EXPECT_EQ(data()->getMode1_Level_Num(), 7);
    EXPECT_EQ(data()->getMode2_Level_Num(), 3);
    EXPECT_EQ(data()->getMode3_Level_Num(), 12);
    EXPECT_EQ(storeOnDisk()["isNeedSound"], engine::Value(false));
}

// The missing sound switch reads as off here, whereas a first run turns it on; missing levels read
// as 1 either way.
TEST_F(SettingsTest, AStoreThatHasRunButLacksAKeyTakesThatKeysDefault) {
    store()->setBoolForKey("isExist", true);
    store()->setBoolForKey("isNeedMusic", true);
    relaunch();
    EXPECT_TRUE(data()->getNeedMusic());
    EXPECT_FALSE(data()->getNeedSound());
    EXPECT_EQ(data()->getMode1_Level_Num(), 1);
    EXPECT_EQ(data()->getMode2_Level_Num(), 1);
    EXPECT_EQ(data()->getMode3_Level_Num(), 1);
    // The fallback is only read, not stored, so the key stays absent from the file.
    EXPECT_TRUE(storeOnDisk().count("isNeedSound") == 0);
}

TEST_F(SettingsTest, AClearedStoreLeadsToANewFirstRun) {
    relaunch();
    store()->setBoolForKey("isNeedSound", false);
    store()->setIntegerForKey("Mode2_Level_Num", 9);
    // Clearing takes isExist away with the rest, so the next launch writes defaults. Sound off and
    // level 9 differ from those defaults, so a leftover value would show.
    store()->clear();
    relaunch();
    EXPECT_TRUE(data()->getNeedSound());
    EXPECT_EQ(data()->getMode2_Level_Num(), 1);
    EXPECT_EQ(storeOnDisk()["isExist"], engine::Value(true));
}

}  // namespace
