// A child process saves in a loop, as the game does at the end of every level and on its
// first launch, and is killed at random moments. After every kill each file must read whole
// and hold the old or the new values, with its mode, and no unfinished files may pile up in
// the data folder; files linked into the data folder from another one stay links, and what a
// kill leaves beside their targets stays there, as another program may be saving there.
// POPRUSH_KILL_ROUNDS sets the number of kills (scripts/soak-saves runs thousands).

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApplication.h"
#include "game/state/FileData.h"
#include "game/state/GameData.h"
#include "game/state/Settings.h"
#include "tests/harness/TempDataDir.h"
#include "tests/harness/ValuePrinter.h"

namespace {

namespace fs = std::filesystem;
using engine::Value;
using engine::ValueMap;

const char* const kLevelKeys[] = {settings::kMode1LevelNum, settings::kMode2LevelNum,
                                  settings::kMode3LevelNum};

int killRounds() {
    const char* rounds = std::getenv("POPRUSH_KILL_ROUNDS");
    return rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 30;
}

// A mode's records after the n-th save: every level's four entries follow from n, so a file
// that mixed two saves would show.
RecordMap recordsAfterSave(int n) {
    RecordMap records;
    for (int level = 1; level <= 40; ++level) {
        records[recordKey(level, RecordField::Lock)] = 0;
        records[recordKey(level, RecordField::LastScore)] = n;
        records[recordKey(level, RecordField::BestScore)] = n + level;
        records[recordKey(level, RecordField::Stars)] = (n + level) % 4;
    }
    return records;
}

// The child's report of its progress: 'S' n before the n-th save begins, 'D' n once it is done.
void report(int fd, char what, int n) {
    char line[32];
    int length = std::snprintf(line, sizeof line, "%c %d\n", what, n);
    if (::write(fd, line, length) != length) {
        _exit(1);
    }
}

// A new start of the program on `dir`: fresh instances that know the stores' files.
void openLikeTheGame(const std::string& dir) {
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
    FileData::delIns();
    GameData::delIns();
    GameApplication::nameStorage();
    engine::FileUtils::getInstance()->setWritablePath(dir);
}

// A new process as the game starts one, with the usual umask.
void startLikeTheGame(const std::string& dir) {
    engine::setLogEnabled(false);
    ::umask(022);
    openLikeTheGame(dir);
}

// What the end of a level writes: the mode's records, then the levels reached, flushed.
[[noreturn]] void saveLevelsForever(const std::string& dir, int reportFd) {
    startLikeTheGame(dir);
    RecordMap onDisk = FileData::getIns()->readDataByMode(MODE_EASY);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (int n = onDisk.count("1_2") ? onDisk["1_2"] + 1 : 1;; ++n) {
        report(reportFd, 'S', n);
        FileData::getIns()->saveDateByMode(MODE_EASY, recordsAfterSave(n));
        for (const char* key : kLevelKeys) {
            store->setIntegerForKey(key, n);
        }
        store->flush();
        report(reportFd, 'D', n);
    }
}

// The first launch, over and over on a store that has never run.
[[noreturn]] void launchForTheFirstTimeForever(const std::string& dir, int reportFd) {
    startLikeTheGame(dir);
    for (int n = 1;; ++n) {
        report(reportFd, 'S', n);
        ::unlink((dir + "UserDefault.xml").c_str());
        engine::UserDefault::destroyInstance();
        GameData::delIns();
        loadStartupSettings();
        report(reportFd, 'D', n);
    }
}

// How far the children got, from their reports.
struct Progress {
    int lastDone = 0;
    int lastStarted = 0;

    void read(const std::string& lines) {
        std::istringstream in(lines);
        char what = 0;
        int n = 0;
        while (in >> what >> n) {
            (what == 'D' ? lastDone : lastStarted) = n;
        }
    }
};

class KilledWhileSavingTest : public ::testing::Test {
protected:
    using Child = std::function<void(const std::string& dir, int reportFd)>;

