/*
 * Exercises the settings store through its singleton: what reads return, what each set leaves on
 * disk, and how the store copes with a damaged file, a full disk or several writing threads. Most
 * checks follow one pattern: set values, drop the singleton through reopened(), then read again,
 * so the second read can come only from the file. Tests that need particular starting contents
 * write the file before the next store() call creates the instance. Failure cases also look at the
 * captured log and at the bytes or inode of the file.
 */
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>

#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"
#include "tests/harness/LogCapture.h"
#include "tests/harness/SmallDisk.h"
#include "tests/harness/TempDataDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class UserDefaultTest : public ::testing::Test {
protected:
    // Fetches the instance anew on each call, because reopened() and writeStoreFile() destroy it;
    // a reference taken before either of them must not be used afterwards.
    UserDefault& store() { return *UserDefault::getInstance(); }

    // What a new store object on the same directory sees.
    UserDefault& reopened() {
        // Dropping the instance discards the values held in memory, so the next getInstance() has
        // to load them from the file.
        UserDefault::destroyInstance();
        return store();
    }

    std::string storePath() const { return m_dataDir.file("UserDefault.xml"); }

    void writeStoreFile(const std::string& bytes) {
        // The instance goes first so that the next store() call loads these bytes instead of
        // answering from memory.
        UserDefault::destroyInstance();
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the test goes on.
        std::ofstream(storePath(), std::ios::binary) << bytes;
    }

    // The store is expected to keep its file in this directory; EverySetIsOnDiskBeforeItReturns
    // compares the two paths.
    harness::TempDataDir m_dataDir;
    harness::LogCapture m_log;
};

TEST_F(UserDefaultTest, MissingKeysReadAsTheirDefaults) {
    EXPECT_FALSE(store().getBoolForKey("isExist", false));
    // The same missing key is read with the opposite default, so a getter returning a fixed value
    // would fail one of the two lines.
    EXPECT_TRUE(store().getBoolForKey("isExist", true));
    EXPECT_EQ(store().getIntegerForKey("Mode1_Level_Num", 1), 1);
    EXPECT_EQ(store().getFloatForKey("volume", 0.5f), 0.5f);
    EXPECT_EQ(store().getStringForKey("name", "player"), "player");
    // With no second argument the integer default is 0.
    EXPECT_EQ(store().getIntegerForKey("Mode1_Level_Num"), 0);
}

TEST_F(UserDefaultTest, EverySetIsOnDiskBeforeItReturns) {
    store().setBoolForKey("isExist", true);
    store().setBoolForKey("isNeedSound", false);
    store().setIntegerForKey("Mode2_Level_Num", 17);
    store().setFloatForKey("volume", 0.25f);
    // The markup characters must survive being written into XML and parsed back.
    store().setStringForKey("name", "a <b> & c");
    EXPECT_EQ(store().getFilePath(), storePath());

    // Reads the file past the store and without a flush() first, so a set that changed only memory
    // would fail here. The at() below throws if the key is missing, which fails the test too.
    ValueMap onDisk = FileUtils::getInstance()->getValueMapFromFile(storePath());
    EXPECT_EQ(onDisk.at("Mode2_Level_Num"), Value(17));
    UserDefault& again = reopened();
    EXPECT_TRUE(again.getBoolForKey("isExist", false));
    EXPECT_FALSE(again.getBoolForKey("isNeedSound", true));
    EXPECT_EQ(again.getIntegerForKey("Mode2_Level_Num", 1), 17);
    // 0.25 is exact in binary, so comparing floats for equality is sound here, and the default
    // differs from the stored value.
    EXPECT_EQ(again.getFloatForKey("volume", 1.0f), 0.25f);
    EXPECT_EQ(again.getStringForKey("name", ""), "a <b> & c");
    // With nothing left to write, flush() still reports success.
    EXPECT_TRUE(again.flush());
}

