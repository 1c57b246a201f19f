#include "game/state/LevelProgress.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Value.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"
#include "engine/storage/UserDefault.h"
#include "game/state/FileData.h"
#include "game/state/GameData.h"
#include "game/state/ModeType.h"
#include "game/state/Settings.h"
#include "tests/harness/LogCapture.h"
#include "tests/harness/SmallDisk.h"
#include "tests/harness/TempDataDir.h"

namespace {

// Mode 2 with levels 1 to `reached` - 1 passed and level `reached` open.
RecordMap progressUpTo(int reached) {
    RecordMap records;
    for (int level = 1; level <= reached; ++level) {
        addOpenRecord(records, level);
        if (level < reached) {
            records[recordKey(level, RecordField::LastScore)] = 10000 + level;
            records[recordKey(level, RecordField::BestScore)] = 20000 + level;
            records[recordKey(level, RecordField::Stars)] = 3;
        }
    }
    return records;
}

// What judging a first pass of level `level` stores: its record, and the next level open.
RecordMap afterAFirstPass(RecordMap records, int level) {
    records[recordKey(level, RecordField::LastScore)] = 31000;
    records[recordKey(level, RecordField::BestScore)] = 31000;
    records[recordKey(level, RecordField::Stars)] = 3;
    addOpenRecord(records, level + 1);
    return records;
}

size_t sizeOnDisk(const RecordMap& records) {
    engine::ValueMap values;
    for (const auto& [key, value] : records) {
        values.emplace(key, engine::Value(value));
    }
    return engine::PropertyList::write(engine::Value(values)).size();
}

class LevelProgressTest : public ::testing::Test {
protected:
    void TearDown() override {
        GameData::delIns();
        FileData::delIns();
    }

    // A new launch on the same folder: what the level choice and the mode choice see.
    void relaunch() {
        engine::UserDefault::destroyInstance();
        GameData::delIns();
        FileData::delIns();
        loadStartupSettings();
    }

    harness::TempDataDir m_dir;
};

// A records file that grows past what a full disk has left fails to be written while the
// smaller settings file still fits: the level reached must not rise alone, or the next
// launch shows a level reached that the level choice keeps locked.
TEST_F(LevelProgressTest, ADiskThatFillsDuringTheRecordsWriteKeepsTheLevelReachedWithThem) {
    harness::SmallDisk disk(256 * 1024);
    if (!disk.isMounted()) {
        GTEST_SKIP() << "no small disk to fill: " << disk.whyNot();
    }
    const size_t page = 4096;
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(disk.path());
    relaunch();
    const RecordMap before = progressUpTo(29);
    const RecordMap judged = afterAFirstPass(before, 29);
    ASSERT_GT(sizeOnDisk(judged), page) << "the records need more than the page left";
    storeLevelProgress(MODE_NORMAL, before, 29);
    ASSERT_EQ(levelReachedIn(MODE_NORMAL), 29);
    ASSERT_TRUE(disk.fillLeaving(page));

    storeLevelProgress(MODE_NORMAL, judged, 30);
    EXPECT_EQ(levelReachedIn(MODE_NORMAL), 29);
    EXPECT_EQ(GameData::getIns()->getValueMap(), judged) << "the session keeps the new records";
    relaunch();
    EXPECT_EQ(levelReachedIn(MODE_NORMAL), 29);
    EXPECT_EQ(FileData::getIns()->readDataByMode(MODE_NORMAL), before);

    disk.empty();
    storeLevelProgress(MODE_NORMAL, judged, 30);
    relaunch();
    EXPECT_EQ(levelReachedIn(MODE_NORMAL), 30);
    EXPECT_EQ(FileData::getIns()->readDataByMode(MODE_NORMAL), judged);
}

// A large settings file on a disk that fills while a level is judged: the small records file
// still fits and opens the next level, the settings do not. The records go back as they
// were, so that both name the old level reached, and one line says so.
TEST_F(LevelProgressTest, ASettingsWriteThatFailsAfterTheRecordsPutsTheRecordsBack) {
    harness::SmallDisk disk(256 * 1024);
    if (!disk.isMounted()) {
        GTEST_SKIP() << "no small disk to fill: " << disk.whyNot();
    }
    const size_t room = 4 * 4096;
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(disk.path());
    relaunch();
    engine::UserDefault::getInstance()->setStringForKey("notes", std::string(2 * room, 'n'));
    const RecordMap before = progressUpTo(29);
    const RecordMap judged = afterAFirstPass(before, 29);
    ASSERT_LT(2 * sizeOnDisk(judged), room) << "the records and their copy fit in the room left";
    storeLevelProgress(MODE_NORMAL, before, 29);
    ASSERT_TRUE(disk.fillLeaving(room));

    harness::LogCapture log;
    storeLevelProgress(MODE_NORMAL, judged, 30);
    EXPECT_EQ(levelReachedIn(MODE_NORMAL), 29);
    EXPECT_EQ(FileData::getIns()->readDataByMode(MODE_NORMAL), before);
    EXPECT_EQ(log.countContaining("LevelProgress: the settings cannot be written, so the records "
                                  "of mode 2 are put back as they were, with level 29 reached"),
              1);
    relaunch();
    EXPECT_EQ(levelReachedIn(MODE_NORMAL), 29);

    disk.empty();
    storeLevelProgress(MODE_NORMAL, judged, 30);
    relaunch();
    EXPECT_EQ(levelReachedIn(MODE_NORMAL), 30);
    EXPECT_EQ(FileData::getIns()->readDataByMode(MODE_NORMAL), judged);
}

}  // namespace
