#include "desktop/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include "tests/desktop/ChildProcess.h"
#include "tests/desktop/StoredProgress.h"
#include "tests/harness/AnotherUser.h"
#include "tests/harness/SmallDisk.h"
#include "tests/harness/TempDataDir.h"

namespace {

namespace fs = std::filesystem;
using Outcome = DataFolderLock::Outcome;

size_t openDescriptors() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

TEST(DataFolderLockTest, OneHolderAtATimeAndTheFolderIsMadeWhenMissing) {
    harness::TempDataDir dir;
    const std::string folder = dir.file("new/data");
    std::string reason;
    {
        DataFolderLock first;
        ASSERT_EQ(first.acquire(folder, reason), Outcome::Held) << reason;
        EXPECT_TRUE(fs::is_directory(folder));
        const size_t open = openDescriptors();
        EXPECT_EQ(first.acquire(folder, reason), Outcome::NotAvailable);
        EXPECT_EQ(reason, "this lock holds a folder already");
        EXPECT_EQ(openDescriptors(), open);
        DataFolderLock second;
        EXPECT_EQ(second.acquire(folder, reason), Outcome::HeldByAnother);
        fs::create_directory_symlink(folder, dir.file("link"));
        DataFolderLock throughALink;
        EXPECT_EQ(throughALink.acquire(dir.file("link"), reason), Outcome::HeldByAnother);
    }
    DataFolderLock afterTheFirstWent;
    EXPECT_EQ(afterTheFirstWent.acquire(folder, reason), Outcome::Held) << reason;
    EXPECT_TRUE(fs::is_empty(folder)) << "the lock adds no file";
}

// A folder that may be written but not read (mode 0300) cannot be opened to lock: a file
// inside it takes the lock, so that two games never run on it together either.
TEST(DataFolderLockTest, AFolderThatCannotBeReadIsLockedByAFileInside) {
    harness::SmallDisk disk(64 * 1024);
    if (!disk.isMounted()) {
        GTEST_SKIP() << "no disk of the test's own: " << disk.whyNot();
    }
    const std::string folder = disk.file("data");
    ASSERT_TRUE(harness::AnotherUser::makeFolder(folder, 0300));
    {
        harness::AnotherUser player;
        if (!player.isActive()) {
            GTEST_SKIP() << "only root can be another user";
        }
        std::string reason;
        DataFolderLock first;
        EXPECT_EQ(first.acquire(folder, reason), Outcome::Held) << reason;
        DataFolderLock second;
        EXPECT_EQ(second.acquire(folder, reason), Outcome::HeldByAnother) << reason;
    }
    EXPECT_TRUE(fs::is_regular_file(folder + "/poprush.lock"));
}

TEST(DataFolderLockTest, AFolderThatCannotBeMadeSaysWhy) {
    harness::TempDataDir dir;
    std::ofstream(dir.file("file")) << "in the way";
    DataFolderLock lock;
    std::string reason;
    EXPECT_EQ(lock.acquire(dir.file("file/data"), reason), Outcome::NotAvailable);
    EXPECT_NE(reason.find("cannot make it"), std::string::npos) << reason;
}

// Every file of the folder with what identifies its version: the bytes, and the inode, which
// every save replaces.
std::map<std::string, std::string> versionsIn(const std::string& dir) {
    std::map<std::string, std::string> versions;
    for (const auto& entry : fs::directory_iterator(dir)) {
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        versions[entry.path().filename().string()] =
            std::to_string(info.st_ino) + ":" + desktoptest::readFile(entry.path().string());
    }
    return versions;
}

bool waitForText(const std::string& path, const std::string& text, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (desktoptest::readFile(path).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Two games on one folder would save over each other's progress: the second one says so
// and stops before it reads or writes anything there, by the folder's path or by a link to
// it; once the first is killed, the next one starts as usual.
TEST(DataFolderLockTest, ASecondProgramOnTheFolderStopsUntilTheFirstIsGone) {
    harness::TempDataDir dir;
    const std::string data = dir.file("data");
    desktoptest::writeProgress(data);
    // A game that has drawn its first frame has read its progress and writes no more while
    // nobody plays.
    desktoptest::ChildProcess first({POPRUSH_EXE, "--headless", "--no-draw", "--frames",
                                     "100000000", "--report-first-frame", "--data-dir", data},
                                    {}, {}, dir.file("first.log"));
    ASSERT_TRUE(waitForText(dir.file("first.log"), "first frame presented", 60))
        << desktoptest::readFile(dir.file("first.log"));
    fs::create_directory_symlink(data, dir.file("link"));
    const auto before = versionsIn(data);
    for (const std::string& folder : {data, dir.file("link")}) {
        SCOPED_TRACE(folder);
        std::string output;
        EXPECT_EQ(
            desktoptest::runPoprush({"--headless", "--frames", "3", "--data-dir", folder}, output),
            1);
        EXPECT_EQ(output, "poprush: the game is already running with the data folder \"" + folder +
                              "/\"; close it first, or give this one another folder with "
                              "--data-dir\n");
        EXPECT_EQ(versionsIn(data), before);
    }

    ::kill(first.getPid(), SIGKILL);
    EXPECT_EQ(first.wait(10), -1) << "killed";
    std::string output;
    EXPECT_EQ(desktoptest::runPoprush({"--headless", "--frames", "3", "--data-dir", data}, output),
              0)
        << output;
}

}  // namespace