TEST_F(UserDefaultTest, KeysAreExactStrings) {
    store().setIntegerForKey("Mode1_Level_Num", 5);
    // -1 is not stored under any key here, so it marks a miss. Letter case and a trailing space
    // both make a different key.
    EXPECT_EQ(reopened().getIntegerForKey("mode1_level_num", -1), -1);
    EXPECT_EQ(store().getIntegerForKey("Mode1_Level_Num ", -1), -1);
    EXPECT_EQ(store().getIntegerForKey("Mode1_Level_Num", -1), 5);
}

// The game counts a value of another type as missing, whoever wrote it.
TEST_F(UserDefaultTest, ValuesOfTheWrongTypeReadAsTheDefault) {
    // Each entry holds a kind that a getter below must refuse, except "whole": its integer 4 is
    // accepted by both the integer and the float getter.
    ValueMap wrong{
        {"isExist", Value(1)},
        {"isNeedSound", Value("true")},
        {"Mode1_Level_Num", Value("3")},
        {"Mode2_Level_Num", Value(2.0)},
        {"Mode3_Level_Num", Value(true)},
        {"huge", Value("99999999999999999999")},
        {"list", Value(ValueVector{Value(1)})},
        {"whole", Value(4)},
        {"name", Value(7)},
    };
    writeStoreFile(PropertyList::write(Value(wrong)));
    EXPECT_FALSE(store().getBoolForKey("isExist", false));
    EXPECT_FALSE(store().getBoolForKey("isNeedSound", false));
    EXPECT_EQ(store().getIntegerForKey("Mode1_Level_Num", 1), 1);
    EXPECT_EQ(store().getIntegerForKey("Mode2_Level_Num", 1), 1);
    EXPECT_EQ(store().getIntegerForKey("Mode3_Level_Num", 1), 1);
    EXPECT_EQ(store().getIntegerForKey("huge", 1), 1);
    EXPECT_EQ(store().getIntegerForKey("list", 1), 1);
    // Reading this key as a float is a second mismatch beside the bool read, and it gets a log
    // line of its own.
    EXPECT_EQ(store().getFloatForKey("isNeedSound", 1.5f), 1.5f);
    EXPECT_EQ(store().getFloatForKey("Mode3_Level_Num", 1.5f), 1.5f);
    EXPECT_EQ(store().getStringForKey("name", "none"), "none");
    EXPECT_EQ(store().getFloatForKey("whole", 0.0f), 4.0f) << "a whole number is a fine float";
    EXPECT_EQ(store().getIntegerForKey("whole", 0), 4);

    // One line per key read with the wrong type, however often it is read; none for a key
    // that is missing or right.
    EXPECT_FALSE(store().getBoolForKey("isNeedSound", false));
    EXPECT_EQ(store().getIntegerForKey("missing", 3), 3);
    EXPECT_EQ(m_log.countContaining("\"isExist\" in \"" + storePath() +
                                    "\" holds an integer, not a bool; read as false"),
              1);
    EXPECT_EQ(m_log.countContaining("\"isNeedSound\" in"), 2) << "as a bool and as a number";
    EXPECT_EQ(m_log.countContaining("\"Mode2_Level_Num\" in \"" + storePath() +
                                    "\" holds a real number, not an integer; read as 1"),
              1);
    EXPECT_EQ(m_log.countContaining("\"name\" in \"" + storePath() +
                                    "\" holds an integer, not a string; read as \"none\""),
              1);
    EXPECT_EQ(m_log.countContaining("\"missing\""), 0);
    EXPECT_EQ(m_log.countContaining("\"whole\""), 0);
    // The ten lines are one each for isExist, Mode1_Level_Num, Mode2_Level_Num, huge, list and
    // name, and two each for isNeedSound and Mode3_Level_Num, which are read as two wrong types: 6
    // + 2 + 2.
    EXPECT_EQ(m_log.lines().size(), 10u);
    // hasKey() goes by presence and not by kind, so a value that the bool getter refuses still
    // counts.
    EXPECT_TRUE(store().hasKey("isNeedSound"));
    EXPECT_FALSE(store().hasKey("missing"));
    EXPECT_EQ(FileUtils::getInstance()->getValueMapFromFile(storePath()), wrong)
        << "reading changes nothing on disk";
}

