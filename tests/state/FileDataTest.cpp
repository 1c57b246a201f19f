/*
 * Checks that a mode's records survive a trip through its file, and what reading gives when the
 * file is absent, broken or partly unusable. Tests either save and read through FileData or first
 * plant raw bytes with writeRaw under the name that FileData uses for the mode. The last test
 * needs no file and fixes the spelling of the keys that the other tests write by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/state/FileData.h"
#include "tests/harness/TempDataDir.h"

namespace {

class FileDataTest : public ::testing::Test {
protected:
    // TearDown runs before the fixture's members are destroyed, so FileData goes while its
    // directory still exists.
    void TearDown() override { FileData::delIns(); }

    void writeRaw(const std::string& name, const std::string& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before the next read.
        std::ofstream(m_dir.file(name), std::ios::binary) << bytes;
    }
    bool exists(const std::string& name) { return std::filesystem::exists(m_dir.file(name)); }
    // The body goes in unchecked, which lets a case pass in markup that is cut short.
    static std::string plist(const std::string& dictBody) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" +
               dictBody + "</dict>\n</plist>\n";
    }
    FileData* files() { return FileData::getIns(); }

    harness::TempDataDir m_dir;
};

TEST_F(FileDataTest, EachModeWritesOnlyItsOwnFileAndReadsItBack) {
    const RecordMap records = {{"1_1", 0}, {"1_2", 7000}, {"1_3", 9100}, {"1_4", 2},
                               {"2_1", 0}, {"2_2", 0},    {"2_3", 0},    {"2_4", 0}};
    files()->saveDateByMode(MODE_NORMAL, records);
    EXPECT_TRUE(exists("mode02.dat"));
    EXPECT_FALSE(exists("mode01.dat"));
    EXPECT_FALSE(exists("mode03.dat"));
    EXPECT_EQ(files()->readDataByMode(MODE_NORMAL), records);
    EXPECT_TRUE(files()->readDataByMode(MODE_HARD).empty());

    // A save replaces the whole file: after eight entries, saving one leaves one, with no older
    // keys merged in.
    files()->saveDateByMode(MODE_NORMAL, {{"1_1", 0}});
    EXPECT_EQ(files()->readDataByMode(MODE_NORMAL), (RecordMap{{"1_1", 0}}));
}

TEST_F(FileDataTest, ModesOutsideOneToThreeReadModeOneAndWriteNothing) {
    files()->saveDateByMode(MODE_EASY, {{"1_1", 0}, {"1_2", 300}});
    for (int mode : {0, 4, -1}) {
        files()->saveDateByMode(static_cast<ModeType>(mode), {{"9_9", 9}});
        // The save just above must not have reached mode one's file, because a save replaces its
        // contents and "1_2" would be gone.
        EXPECT_EQ(files()->readDataByMode(static_cast<ModeType>(mode)).count("1_2"), 1u)
            << "mode " << mode;
    }
    EXPECT_EQ(files()->readDataByMode(MODE_EASY).count("9_9"), 0u);
    EXPECT_FALSE(exists("mode00.dat"));
    EXPECT_FALSE(exists("mode04.dat"));
}

TEST_F(FileDataTest, MissingEmptyAndDamagedFilesReadAsNoRecords) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", plist("<key>1_1</key><integer>0</in")},
        {"not xml", "\x89PNG\r\n\x1a\n\x00\x01garbage"},
        {"array root",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array>"
         "</plist>"},
    };
    EXPECT_TRUE(files()->readDataByMode(MODE_HARD).empty()) << "missing";
    for (const auto& c : cases) {
        writeRaw("mode03.dat", c.bytes);
        EXPECT_TRUE(files()->readDataByMode(MODE_HARD).empty()) << c.what;
        // A damaged file must not block later saves, so one record is written over it and read
        // back.
        files()->saveDateByMode(MODE_HARD, {{"1_1", 0}});
        EXPECT_EQ(files()->readDataByMode(MODE_HARD).size(), 1u) << c.what;
    }
}

TEST_F(FileDataTest, EntriesThatAreNotIntegersCountAsMissing) {
    // Only integers that fit are kept, negative ones included; the text, the twenty-digit number,
    // the real, the boolean and the dictionary are dropped one by one without spoiling the rest.
    // Keys are taken letter by letter, so "01_1" and "1_1 " stay apart from "1_1".
    writeRaw("mode01.dat", plist("<key>1_1</key><integer>0</integer>"
                                 "<key>1_2</key><string>7000</string>"
                                 "<key>1_3</key><integer>99999999999999999999</integer>"
                                 "<key>1_4</key><integer>-3</integer>"
                                 "<key>2_1</key><real>0.5</real>"
                                 "<key>2_2</key><true/>"
                                 "<key>2_3</key><dict><key>x</key><integer>1</integer></dict>"
                                 "<key>01_1</key><integer>5</integer>"
                                 "<key>1_1 </key><integer>6</integer>"));
    RecordMap records = files()->readDataByMode(MODE_EASY);
    EXPECT_EQ(records, (RecordMap{{"1_1", 0}, {"1_4", -3}, {"01_1", 5}, {"1_1 ", 6}}));
}

TEST_F(FileDataTest, ThousandsOfKeysRoundTrip) {
    RecordMap records;
    for (int level = 1; level <= 2500; ++level) {
        for (RecordField field : {RecordField::Lock, RecordField::LastScore, RecordField::BestScore,
                                  RecordField::Stars}) {
            // No two entries share a value, so swapped entries would show: level 7's best score is
            // stored as 73.
            records[recordKey(level, field)] = level * 10 + static_cast<int>(field);
        }
    }
    files()->saveDateByMode(MODE_HARD, records);
    EXPECT_EQ(files()->readDataByMode(MODE_HARD), records);
}

// These strings are what saved files contain, so a change to the field numbers or the separator
// would leave existing records unfound.
TEST(LevelRecordTest, KeysAreTheLevelInPlainDecimalAndTheFieldNumber) {
    EXPECT_EQ(recordKey(7, RecordField::BestScore), "7_3");
    EXPECT_EQ(recordKey(1, RecordField::Lock), "1_1");
    EXPECT_EQ(recordKey(40, RecordField::Stars), "40_4");
    EXPECT_EQ(recordKey(12, RecordField::LastScore), "12_2");
}

}  // namespace
