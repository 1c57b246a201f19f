/*
 * Checks GameData as a plain store behind a single instance: it lives until delIns, comes back
 * cleared, copies its record map on the way out and stores numbers without judging them. Each test
 * drops the instance at the end, so the next one starts from zeros.
 */
#include <gtest/gtest.h>

#include "game/state/GameData.h"

namespace {

class GameDataTest : public ::testing::Test {
protected:
    void TearDown() override { GameData::delIns(); }
};

TEST_F(GameDataTest, OneInstanceUntilDeletedThenAFreshOneWithEveryFieldCleared) {
    GameData* data = GameData::getIns();
    EXPECT_EQ(GameData::getIns(), data);
    data->setComboNum(3);
    data->setCurrentMode(2);
    data->setCurrentLevel(7);
    data->setCurrentTime(12.5f);
    data->setNeedSound(true);
    data->setValueMap({{"1_1", 0}});
    data->setMode3_Level_Num(9);
    data->setIconNum(5);
    GameData::delIns();
    // The pointer itself is checked because a new instance may land at the old address, so
    // comparing addresses would prove nothing.
    EXPECT_EQ(GameData::m_gameData, nullptr);
    // Deleting twice is allowed, and getIns must still build a new instance afterwards.
    GameData::delIns();

    GameData* fresh = GameData::getIns();
    EXPECT_EQ(fresh->getComboNum(), 0);
    EXPECT_EQ(fresh->getCurrentMode(), 0);
    EXPECT_EQ(fresh->getCurrentLevel(), 0);
    EXPECT_EQ(fresh->getCurrentScore(), 0);
    EXPECT_EQ(fresh->getBastScore(), 0);
    EXPECT_EQ(fresh->getLimitScore(), 0);
    EXPECT_EQ(fresh->getLimitTime(), 0.0f);
    EXPECT_EQ(fresh->getCurrentTime(), 0.0f);
    EXPECT_FALSE(fresh->getNeedMusic());
    EXPECT_FALSE(fresh->getNeedSound());
    EXPECT_TRUE(fresh->getValueMap().empty());
    EXPECT_EQ(fresh->getMode1_Level_Num(), 0);
    EXPECT_EQ(fresh->getMode2_Level_Num(), 0);
    EXPECT_EQ(fresh->getMode3_Level_Num(), 0);
    EXPECT_EQ(fresh->getRowNum(), 0);
    EXPECT_EQ(fresh->getColNum(), 0);
    EXPECT_EQ(fresh->getIconNum(), 0);
}

TEST_F(GameDataTest, TheRecordMapIsHandedOutAsACopy) {
    GameData* data = GameData::getIns();
    data->setValueMap({{"1_1", 0}, {"1_2", 500}});
    RecordMap copy = data->getValueMap();
    // Edits to the copy reach GameData only through setValueMap, so a caller that changes records
    // has to hand the map back.
    copy["1_2"] = 900;
    copy["2_1"] = 0;
    EXPECT_EQ(data->getValueMap().at("1_2"), 500);
    EXPECT_EQ(data->getValueMap().size(), 2u);
    data->setValueMap(copy);
    EXPECT_EQ(data->getValueMap().at("1_2"), 900);
}

TEST_F(GameDataTest, SettersStoreAnyValueUnchanged) {
    GameData* data = GameData::getIns();
    // Negative times and scores are neither clamped nor refused, so any range check is up to the
    // caller.
    data->setCurrentTime(-4.25f);
    data->setCurrentLevel(99);
    data->setCurrentScore(-1);
    EXPECT_EQ(data->getCurrentTime(), -4.25f);
    EXPECT_EQ(data->getCurrentLevel(), 99);
    EXPECT_EQ(data->getCurrentScore(), -1);
}

}  // namespace
