/*
 * Looks up a level's colours, target and row count in fixed tables and writes them into the
 * session for one play. Each mode has a table of runs of consecutive levels; initGameData() finds
 * the run, works out the target from it and then takes the best score from the session's own
 * records. Those records must already be the ones of the same mode, since nothing here loads them.
 */
#include "game/state/GameConfig.h"

#include <cstddef>

#include "game/state/GameData.h"
#include "game/state/LevelRecord.h"

namespace {

// One run of levels that share a number of colours and a target formula:
// target = perLevel x L + base, so a single level is a run with perLevel 0.
struct LevelRun {
    // Both ends of a run are inclusive.
    int first;
    int last;
    int colours;
    int perLevel;
    int base;
    int rows;
};

constexpr int kColumns = 7;
constexpr int kRows = 8;

// Covers levels 1 to 20 without a gap. Level 17 falls in the run 16 to 19, so its target is 400 x
// 17 + 2000 = 8800.
constexpr LevelRun kMode1[] = {
    {1, 1, 3, 0, 3000, kRows},     {2, 2, 4, 0, 3500, kRows},    {3, 3, 4, 0, 4000, kRows},
    {4, 4, 5, 0, 4500, kRows},     {5, 5, 3, 0, 20000, kRows},   {6, 6, 4, 0, 8000, kRows},
    {7, 7, 5, 0, 6000, kRows},     {8, 8, 5, 0, 6500, kRows},    {9, 9, 5, 0, 7000, kRows},
    {10, 10, 3, 0, 25000, kRows},  {11, 11, 5, 0, 7700, kRows},  {12, 12, 5, 0, 8000, kRows},
    {13, 13, 4, 0, 8000, kRows},   {14, 14, 5, 0, 8300, kRows},  {15, 15, 3, 0, 28000, kRows},
    {16, 19, 5, 400, 2000, kRows}, {20, 20, 6, 0, 10000, kRows},
};

// Covers levels 1 to 30. Level 28 has the target 150 x 28 + 7250 = 11450; only level 30 has 9
// rows.
constexpr LevelRun kMode2[] = {
    {1, 1, 4, 0, 8000, kRows},     {2, 2, 5, 0, 5000, kRows},     {3, 3, 5, 0, 5500, kRows},
    {4, 4, 5, 0, 6000, kRows},     {5, 5, 3, 0, 25000, kRows},    {6, 6, 5, 0, 6500, kRows},
    {7, 7, 5, 0, 7000, kRows},     {8, 8, 5, 0, 7500, kRows},     {9, 9, 5, 0, 8000, kRows},
    {10, 10, 4, 0, 15000, kRows},  {11, 14, 5, 200, 6000, kRows}, {15, 15, 4, 0, 18000, kRows},
    {16, 19, 5, 200, 6000, kRows}, {20, 20, 4, 0, 20000, kRows},  {21, 24, 5, 200, 6000, kRows},
    {25, 25, 4, 0, 23000, kRows},  {26, 29, 5, 150, 7250, kRows}, {30, 30, 6, 0, 20000, 9},
};

// Covers levels 1 to 40. Level 35 has the target 400 x 35 + 2000 = 16000; only level 40 has 9
// rows.
constexpr LevelRun kMode3[] = {
    {1, 1, 5, 0, 5000, kRows},     {2, 2, 5, 0, 5500, kRows},     {3, 3, 5, 0, 6000, kRows},
    {4, 4, 5, 0, 6500, kRows},     {5, 5, 4, 0, 20000, kRows},    {6, 6, 5, 0, 7000, kRows},
    {7, 7, 5, 0, 7500, kRows},     {8, 8, 5, 0, 8000, kRows},     {9, 9, 5, 0, 8500, kRows},
    {10, 10, 4, 0, 25000, kRows},  {11, 11, 5, 0, 9000, kRows},   {12, 12, 5, 0, 9500, kRows},
    {13, 13, 5, 0, 10000, kRows},  {14, 14, 5, 0, 10010, kRows},  {15, 15, 4, 0, 28000, kRows},
    {16, 19, 6, 200, 8000, kRows}, {20, 20, 4, 0, 32000, kRows},  {21, 29, 5, 300, 6000, kRows},
    {30, 30, 3, 0, 50000, kRows},  {31, 39, 6, 400, 2000, kRows}, {40, 40, 7, 0, 20000, 9},
};

// N is deduced from the table, so a run can be added without updating a length. The first match
// wins, so runs must not overlap.
template <size_t N>
const LevelRun* findRun(const LevelRun (&runs)[N], int level) {
    for (const LevelRun& run : runs) {
        if (level >= run.first && level <= run.last) {
            return &run;
        }
    }
    return nullptr;
}

// The run holding `level` of `mode`, or null for a level the mode does not have.
const LevelRun* findLevel(int mode, int level) {
    switch (mode) {
        case 1:
            return findRun(kMode1, level);
        case 2:
            return findRun(kMode2, level);
        case 3:
            return findRun(kMode3, level);
        default:
            return nullptr;
    }
}

bool isKnownMode(int mode) {
    return mode >= 1 && mode <= 3;
}

}  // namespace

GameConfig* GameConfig::m_gameCfg = nullptr;

GameConfig* GameConfig::getIns() {
    if (!m_gameCfg) {
        m_gameCfg = new GameConfig();
    }
    return m_gameCfg;
}

void GameConfig::delIns() {
    delete m_gameCfg;
    m_gameCfg = nullptr;
}

void GameConfig::initGameData(int mode, int level) {
    GameData* data = GameData::getIns();
    data->setCurrentScore(0);
    data->setComboNum(0);
    if (isKnownMode(mode)) {
        // Set before the lookup, so that a level outside the table gets the standard board and not
        // the 9 rows an earlier play may have left.
        data->setRowNum(kRows);
        data->setColNum(kColumns);
        if (const LevelRun* run = findLevel(mode, level)) {
            data->setIconNum(run->colours);
            data->setLimitScore(run->perLevel * level + run->base);
            data->setRowNum(run->rows);
        }
    }
    // A level never passed has no best score.
    data->setBastScore(recordEntry(data->getValueMap(), level, RecordField::BestScore));
}