TEST_F(UserDefaultTest, ThousandsOfKeysLoad) {
    ValueMap many;
    for (int i = 0; i < 5000; ++i) {
        many["key" + std::to_string(i)] = Value(i);
    }
    writeStoreFile(PropertyList::write(Value(many)));
    EXPECT_EQ(store().getIntegerForKey("key4999", -1), 4999);
    // This one set must keep the other 4999 entries, which the read of key2500 after reopening
    // samples.
    store().setIntegerForKey("key0", -7);
    EXPECT_EQ(reopened().getIntegerForKey("key0", 0), -7);
    EXPECT_EQ(store().getIntegerForKey("key2500", -1), 2500);
}

TEST_F(UserDefaultTest, AnUnreadableStoreIsKeptAsideAndStartsEmpty) {
    // The hex escape ends before P, which is no hex digit. The bytes contain plist tags but do not
    // form a document.
    const std::string garbage = "\x89PNG not a settings file <plist><dict>";
    writeStoreFile(garbage);
    EXPECT_FALSE(store().getBoolForKey("isExist", false));
    // The name of the .bad file contains the store path as well, so a second line about the copy
    // would also be counted.
    EXPECT_EQ(m_log.countContaining(storePath()), 1);
    std::ifstream aside(storePath() + ".bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), garbage);

    // A set after the failed load must produce a file that loads again.
    store().setBoolForKey("isExist", true);
    EXPECT_TRUE(reopened().getBoolForKey("isExist", false));
}

TEST_F(UserDefaultTest, ClearingTheStoreForgetsEveryKey) {
    store().setBoolForKey("isExist", true);
    store().setIntegerForKey("Mode1_Level_Num", 4);
    store().clear();
    EXPECT_FALSE(store().getBoolForKey("isExist", false));
    // The first read checks memory and this one the file, so clearing only one of them would fail.
    EXPECT_FALSE(reopened().getBoolForKey("isExist", false));
    EXPECT_EQ(store().getIntegerForKey("Mode1_Level_Num", 1), 1);
}

TEST_F(UserDefaultTest, SetsFromSeveralThreadsLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop variable changes while the threads run. Each
        // thread has 50 keys of its own, so a lost set shows up as -1 when read back.
        threads.emplace_back([this, t] {
            for (int i = 0; i < 50; ++i) {
                store().setIntegerForKey("t" + std::to_string(t) + "_" + std::to_string(i), i);
                // Each thread ends with i = 49, which stores false, so the shared key ends as
                // false whichever thread comes last.
                store().setBoolForKey("isNeedSound", i % 2 == 0);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    UserDefault& again = reopened();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(again.getIntegerForKey("t" + std::to_string(t) + "_" + std::to_string(i), -1),
                      i);
        }
    }
    EXPECT_FALSE(again.getBoolForKey("isNeedSound", true));
}

// A reader of the file (another process, a crash at any moment) only ever sees a whole store.
TEST_F(UserDefaultTest, TheFileIsAlwaysWholeWhileSetsReplaceIt) {
    // The file must exist before the reader starts: one that cannot be opened gives empty text
    // without a "count" key, which counts as damaged.
    store().setIntegerForKey("count", 0);
    // Both threads touch these two, so they are atomic. The reader only counts, and the
    // expectation runs after join().
    std::atomic<bool> done{false};
    std::atomic<int> damaged{0};
    std::thread reader([&] {
        while (!done) {
            std::ifstream file(storePath(), std::ios::binary);
            std::string text(std::istreambuf_iterator<char>(file), {});
            Value root;
            std::string error;
            if (!PropertyList::parse(text, root, error) || !root.asValueMap().count("count")) {
                ++damaged;
            }
        }
    });
    for (int i = 1; i <= 200; ++i) {
        store().setIntegerForKey("count", i);
    }
    done = true;
    reader.join();
    EXPECT_EQ(damaged, 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dataDir.path())) {
        names.push_back(entry.path().filename().string());
    }
    // After 201 sets the directory may hold nothing but the store, so a leftover temporary file
    // would fail here.
    EXPECT_EQ(names, std::vector<std::string>{"UserDefault.xml"});
}

TEST_F(UserDefaultTest, FlushRetriesAWriteThatFailed) {
    store().setIntegerForKey("Mode1_Level_Num", 2);
    // A directory in the file's place makes the next write fail.
    fs::remove(storePath());
    fs::create_directory(storePath());
    store().setIntegerForKey("Mode1_Level_Num", 3);
    // The obstacle is still there, so the retry made by flush() fails as well and has to say so.
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(store().getIntegerForKey("Mode1_Level_Num", 1), 3) << "the set is kept in memory";

    // fs::remove() also deletes an empty directory, which frees the name for the file.
    fs::remove(storePath());
    // No set comes in between, so the 3 read after reopening was still pending from the failed
    // write.
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(reopened().getIntegerForKey("Mode1_Level_Num", 1), 3);
}

// Returns the whole file, or an empty string if it cannot be opened.
std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// On a full disk every set of a launch fails: one line says so, the file keeps what it
// held, and the first flush after space came back writes every set.
TEST_F(UserDefaultTest, SetsOnAFullDiskSayItOnceAndReachTheFileOnceThereIsRoom) {
    harness::SmallDisk disk(64 * 1024);
    if (!disk.isMounted()) {
        GTEST_SKIP() << "no small disk to fill: " << disk.whyNot();
    }
    // The instance is dropped before the path changes, so that the next store() call opens its
    // file on the small disk; the assertion below confirms it did.
    UserDefault::destroyInstance();
    FileUtils::getInstance()->setWritablePath(disk.path());
    store().setIntegerForKey("Mode1_Level_Num", 2);
    const std::string onDisk = disk.file("UserDefault.xml");
    ASSERT_TRUE(fs::exists(onDisk));
    const std::string before = readBytes(onDisk);
    ASSERT_TRUE(disk.fillLeaving(0));
    // Earlier lines would spoil the exact comparison of the log below.
    m_log.clear();
    // Four rounds of two changed values and a flush all fail, yet a single log line is expected
    // for the lot.
    for (int level = 3; level <= 6; ++level) {
        store().setIntegerForKey("Mode1_Level_Num", level);
        store().setBoolForKey("isNeedSound", level % 2 == 0);
        EXPECT_FALSE(store().flush());
    }
    EXPECT_EQ(m_log.lines(), std::vector<std::string>{"FileUtils: cannot write \"" + onDisk +
                                                      "\": No space left on device; the old "
                                                      "file is unchanged"});
    EXPECT_EQ(readBytes(onDisk), before);

    // Called for its effect of giving room back, not as a test for emptiness.
    disk.empty();
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(reopened().getIntegerForKey("Mode1_Level_Num", 1), 6);
    // The last round had level 6, an even number, so the stored value is true.
    EXPECT_TRUE(store().getBoolForKey("isNeedSound", false));
}

// Returns 0 when stat() fails, so a caller must rule out 0 before comparing two results.
ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Each write replaces the file by a new one, so an unchanged inode means no write.
TEST_F(UserDefaultTest, AValueTheFileHoldsAlreadyIsNotWrittenAgain) {
    store().setIntegerForKey("Mode1_Level_Num", 4);
    const ino_t written = inodeOf(storePath());
    ASSERT_NE(written, 0u);
    store().setIntegerForKey("Mode1_Level_Num", 4);
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(inodeOf(storePath()), written);
    store().setBoolForKey("Mode1_Level_Num", true);  // same key, another type
    // The kind takes part in the comparison: integer 4 and true are different values, so this set
    // has to write.
    EXPECT_NE(inodeOf(storePath()), written);
    EXPECT_TRUE(reopened().getBoolForKey("Mode1_Level_Num", false));
}

}  // namespace
}  // namespace engine