    // Starts `child`, lets it finish one save, kills it after a random pause of up to two
    // saves (however long the disk takes today) and returns what it reported.
    std::string runAndKill(const Child& child) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            ADD_FAILURE() << "no pipe";
            return "";
        }
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            child(m_dir.path(), pipeFds[1]);
            _exit(0);
        }
        ::close(pipeFds[1]);
        auto start = std::chrono::steady_clock::now();
        std::string reported = readUntil(pipeFds[0], "\nD ");
        auto oneSave = std::chrono::steady_clock::now() - start;
        std::uniform_int_distribution<long long> pause(0, 2 * oneSave.count());
        std::this_thread::sleep_for(std::chrono::steady_clock::duration(pause(m_random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        reported += readAll(pipeFds[0]);
        ::close(pipeFds[0]);
        return reported;
    }

    // Reads until `text` has come, for ten seconds at most.
    static std::string readUntil(int fd, const std::string& text) {
        std::string read;
        pollfd entry{fd, POLLIN, 0};
        char c = 0;
        while (read.find(text) == std::string::npos && ::poll(&entry, 1, 10000) > 0 &&
               ::read(fd, &c, 1) == 1) {
            read += c;
        }
        return read;
    }

    static std::string readAll(int fd) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, n);
        }
        return text;
    }

    // The file as a dictionary, read without the store's side effects; false when it does
    // not parse. A file that is not there (yet) reads as empty.
    bool readWhole(const std::string& name, ValueMap& map) const {
        if (!exists(name)) {
            return true;
        }
        std::ifstream file(m_dir.file(name), std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(file), {});
        Value root;
        std::string error;
        if (!engine::PropertyList::parse(text, root, error) || root.getType() != Value::Type::Map) {
            return false;
        }
        map = root.asValueMap();
        return true;
    }

    bool exists(const std::string& name) const { return fs::exists(m_dir.file(name)); }

    // "644" for a file of the game under the usual umask, in octal as ls shows it.
    std::string modeOf(const std::string& name) const {
        if (!exists(name)) {
            return "644";
        }
        char text[8];
        std::snprintf(text, sizeof text, "%o",
                      static_cast<unsigned>(fs::status(m_dir.file(name)).permissions()));
        return text;
    }

    // Files in `dir` whose names hold `mark`: ".tmp-" for unfinished files, ".bad" for
    // damaged files kept aside.
    static int countMarked(const std::string& dir, const char* mark) {
        int count = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir, error)) {
            count += entry.path().filename().string().find(mark) != std::string::npos;
        }
        return count;
    }

    // What kills left beside the files in the data folder.
    int countBeside() const {
        return countMarked(m_dir.path(), ".tmp-") + countMarked(m_dir.path(), ".bad") +
               countMarked(m_dir.file(kKept), ".bad");
    }

    // The files as a player keeps them: in the data folder, or in another folder and linked
    // into it (a link must lead somewhere, so those start as empty dictionaries).
    void layOut(bool linked) {
        fs::remove_all(m_dir.path());
        fs::create_directories(m_dir.file(kKept));
        for (const char* name : kFiles) {
            if (linked) {
                std::ofstream(m_dir.file(kKept) + "/" + name)
                    << engine::PropertyList::write(Value(ValueMap{}));
                fs::create_symlink(std::string(kKept) + "/" + name, m_dir.file(name));
            }
        }
    }

    bool areLinks() const {
        for (const char* name : kFiles) {
            if (!fs::is_symlink(m_dir.file(name))) {
                return false;
            }
        }
        return true;
    }

    static constexpr const char* kKept = "kept";
    static constexpr const char* kFiles[] = {"mode01.dat", "UserDefault.xml"};

    // Kills the saving child again and again; after each kill every file reads whole.
    void expectWholeSavesAfterKills(bool linked);

    // A new start of the program on the directory.
    void expectNoLeftoversOnceOpened() {
        const int besideTargets = countMarked(m_dir.file(kKept), ".tmp-");
        openLikeTheGame(m_dir.path());
        engine::FileUtils::getInstance()->getWritablePath();
        EXPECT_EQ(countBeside(), 0);
        EXPECT_EQ(countMarked(m_dir.file(kKept), ".tmp-"), besideTargets)
            << "beside the targets of links nothing is removed";
    }

    harness::TempDataDir m_dir;
    std::mt19937 m_random{std::random_device{}()};
};

TEST_F(KilledWhileSavingTest, EveryFileHoldsTheOldOrTheNewSave) {
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "files linked from another folder" : "files in the data folder");
        layOut(linked);
        expectWholeSavesAfterKills(linked);
    }
}

void KilledWhileSavingTest::expectWholeSavesAfterKills(bool linked) {
    Progress progress;
    for (int round = 0; round < killRounds(); ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        progress.read(runAndKill(saveLevelsForever));
        ValueMap records;
        ASSERT_TRUE(readWhole("mode01.dat", records));
        int saved = records.count("1_2") ? records["1_2"].asInt() : 0;
        EXPECT_GE(saved, progress.lastDone);
        EXPECT_LE(saved, progress.lastStarted);
        if (saved > 0) {
            RecordMap read;
            for (const auto& [key, value] : records) {
                read[key] = value.asInt();
            }
            ASSERT_EQ(read, recordsAfterSave(saved)) << "one save, whole";
        }
        ValueMap store;
        ASSERT_TRUE(readWhole("UserDefault.xml", store));
        for (const char* key : kLevelKeys) {
            int level = store.count(key) ? store[key].asInt() : 0;
            EXPECT_GE(level, progress.lastDone) << key;
            EXPECT_LE(level, saved) << key << " is written after the records";
        }
        ASSERT_EQ(modeOf("mode01.dat"), "644");
        ASSERT_EQ(modeOf("UserDefault.xml"), "644");
        ASSERT_EQ(areLinks(), linked);
        ASSERT_LE(countBeside(), 1) << "what one kill leaves; the next start removes it";
        ASSERT_LE(countMarked(m_dir.file(kKept), ".tmp-"), linked ? round + 1 : 0);
    }
    EXPECT_GT(progress.lastDone, 0) << "the child got to save";
    expectNoLeftoversOnceOpened();
}

TEST_F(KilledWhileSavingTest, AFirstLaunchLandsWholeOrNotAtAll) {
    const ValueMap defaults{{"isExist", Value(true)},      {"isNeedMusic", Value(true)},
                            {"isNeedSound", Value(true)},  {"Mode1_Level_Num", Value(1)},
                            {"Mode2_Level_Num", Value(1)}, {"Mode3_Level_Num", Value(1)}};
    Progress progress;
    for (int round = 0; round < killRounds(); ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        progress.read(runAndKill(launchForTheFirstTimeForever));
        ValueMap store;
        ASSERT_TRUE(readWhole("UserDefault.xml", store));
        if (store.count("isExist")) {
            ASSERT_EQ(store, defaults) << "a store marked as run holds every default";
        }
        ASSERT_EQ(modeOf("UserDefault.xml"), "644");
        ASSERT_LE(countBeside(), 1);
    }
    EXPECT_GT(progress.lastDone, 0) << "the child got to launch";
    expectNoLeftoversOnceOpened();
}

}  // namespace
