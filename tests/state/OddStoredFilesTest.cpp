// Settings and record files as a player's disk may hold them after hand edits, other
// writers or damage: what a launch reads from them, what it logs, and what stays on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"
#include "engine/storage/UserDefault.h"
#include "game/state/FileData.h"
#include "game/state/GameData.h"
#include "game/state/Settings.h"
#include "tests/harness/LogCapture.h"
#include "tests/harness/TempDataDir.h"
#include "tests/harness/ValuePrinter.h"

namespace {

namespace fs = std::filesystem;
using engine::Value;
using engine::ValueMap;

std::string plist(const ValueMap& map) {
    return engine::PropertyList::write(Value(map));
}

// Both stores get these bytes in the damage rows. The plist tags at the end do not save it: the
// text as a whole must fail to parse, so a reader that only looked for a tag would be caught.
const std::string kGarbage = "\x89PNG\r\n not a property list <plist><dict>";

// What GameData must answer after the launch. `levels` is indexed from zero, so levels[0] is
// compared with mode 1's level and levels[2] with mode 3's.
struct Session {
    bool music;
    bool sound;
    int levels[3];
};

// One line of the table, filled by position, so the order of the fields matters; `linked` stands
// last because it has a default and rows may leave it out. A row without `settings` must give
// `settingsAfter`, and one without `records` must give `recordsAfter`, since the unchanged check
// dereferences the bytes written before.
struct Row {
    const char* name;
    std::optional<std::string> settings;  // UserDefault.xml; none: no file
    std::optional<std::string> records;   // mode01.dat; none: no file
    bool manyCopiesAside;                 // twelve ".bad" copies of both files lie there
    Session read;
    RecordMap recordsRead;
    std::vector<std::string> logged;  // each in exactly one line
    // What the files hold after the launch and a save of the records read: the keys given
    // (absent values must be absent), or the very bytes written before (unchanged).
    std::optional<ValueMap> settingsAfter;
    std::optional<RecordMap> recordsAfter;
    bool linked = false;  // both files are links to files of the same name in "kept/"
};

class OddStoredFilesTest : public ::testing::Test {
protected:
    // Drops the two game instances so that the next launch reads the disk anew. The table's loop
    // also calls this by hand between rows.
    void TearDown() override {
        GameData::delIns();
        FileData::delIns();
    }

    // Returns the exact bytes, as the unchanged checks need; a file that is not there gives an
    // empty string.
    std::string read(const std::string& name) const {
        std::ifstream file(m_dir.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_dir.file(name), std::ios::binary) << bytes;
    }
    // The first copy carries no number and the others count from 2, so `name`.bad and `name`.2.bad
    // to `name`.12.bad make twelve, two beyond the .10.bad that the row expects to be used again.
    void leaveCopiesAside(const std::string& name) const {
        write(name + ".bad", "older");
        for (int copy = 2; copy <= 12; ++copy) {
            write(name + "." + std::to_string(copy) + ".bad", "older");
        }
    }

    // Puts `bytes` in the data folder as `name`, or behind a link there.
    void place(const std::string& name, const std::string& bytes, bool linked) const {
        if (!linked) {
            write(name, bytes);
            return;
        }
        // The second file finds the folder already there, which create_directories accepts. The
        // link's target is relative, so it is resolved from the data folder where the link lies.
        fs::create_directories(m_dir.file("kept"));
        write("kept/" + name, bytes);
        fs::create_symlink("kept/" + name, m_dir.file(name));
    }

