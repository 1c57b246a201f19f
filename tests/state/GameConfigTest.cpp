/*
 * Holds initGameData to a written-out table of levels and to its rules for what a new play clears,
 * keeps or looks up. Calls go in through GameConfig and results are read from GameData, which also
 * supplies the record map, so setValueMap has to come first. Several tests plant stale values
 * beforehand to show which ones are replaced.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/state/GameConfig.h"
#include "game/state/GameData.h"

namespace {

// Rows are filled by position: {1, 5, 8, 3, 20000} is mode 1, level 5, with 8 rows, 3 colours and
// a target of 20000.
struct LevelCase {
    int mode;
    int level;
    int rows;
    int colours;
    int target;
};

// Every level of every mode, the formula runs written out.
const LevelCase kLevels[] = {
    {1, 1, 8, 3, 3000},   {1, 2, 8, 4, 3500},   {1, 3, 8, 4, 4000},   {1, 4, 8, 5, 4500},
    {1, 5, 8, 3, 20000},  {1, 6, 8, 4, 8000},   {1, 7, 8, 5, 6000},   {1, 8, 8, 5, 6500},
    {1, 9, 8, 5, 7000},   {1, 10, 8, 3, 25000}, {1, 11, 8, 5, 7700},  {1, 12, 8, 5, 8000},
    {1, 13, 8, 4, 8000},  {1, 14, 8, 5, 8300},  {1, 15, 8, 3, 28000}, {1, 16, 8, 5, 8400},
    {1, 17, 8, 5, 8800},  {1, 18, 8, 5, 9200},  {1, 19, 8, 5, 9600},  {1, 20, 8, 6, 10000},
    {2, 1, 8, 4, 8000},   {2, 2, 8, 5, 5000},   {2, 3, 8, 5, 5500},   {2, 4, 8, 5, 6000},
    {2, 5, 8, 3, 25000},  {2, 6, 8, 5, 6500},   {2, 7, 8, 5, 7000},   {2, 8, 8, 5, 7500},
    {2, 9, 8, 5, 8000},   {2, 10, 8, 4, 15000}, {2, 11, 8, 5, 8200},  {2, 12, 8, 5, 8400},
    {2, 13, 8, 5, 8600},  {2, 14, 8, 5, 8800},  {2, 15, 8, 4, 18000}, {2, 16, 8, 5, 9200},
    {2, 17, 8, 5, 9400},  {2, 18, 8, 5, 9600},  {2, 19, 8, 5, 9800},  {2, 20, 8, 4, 20000},
    {2, 21, 8, 5, 10200}, {2, 22, 8, 5, 10400}, {2, 23, 8, 5, 10600}, {2, 24, 8, 5, 10800},
    {2, 25, 8, 4, 23000}, {2, 26, 8, 5, 11150}, {2, 27, 8, 5, 11300}, {2, 28, 8, 5, 11450},
    {2, 29, 8, 5, 11600}, {2, 30, 9, 6, 20000}, {3, 1, 8, 5, 5000},   {3, 2, 8, 5, 5500},
    {3, 3, 8, 5, 6000},   {3, 4, 8, 5, 6500},   {3, 5, 8, 4, 20000},  {3, 6, 8, 5, 7000},
    {3, 7, 8, 5, 7500},   {3, 8, 8, 5, 8000},   {3, 9, 8, 5, 8500},   {3, 10, 8, 4, 25000},
    {3, 11, 8, 5, 9000},  {3, 12, 8, 5, 9500},  {3, 13, 8, 5, 10000}, {3, 14, 8, 5, 10010},
    {3, 15, 8, 4, 28000}, {3, 16, 8, 6, 11200}, {3, 17, 8, 6, 11400}, {3, 18, 8, 6, 11600},
    {3, 19, 8, 6, 11800}, {3, 20, 8, 4, 32000}, {3, 21, 8, 5, 12300}, {3, 22, 8, 5, 12600},
    {3, 23, 8, 5, 12900}, {3, 24, 8, 5, 13200}, {3, 25, 8, 5, 13500}, {3, 26, 8, 5, 13800},
    {3, 27, 8, 5, 14100}, {3, 28, 8, 5, 14400}, {3, 29, 8, 5, 14700}, {3, 30, 8, 3, 50000},
    {3, 31, 8, 6, 14400}, {3, 32, 8, 6, 14800}, {3, 33, 8, 6, 15200}, {3, 34, 8, 6, 15600},
    {3, 35, 8, 6, 16000}, {3, 36, 8, 6, 16400}, {3, 37, 8, 6, 16800}, {3, 38, 8, 6, 17200},
    {3, 39, 8, 6, 17600}, {3, 40, 9, 7, 20000},
};

class GameConfigTest : public ::testing::Test {
protected:
    // Both singletons outlive a test, so a board size or best score left in them would reach the
    // next one.
    void TearDown() override {
        GameData::delIns();
        GameConfig::delIns();
    }
    GameData* data() { return GameData::getIns(); }
};

std::string name(const LevelCase& c) {
    return "mode " + std::to_string(c.mode) + " level " + std::to_string(c.level);
}

TEST_F(GameConfigTest, EveryLevelOfEveryModeGetsItsRowOfTheTable) {
    // The loop checks only the rows it is given, so a dropped row would go unnoticed without this
    // count.
    ASSERT_EQ(std::size(kLevels), 20u + 30u + 40u);
    for (const LevelCase& c : kLevels) {
        // GameData is not reset between rows, so a value that a level failed to set would show as
        // the previous row's. Level 4 of mode 1 leaves 5 colours, for example, and level 5 must
        // bring them down to 3.
        GameConfig::getIns()->initGameData(c.mode, c.level);
        EXPECT_EQ(data()->getRowNum(), c.rows) << name(c);
        EXPECT_EQ(data()->getColNum(), 7) << name(c);
        EXPECT_EQ(data()->getIconNum(), c.colours) << name(c);
        EXPECT_EQ(data()->getLimitScore(), c.target) << name(c);
    }
}

TEST_F(GameConfigTest, StartOfAPlayClearsScoreAndComboAndTakesTheLevelsOwnBestScore) {
    data()->setCurrentScore(12345);
    data()->setComboNum(9);
    data()->setBastScore(999);
    // Only "7_3" may match. "6_3" belongs to another level, and "07_3" and "7_3 " differ as text
    // although they look like the same number. The key names no mode, so the map has to hold the
    // records of the mode being played.
    data()->setValueMap({{"6_3", 4100}, {"7_3", 7300}, {"07_3", 1}, {"7_3 ", 2}});
    GameConfig::getIns()->initGameData(2, 7);
    EXPECT_EQ(data()->getCurrentScore(), 0);
    EXPECT_EQ(data()->getComboNum(), 0);
    EXPECT_EQ(data()->getBastScore(), 7300);
}

TEST_F(GameConfigTest, ALevelWithoutABestScoreRecordStartsFromZero) {
    data()->setBastScore(999);
    // Both entries belong to level 1, so level 2 finds no "2_3", and the stale 999 must give way
    // to 0.
    data()->setValueMap({{"1_1", 0}, {"1_2", 0}});
    GameConfig::getIns()->initGameData(1, 2);
    EXPECT_EQ(data()->getBastScore(), 0);
}

TEST_F(GameConfigTest, UnknownModesAndLevelsKeepWhatTheTableDoesNotGive) {
    data()->setRowNum(3);
    data()->setColNum(4);
    data()->setIconNum(6);
    data()->setLimitScore(777);
    data()->setCurrentScore(50);
    // Mode 0 has no levels in the table, so all four board values stay, yet the score is still
    // cleared.
    GameConfig::getIns()->initGameData(0, 1);
    EXPECT_EQ(data()->getRowNum(), 3);
    EXPECT_EQ(data()->getColNum(), 4);
    EXPECT_EQ(data()->getIconNum(), 6);
    EXPECT_EQ(data()->getLimitScore(), 777);
    EXPECT_EQ(data()->getCurrentScore(), 0);

    // Mode 1 ends at level 20. Level 21 still gets the mode's 8 rows and 7 columns, while colours
    // and target keep the planted 6 and 777.
    GameConfig::getIns()->initGameData(1, 21);
    EXPECT_EQ(data()->getRowNum(), 8);
    EXPECT_EQ(data()->getColNum(), 7);
    EXPECT_EQ(data()->getIconNum(), 6);
    EXPECT_EQ(data()->getLimitScore(), 777);
}

}  // namespace