    // Plays one launch on the row's files: lay them out, load the settings, read the records and
    // save them back, then compare the answers, the log and the disk. The files must be in place
    // before anything is loaded, and the data folder must start empty, because create_symlink
    // throws on a name already taken.
    void check(const Row& row) {
        if (row.settings) {
            place("UserDefault.xml", *row.settings, row.linked);
        }
        if (row.records) {
            place("mode01.dat", *row.records, row.linked);
        }
        if (row.manyCopiesAside) {
            leaveCopiesAside("UserDefault.xml");
            leaveCopiesAside("mode01.dat");
        }
        // Capture starts before the settings load and is counted only after the records are saved,
        // so messages from the load, the read and the save all fall within it.
        harness::LogCapture log;
        loadStartupSettings();
        GameData* data = GameData::getIns();
        EXPECT_EQ(data->getNeedMusic(), row.read.music);
        EXPECT_EQ(data->getNeedSound(), row.read.sound);
        EXPECT_EQ(data->getMode1_Level_Num(), row.read.levels[0]);
        EXPECT_EQ(data->getMode2_Level_Num(), row.read.levels[1]);
        EXPECT_EQ(data->getMode3_Level_Num(), row.read.levels[2]);
        RecordMap records = FileData::getIns()->readDataByMode(MODE_EASY);
        EXPECT_EQ(records, row.recordsRead);
        // Saving exactly what was read shows whether entries left out on reading are also gone
        // from the disk afterwards.
        FileData::getIns()->saveDateByMode(MODE_EASY, records);

        // Each string need only be part of a line. Lines the row does not list are not checked, so
        // an empty list asserts nothing about the log.
        for (const std::string& line : row.logged) {
            EXPECT_EQ(log.countContaining(line), 1) << line;
        }
        checkSettingsOnDisk(row);
        checkRecordsOnDisk(row);
        // A save that replaced the link with a plain file would keep the contents right and still
        // fail here.
        EXPECT_EQ(fs::is_symlink(m_dir.file("UserDefault.xml")), row.linked);
        EXPECT_EQ(fs::is_symlink(m_dir.file("mode01.dat")), row.linked);
    }

    void checkSettingsOnDisk(const Row& row) {
        if (!row.settingsAfter) {
            EXPECT_EQ(read("UserDefault.xml"), *row.settings) << "the settings are unchanged";
            return;
        }
        // The file itself is parsed here rather than asking UserDefault, so a value that only the
        // running store holds does not count as saved.
        ValueMap disk =
            engine::FileUtils::getInstance()->getValueMapFromFile(m_dir.file("UserDefault.xml"));
        for (const auto& [key, value] : *row.settingsAfter) {
            // A key missing on disk compares as an empty Value, so it fails against a real one.
            // Keys on disk that the row does not name are ignored.
            EXPECT_EQ(disk.count(key) ? disk[key] : Value(), value) << key;
        }
    }

    void checkRecordsOnDisk(const Row& row) {
        if (!row.recordsAfter) {
            EXPECT_EQ(read("mode01.dat"), *row.records) << "the records are unchanged";
            return;
        }
        // A fresh instance answers the read, not the one that has just done the save.
        FileData::delIns();
        EXPECT_EQ(FileData::getIns()->readDataByMode(MODE_EASY), *row.recordsAfter);
    }

    harness::TempDataDir m_dir;
};

TEST_F(OddStoredFilesTest, EachOddFileIsReadLoggedAndKeptAsTheTableSays) {
    // The log quotes paths, so the quotes are part of the expected text. Rows that expect a copy
    // cut the closing quote off with substr and add it again after the suffix: "x/mode01.dat"
    // becomes "x/mode01.dat.bad".
    const std::string store = "\"" + m_dir.file("UserDefault.xml") + "\"";
    const std::string modeFile = "\"" + m_dir.file("mode01.dat") + "\"";
    // Music off and levels 7, 3 and 2 all differ from the first-run values, so a row can tell a
    // file that was read from one that was replaced by defaults.
    const ValueMap played{{"isExist", Value(true)},      {"isNeedMusic", Value(false)},
                          {"isNeedSound", Value(true)},  {"Mode1_Level_Num", Value(7)},
                          {"Mode2_Level_Num", Value(3)}, {"Mode3_Level_Num", Value(2)}};
    ValueMap stringExist = played;
    stringExist["isExist"] = Value("true");
    ValueMap falseExist = played;
    falseExist["isExist"] = Value(false);
    // Only the last entry has the right type. The strings "true" and "yes" both read as false, "5"
    // and 4.0 both read as 1, and 9 comes through, which gives {false, false, {1, 1, 9}}.
    const ValueMap stringSwitches{{"isExist", Value(true)},        {"isNeedMusic", Value("true")},
                                  {"isNeedSound", Value("yes")},   {"Mode1_Level_Num", Value("5")},
                                  {"Mode2_Level_Num", Value(4.0)}, {"Mode3_Level_Num", Value(9)}};
    // With isExist true, missing switches read as false, not as the first run's true, and the
    // missing levels read as 1.
    const ValueMap noSwitches{{"isExist", Value(true)}, {"Mode1_Level_Num", Value(4)}};
    const ValueMap firstRun{{"isExist", Value(true)},      {"isNeedMusic", Value(true)},
                            {"isNeedSound", Value(true)},  {"Mode1_Level_Num", Value(1)},
                            {"Mode2_Level_Num", Value(1)}, {"Mode3_Level_Num", Value(1)}};
    // Three of the six entries have wrong types, even those whose value would convert, such as
    // "7000" and 8120.0. The good 2_2 after them shows that a bad entry does not end the reading.
    const ValueMap mixedRecords{{"1_1", Value(0)}, {"1_2", Value("7000")}, {"1_3", Value(8120.0)},
                                {"1_4", Value(2)}, {"2_1", Value(true)},   {"2_2", Value(0)}};
    const RecordMap goodRecords{{"1_1", 0}, {"1_2", 7000}, {"1_3", 8120}, {"1_4", 2}};
    const RecordMap mixedKept{{"1_1", 0}, {"1_4", 2}, {"2_2", 0}};

    // In the last two fields nullopt and an empty map differ: nullopt demands the very bytes
    // written before, while RecordMap{} demands that a new read finds no records.
    const Row rows[] = {
        {"isExist as the string true keeps the levels and switches",
         plist(stringExist),
         plist({{"1_1", Value(0)}}),
         false,
         {false, true, {7, 3, 2}},
         {{"1_1", 0}},
         {"\"isExist\" in " + store + " holds a string, not a bool; read as true"},
         std::nullopt,
         RecordMap{{"1_1", 0}}},
        {"isExist false is a first run",
         plist(falseExist),
         std::nullopt,
         false,
         {true, true, {1, 1, 1}},
         {},
         {},
         firstRun,
         RecordMap{}},
        {"string booleans and numbers of the wrong type read as defaults",
         plist(stringSwitches),
         std::nullopt,
         false,
         {false, false, {1, 1, 9}},
         {},
         {"\"isNeedMusic\" in " + store + " holds a string, not a bool; read as false",
          "\"isNeedSound\" in " + store + " holds a string, not a bool; read as false",
          "\"Mode1_Level_Num\" in " + store + " holds a string, not an integer; read as 1",
          "\"Mode2_Level_Num\" in " + store + " holds a real number, not an integer; read as 1"},
         std::nullopt,
         RecordMap{}},
        {"switches missing after isExist read as off, and nothing is added",
         plist(noSwitches),
         std::nullopt,
         false,
         {false, false, {4, 1, 1}},
         {},
         {},
         std::nullopt,
         RecordMap{}},
        {"damaged files with a free name are kept aside and start afresh",
         kGarbage,
         kGarbage,
         false,
         {true, true, {1, 1, 1}},
         {},
         {"kept as " + store.substr(0, store.size() - 1) + ".bad\"",
          "kept as " + modeFile.substr(0, modeFile.size() - 1) + ".bad\""},
         firstRun,
         RecordMap{}},
        {"damaged files behind links are copied aside beside their targets",
         kGarbage,
         kGarbage,
         false,
         {true, true, {1, 1, 1}},
         {},
         {"kept as \"" + m_dir.file("kept/UserDefault.xml.bad") + "\"",
          "kept as \"" + m_dir.file("kept/mode01.dat.bad") + "\""},
         firstRun,
         RecordMap{},
         true},
        {"damaged files with many copies aside drop the oldest and start afresh",
         kGarbage,
         kGarbage,
         true,
         {true, true, {1, 1, 1}},
         {},
         {"kept as " + store.substr(0, store.size() - 1) + ".10.bad\"",
          "kept as " + modeFile.substr(0, modeFile.size() - 1) + ".10.bad\""},
         firstRun,
         RecordMap{}},
        {"record entries of the wrong types are left out and named",
         plist(played),
         plist(mixedRecords),
         false,
         {false, true, {7, 3, 2}},
         mixedKept,
         {modeFile + ": left out 3 entries that are not integers: \"1_2\" (a string), "
                     "\"1_3\" (a real number), \"2_1\" (a bool)"},
         played,
         mixedKept},
        {"files of the right types read as they are",
         plist(played),
         plist({{"1_1", Value(0)}, {"1_2", Value(7000)}, {"1_3", Value(8120)}, {"1_4", Value(2)}}),
         false,
         {false, true, {7, 3, 2}},
         goodRecords,
         {},
         played,
         goodRecords},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        check(row);
        // The instances go before the folder is emptied, so nothing read for one row answers for
        // the next. Emptying matters too: a row without a records file would otherwise read the
        // last row's, and a leftover name would stop a link from being made.
        TearDown();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        fs::remove_all(m_dir.path());
        fs::create_directories(m_dir.path());
        // The new FileUtils instance has to be told the folder again, as the path was set on the
        // one just destroyed.
        engine::FileUtils::getInstance()->setWritablePath(m_dir.path());
    }
}

}  // namespace
