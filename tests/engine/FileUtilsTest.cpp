#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "engine/storage/PropertyList.h"
#include "tests/harness/AnotherUser.h"
#include "tests/harness/LogCapture.h"
#include "tests/harness/SmallDisk.h"
#include "tests/harness/TempDataDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, since opening a stream does not. The stream is a temporary, so
// the file is flushed and closed when the statement ends and can be read at once.
void writeBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, the
// same as an empty file.
std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Sorted, because the order of a directory listing is not defined. Folders and links are listed
// too, so a forgotten temporary file of whatever kind shows up; subfolders are not entered.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Puts the named environment variables back as they were when it goes.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(std::vector<std::string> names) : m_names(std::move(names)) {
        for (const std::string& name : m_names) {
            const char* value = std::getenv(name.c_str());
            // The value is copied, because a later `setenv` may invalidate the pointer. An unset
            // variable is kept as nothing, which differs from one set to an empty string.
            m_values.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~ScopedEnvironment() {
        // The two lists run in parallel. A variable that was unset before is removed again instead
        // of being set empty.
        for (size_t i = 0; i < m_names.size(); ++i) {
            if (m_values[i]) {
                ::setenv(m_names[i].c_str(), m_values[i]->c_str(), 1);
            } else {
                ::unsetenv(m_names[i].c_str());
            }
        }
    }

private:
    std::vector<std::string> m_names;
    std::vector<std::optional<std::string>> m_values;
};

class FileUtilsTest : public ::testing::Test {
protected:
    // Fetched anew at each call: a test may destroy the instance, and a stored reference would
    // then dangle.
    FileUtils& files() { return *FileUtils::getInstance(); }

    harness::TempDataDir m_dataDir;
    harness::LogCapture m_log;
};

TEST_F(FileUtilsTest, WritablePathIsTheTestDirectory) {
    EXPECT_EQ(files().getWritablePath(), m_dataDir.path());
    EXPECT_EQ(FileUtils::getInstance(), &files());
}

// Each row starts from a fresh instance with only the named variables set, and with the
// application named "game" and its variable GAME_DATA_DIR unless the row leaves it unnamed.
TEST_F(FileUtilsTest, WritablePathFollowsTheApplicationAndTheEnvironment) {
    struct Case {
        const char* name;
        bool named;
        const char* dataDir;
        const char* xdgDataHome;
        const char* expected;  // below the test directory
    };
    // The application's variable is used as it is, while the other two bases get the application
    // name added below them. Without a name, `GAME_DATA_DIR` is ignored although it is set, and
    // the test program's file name takes the place of "game".
    const Case cases[] = {
        {"the application's variable wins", true, "override", "xdg", "override/"},
        {"xdg data home", true, nullptr, "xdg", "xdg/game/"},
        {"relative xdg is ignored", true, nullptr, "relative", "home/.local/share/game/"},
        {"home fallback", true, nullptr, nullptr, "home/.local/share/game/"},
        {"unnamed: the program's file name, no variable", false, "override", "xdg",
         "xdg/engine_tests/"},
    };
    // Has to come before the first change below, since it records the values it finds now.
    ScopedEnvironment saved({"HOME", "XDG_DATA_HOME", "GAME_DATA_DIR"});
    const std::string base = m_dataDir.path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is worked out once per instance, so a result from the row before would
        // otherwise be returned again.
        FileUtils::destroyInstance();
        if (c.named) {
            files().setApplicationName("game", "GAME_DATA_DIR");
        }
        ::setenv("HOME", (base + "home").c_str(), 1);
        // A null clears the variable. The word "relative" sets a path without a leading slash,
        // which must be ignored; other words become absolute paths below the test directory.
        auto setOrClear = [&base](const char* variable, const char* value) {
            if (!value) {
                ::unsetenv(variable);
            } else if (std::string(value) == "relative") {
                ::setenv(variable, "relative/dir", 1);
            } else {
                ::setenv(variable, (base + value).c_str(), 1);
            }
        };
        setOrClear("GAME_DATA_DIR", c.dataDir);
        setOrClear("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(files().getWritablePath(), base + c.expected);
        EXPECT_TRUE(fs::is_directory(base + c.expected));
    }
}

TEST_F(FileUtilsTest, AGivenWritablePathWinsOverANameGivenLater) {
    const std::string dir = m_dataDir.path() + "given";
    files().setWritablePath(dir);
    files().setApplicationName("game", "GAME_DATA_DIR");
    // Naming the application normally selects a path from the environment; one that was set
    // explicitly has to survive that.
    EXPECT_EQ(files().getWritablePath(), dir + "/");
}

TEST_F(FileUtilsTest, SetWritablePathEndsWithASlashAndIsCreatedOnFirstUse) {
    const std::string dir = m_dataDir.path() + "a/b";
    files().setWritablePath(dir);
    // Setting the path touches nothing on the disk; asking for it makes the missing folders, here
    // two levels.
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_EQ(files().getWritablePath(), dir + "/");
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    const std::string first = m_dataDir.path() + "first";
    const std::string second = m_dataDir.path() + "second";
    writeBytes(first + "/img/both.png", "first");
    writeBytes(second + "/img/both.png", "second");
    writeBytes(second + "/only.txt", "second only");
    fs::create_directories(first + "/folder");

    files().setSearchPaths({first, second});
    // A slash is added to each entry, so a file name can be appended directly.
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{first + "/", second + "/"}));
    EXPECT_EQ(files().fullPathForFilename("img/both.png"), first + "/img/both.png");
    EXPECT_EQ(files().fullPathForFilename("only.txt"), second + "/only.txt");
    EXPECT_EQ(files().getStringFromFile("img/both.png"), "first");
    const std::string data = "second only";
    EXPECT_EQ(files().getDataFromFile("only.txt"),
              std::vector<unsigned char>(data.begin(), data.end()));

    // The second argument puts the path in front, so the same name now resolves to the other copy.
    // An absolute name, checked below, skips the search.
    files().addSearchPath(second, true);
    EXPECT_EQ(files().fullPathForFilename("img/both.png"), second + "/img/both.png");
    EXPECT_EQ(files().fullPathForFilename(second + "/only.txt"), second + "/only.txt");
    EXPECT_TRUE(m_log.lines().empty());
}

// A missing asset is used at every frame that shows it; one line says so, at the first use.
TEST_F(FileUtilsTest, MissingFilesGiveNothingAndOneLogLinePerName) {
    files().setSearchPaths({m_dataDir.path()});
    fs::create_directories(m_dataDir.path() + "folder");
    // A missing name, a folder where a file is asked for, and a missing absolute path. Each is
    // used in nine calls, three rounds of three, and must still give one line.
    for (const std::string name : {"missing.png", "folder", "/no/such/file"}) {
        SCOPED_TRACE(name);
        // The log is cleared for each name, so the line counts below belong to one name alone.
        m_log.clear();
        EXPECT_FALSE(files().isFileExist(name));
        EXPECT_TRUE(m_log.lines().empty()) << "isFileExist only asks";
        for (int use = 0; use < 3; ++use) {
            EXPECT_EQ(files().fullPathForFilename(name), "");
            EXPECT_EQ(files().getStringFromFile(name), "");
            EXPECT_TRUE(files().getDataFromFile(name).empty());
        }
        EXPECT_EQ(m_log.countContaining(name), 1);
        EXPECT_EQ(m_log.lines().size(), 1u);
    }
}

TEST_F(FileUtilsTest, AtomicWritesReplaceTheFileAndLeaveNothingBeside) {
    const std::string path = m_dataDir.file("mode01.dat");
    ASSERT_TRUE(files().writeFileAtomically(path, "old"));
    // The length is given because a string made from the literal alone would end at the zero byte:
    // three letters, the zero and five letters make 9.
    ASSERT_TRUE(files().writeFileAtomically(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(readBytes(path), std::string("new\0bytes", 9));
    EXPECT_EQ(filesIn(m_dataDir.path()), std::vector<std::string>{"mode01.dat"});
}

TEST_F(FileUtilsTest, FailedAtomicWritesReportFailureAndChangeNothing) {
    const std::string inMissingDir = m_dataDir.file("no/such/dir/file.dat");
    EXPECT_FALSE(files().writeFileAtomically(inMissingDir, "x"));
    // The temporary file goes beside the target, so a missing folder already fails there. The log
    // has to name the path asked for.
    EXPECT_EQ(m_log.countContaining(inMissingDir), 1);

    // A directory in the file's place makes the final rename fail.
    const std::string blocked = m_dataDir.file("blocked.dat");
    fs::create_directories(blocked);
    EXPECT_FALSE(files().writeFileAtomically(blocked, "x"));
    EXPECT_TRUE(fs::is_directory(blocked));
    // The temporary file was written before the rename failed, so it has to be removed again.
    EXPECT_EQ(filesIn(m_dataDir.path()), std::vector<std::string>{"blocked.dat"});
    EXPECT_EQ(m_log.countContaining(blocked), 1);
}

// A player who keeps the game's files elsewhere (a synced folder, a backup) links them into
// the data folder: a save goes through the links to the file at their end, which is
// replaced beside itself, keeps its mode, and leaves the links as they were.
TEST_F(FileUtilsTest, AWriteToALinkReplacesTheFileAtTheEndOfItsChain) {
    const std::string kept = m_dataDir.path() + "kept/";
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
        std::string target;                                      // below the test directory
    } cases[] = {
        {"absolute", {{"mode01.dat", kept + "mode01.dat"}}, "kept/mode01.dat"},
        {"relative", {{"mode02.dat", "kept/mode02.dat"}}, "kept/mode02.dat"},
        {"a chain through two folders",
         {{"mode03.dat", "kept/step.dat"}, {"kept/step.dat", "../kept/deeper/mode03.dat"}},
         "kept/deeper/mode03.dat"},
    };
    // Relative links are resolved from the folder that holds the link: in the chain,
    // "../kept/deeper/mode03.dat" starts at kept/ and ends at kept/deeper/mode03.dat below the
    // test directory.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(m_dataDir.file(c.target), "old");
        // A mode stricter than the usual 0644, so a replacement that took the default would be
        // noticed.
        fs::permissions(m_dataDir.file(c.target), fs::perms(0600));
        for (const auto& [link, holds] : c.links) {
            fs::create_symlink(holds, m_dataDir.file(link));
        }
        // The write is given the first link; the others are met on the way to the target.
        const std::string path = m_dataDir.file(c.links.front().first);
        ASSERT_TRUE(files().writeFileAtomically(path, "new"));
        for (const auto& [link, holds] : c.links) {
            // Stops here if the link was replaced by a plain file, as reading it as a link would
            // throw.
            ASSERT_TRUE(fs::is_symlink(m_dataDir.file(link))) << link;
            EXPECT_EQ(fs::read_symlink(m_dataDir.file(link)), holds) << link;
        }
        EXPECT_EQ(readBytes(m_dataDir.file(c.target)), "new");
        EXPECT_EQ(fs::status(m_dataDir.file(c.target)).permissions(), fs::perms(0600));
    }
    // The three folders are listed in full, because a temporary file could have been left beside a
    // link as well as beside the target.
    EXPECT_EQ(filesIn(m_dataDir.path()),
              (std::vector<std::string>{"kept", "mode01.dat", "mode02.dat", "mode03.dat"}));
    EXPECT_EQ(filesIn(kept),
              (std::vector<std::string>{"deeper", "mode01.dat", "mode02.dat", "step.dat"}));
    EXPECT_EQ(filesIn(kept + "deeper"), std::vector<std::string>{"mode03.dat"});
    EXPECT_TRUE(m_log.lines().empty());
}

// Making the missing target would write where the link merely happens to point today; a
// link to nothing or a loop of links is reported and left as it is.
TEST_F(FileUtilsTest, AWriteToALinkThatLeadsNowhereFailsAndChangesNothing) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;
        std::string cause;
    } cases[] = {
        {"to a missing file",
         {{"mode01.dat", "gone/mode01.dat"}},
         "it is a symbolic link to \"gone/mode01.dat\", which does not exist"},
        {"round in a loop",
         {{"mode02.dat", "loop.dat"}, {"loop.dat", "mode02.dat"}},
         "its symbolic links go round in a loop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        for (const auto& [link, holds] : c.links) {
            fs::create_symlink(holds, m_dataDir.file(link));
        }
        const std::string path = m_dataDir.file(c.links.front().first);
        // Repeated because a launch may save often; the exact log compared below allows one line
        // for the three attempts.
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_FALSE(files().writeFileAtomically(path, "new"));
        }
        EXPECT_EQ(m_log.lines(),
                  std::vector<std::string>{"FileUtils: cannot write \"" + path + "\": " + c.cause});
        for (const auto& [link, holds] : c.links) {
            EXPECT_EQ(fs::read_symlink(m_dataDir.file(link)), holds) << link;
        }
    }
    // No "gone" folder has appeared, and no temporary file is left beside the links.
    EXPECT_EQ(filesIn(m_dataDir.path()),
              (std::vector<std::string>{"loop.dat", "mode01.dat", "mode02.dat"}));
}

// What a folder holds, below it: every entry's kind, and a file's bytes.
std::map<std::string, std::string> contentsBelow(const std::string& dir) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const fs::file_type type = entry.symlink_status().type();
        contents[entry.path().string()] = type == fs::file_type::regular
                                              ? readBytes(entry.path().string())
                                              : std::to_string(static_cast<int>(type));
    }
    return contents;
}

// A link in the data folder leads only to a regular file of the player's in a folder of the
// player's, and only when the player made it: a save must neither turn a device or a FIFO
// into a file nor write over or beside another user's files. Each is refused in plain words,
// and nothing is written anywhere. On a disk of the test's own, so that the device and the
// other user's files are nobody's real ones.
TEST_F(FileUtilsTest, ALinkToAnythingButThePlayersOwnFileIsRefusedAndNothingIsWritten) {
    harness::SmallDisk disk(1024 * 1024);
    if (!disk.isMounted()) {
        GTEST_SKIP() << "no disk of the test's own: " << disk.whyNot();
    }
    const uid_t other = harness::AnotherUser::kUid;
    const std::string data = disk.file("data/"), mine = disk.file("mine/");
    const std::string theirs = disk.file("theirs/");
    fs::create_directories(data);
    fs::create_directories(mine);
    ASSERT_TRUE(harness::AnotherUser::makeFolder(theirs, 0755));
    writeBytes(mine + "mode01.dat", "the player's");
    writeBytes(mine + "theirs.dat", "another user's");
    writeBytes(theirs + "mode01.dat", "the player's, in another user's folder");
    ASSERT_EQ(::mkfifo((mine + "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mknod((mine + "null").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
    ASSERT_EQ(::chown((mine + "theirs.dat").c_str(), other, other), 0);
    const struct {
        const char* name;
        std::string target;
        bool linkedByAnother;
        std::string cause;
    } cases[] = {
        {"a FIFO", mine + "fifo", false, "\", which is a FIFO, not a file"},
        {"a device", mine + "null", false, "\", which is a device, not a file"},
        {"another user's file", mine + "theirs.dat", false, "\", a file of another user"},
        {"a file in another user's folder", theirs + "mode01.dat", false,
         "\", in a folder of another user"},
        {"a link another user made", mine + "mode01.dat", true,
         "it is a symbolic link that another user made"},
    };
    const auto before = contentsBelow(disk.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        const std::string link = data + "mode01.dat";
        fs::create_symlink(c.target, link);
        if (c.linkedByAnother) {
            ASSERT_EQ(::lchown(link.c_str(), other, other), 0);
        }
        EXPECT_FALSE(files().writeFileAtomically(link, "new"));
        ASSERT_EQ(m_log.lines().size(), 1u);
        const std::string expected =
            c.linkedByAnother ? c.cause : "it is a symbolic link to \"" + c.target + c.cause;
        EXPECT_NE(m_log.lines()[0].find("cannot write \"" + link + "\": " + expected),
                  std::string::npos)
            << m_log.lines()[0];
        fs::remove(link);
        EXPECT_EQ(contentsBelow(disk.path()), before);
    }
}

// The link is read once: changing it while a write is on its way does not move the write,
// which lands in the folder first resolved.
TEST_F(FileUtilsTest, ALinkChangedDuringAWriteDoesNotMoveTheWrite) {
    const std::string first = m_dataDir.path() + "first/";
    const std::string second = m_dataDir.path() + "second/";
    writeBytes(first + "mode01.dat", "old");
    writeBytes(second + "mode01.dat", "someone else's");
    const std::string link = m_dataDir.file("mode01.dat");
    fs::create_symlink(first + "mode01.dat", link);
    files().setResolvedHook([&](const std::string&) {
        fs::remove(link);
        fs::create_symlink(second + "mode01.dat", link);
    });
    EXPECT_TRUE(files().writeFileAtomically(link, "new"));
    files().setResolvedHook(nullptr);
    EXPECT_EQ(readBytes(first + "mode01.dat"), "new");
    EXPECT_EQ(readBytes(second + "mode01.dat"), "someone else's");
    EXPECT_EQ(filesIn(first), std::vector<std::string>{"mode01.dat"});
    EXPECT_EQ(filesIn(second), std::vector<std::string>{"mode01.dat"});
}

// A folder that may be written but not read (mode 0300) still takes its files by name. It
// cannot be synced, which one line says, but the save stands.
TEST_F(FileUtilsTest, AFolderThatCannotBeReadStillSaves) {
    harness::SmallDisk disk(64 * 1024);
    if (!disk.isMounted()) {
        GTEST_SKIP() << "no disk of the test's own: " << disk.whyNot();
    }
    const std::string dir = disk.file("data");
    ASSERT_TRUE(harness::AnotherUser::makeFolder(dir, 0300));
    const std::string path = dir + "/mode01.dat";
    {
        harness::AnotherUser player;
        if (!player.isActive()) {
            GTEST_SKIP() << "only root can be another user";
        }
        EXPECT_TRUE(files().writeFileAtomically(path, "old"));
        EXPECT_TRUE(files().writeFileAtomically(path, "new"));
        EXPECT_EQ(readBytes(path), "new");
    }
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"mode01.dat"});
    EXPECT_EQ(m_log.lines(),
              std::vector<std::string>{"FileUtils: the folder of \"" + path +
                                       "\" cannot be read, so its renames are not synced; a "
                                       "power cut may bring back an older file"});
}

// A disk that is full fails every save of a launch; the player hears of each file once,
// and hears that the old file is still there only where there is one.
TEST_F(FileUtilsTest, AFullDiskFailsEveryWriteWithOneLinePerFile) {
    harness::SmallDisk disk(64 * 1024);
    // Making a small disk may not be possible where the tests run. The skip returns from the test,
    // so nothing below runs without it.
    if (!disk.isMounted()) {
        GTEST_SKIP() << "no small disk to fill: " << disk.whyNot();
    }
    const std::string saved = disk.file("UserDefault.xml");
    const std::string fresh = disk.file("mode01.dat");
    // Written while there is still room, so that one of the two files has an old version to keep.
    ASSERT_TRUE(files().writeFileAtomically(saved, "old"));
    ASSERT_TRUE(disk.fillLeaving(0));
    for (int attempt = 0; attempt < 4; ++attempt) {
        EXPECT_FALSE(files().writeFileAtomically(saved, std::string(5000, 'n')));
        // The two files fail in turn, eight failures in total. Remembering only the last file
        // reported would log a line each time; two lines show that the memory is kept per file.
        EXPECT_FALSE(files().writeToFile({{"1_1", Value(0)}}, fresh));
    }
    EXPECT_EQ(m_log.lines(),
              (std::vector<std::string>{
                  "FileUtils: cannot write \"" + saved +
                      "\": No space left on device; the old file is unchanged",
                  "FileUtils: cannot write \"" + fresh + "\": No space left on device"}));
    EXPECT_EQ(readBytes(saved), "old");
    // The file that never existed is still absent, and no partial temporary file takes up space.
    EXPECT_EQ(filesIn(disk.path()), (std::vector<std::string>{"UserDefault.xml", "filler"}));

    disk.empty();
    // A failure for lack of space must not block the file: once there is room, the same name can
    // be written again.
    EXPECT_TRUE(files().writeFileAtomically(saved, "new"));
    EXPECT_EQ(readBytes(saved), "new");
}

// A data folder that cannot be made fails every save of a launch; each cause is told once.
TEST_F(FileUtilsTest, AWritableDirectoryThatCannotBeMadeIsReportedOnce) {
    // A plain file stands where a parent folder is needed, so making the directory fails whatever
    // rights the tests run with.
    writeBytes(m_dataDir.file("file"), "in the way");
    const std::string dir = m_dataDir.path() + "file/data/";
    files().setWritablePath(dir);
    for (int save = 0; save < 3; ++save) {
        EXPECT_FALSE(files().writeFileAtomically(files().getWritablePath() + "mode01.dat", "x"));
    }
    // Three rounds give two lines: one for the directory when its path is asked for, one for the
    // file when it is written.
    EXPECT_EQ(
        m_log.lines(),
        (std::vector<std::string>{
            "FileUtils: cannot create the writable directory \"" + dir + "\": Not a directory",
            "FileUtils: cannot write \"" + dir + "mode01.dat\": Not a directory"}));
}

// The file is replaced by a new one, which would otherwise get the temporary file's own mode.
TEST_F(FileUtilsTest, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
    const struct {
        const char* name;
        mode_t umask;
        int oldMode;  // -1: no file yet
        mode_t expected;
    } cases[] = {
        {"new file", 022, -1, 0644},    {"new file, strict umask", 077, -1, 0600},
        {"kept 0644", 022, 0644, 0644}, {"kept 0640", 022, 0640, 0640},
        {"kept 0600", 022, 0600, 0600}, {"kept 0666 past the umask", 022, 0666, 0666},
    };
    // A new file gets 0666 without the bits of the umask: 022 leaves 0644 and 077 leaves 0600. An
    // existing file's mode is taken over unchanged, so 0666 stays 0666 even under 022.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dataDir.file(std::string(c.name) + ".dat");
        if (c.oldMode >= 0) {
            writeBytes(path, "old");
            // Sets the mode explicitly, since the one the file was created with depends on the
            // umask of the test run.
            fs::permissions(path, static_cast<fs::perms>(c.oldMode));
        }
        // The umask belongs to the whole process, so it is put back before the assertions, which
        // may leave the test early.
        mode_t previous = ::umask(c.umask);
        bool written = files().writeFileAtomically(path, "new");
        ::umask(previous);
        ASSERT_TRUE(written);
        EXPECT_EQ(readBytes(path), "new");
        EXPECT_EQ(static_cast<mode_t>(fs::status(path).permissions()), c.expected);
    }
}

// Only names that writes of the stores' files make count: NAME.tmp- and six letters or
// digits, a plain file, in the data folder itself. Anything else is the player's business,
// and the folders of links' targets belong to whoever else may be saving there right now.
TEST_F(FileUtilsTest, OpeningTheWritableDirectoryRemovesWhatInterruptedWritesOfTheStoresLeft) {
    const std::string dir = m_dataDir.path() + "data/";
    const std::string outside = m_dataDir.file("outside.txt");
    writeBytes(outside, "someone's file");
    enum Kind { File, Folder, Link };
    const struct {
        const char* name;
        Kind kind;
        bool removed;
    } entries[] = {
        {"UserDefault.xml.tmp-Ab3dE9", File, true}, {"mode01.dat.tmp-000000", File, true},
        {"UserDefault.xml", File, false},           {"mode01.dat.bad", File, false},
        {"holiday.jpg.tmp-ABCDEF", File, false},    {"mode04.dat.tmp-ABCDEF", File, false},
        {"photo.tmp-ABCDEFG", File, false},         {"mode01.dat.tmp-AB_DEF", File, false},
        {"mode01.dat.tmp-ABCDEFG", File, false},    {".tmp-ABCDEF", File, false},
        {"mode02.dat.tmp-ABCDEF.txt", File, false}, {"mode02.dat.tmp-ABCDEF", Folder, false},
        {"mode03.dat.tmp-ABCDEF", Link, false},
    };
    for (const auto& e : entries) {
        if (e.kind == File) {
            writeBytes(dir + e.name, "bytes");
        } else if (e.kind == Folder) {
            fs::create_directories(dir + e.name);
        } else {
            fs::create_symlink(outside, dir + e.name);
        }
    }
    const std::string kept = m_dataDir.path() + "kept/";
    writeBytes(kept + "mode02.dat", "linked");
    writeBytes(kept + "mode02.dat.tmp-Qw3rty", "another program's save");
    fs::create_symlink(kept + "mode02.dat", dir + "mode02.dat");

    files().setStoreFiles({"UserDefault.xml", "mode01.dat", "mode02.dat", "mode03.dat"});
    files().setWritablePath(dir);
    EXPECT_EQ(files().getWritablePath(), dir);
    for (const auto& e : entries) {
        EXPECT_EQ(fs::exists(fs::symlink_status(dir + e.name)), !e.removed) << e.name;
    }
    EXPECT_EQ(readBytes(outside), "someone's file");
    EXPECT_EQ(filesIn(kept), (std::vector<std::string>{"mode02.dat", "mode02.dat.tmp-Qw3rty"}));
    EXPECT_EQ(m_log.lines(),
              std::vector<std::string>{"FileUtils: removed 2 unfinished file(s) that interrupted "
                                       "writes left in \"" +
                                       dir + "\""});

    writeBytes(dir + "mode03.dat.tmp-ZZZZZZ", "later");
    files().getWritablePath();
    EXPECT_TRUE(fs::exists(dir + "mode03.dat.tmp-ZZZZZZ")) << "only on opening the directory";
}

// The browser build copies the writable directory to the page's storage in the hook, so
// it must come after the file is in place, and only for writes that happened.
TEST_F(FileUtilsTest, TheWriteHookSeesEveryReplacedFileInPlace) {
    std::vector<std::string> seen;
    // The hook reads the file at the moment it is called, so old or missing contents would be
    // recorded if it ran before the rename.
    files().setWriteHook([&seen](const std::string& path) { seen.push_back(readBytes(path)); });
    const std::string path = m_dataDir.file("UserDefault.xml");
    ASSERT_TRUE(files().writeFileAtomically(path, "first"));
    // Putting off the directory sync must not skip the hook.
    ASSERT_TRUE(files().writeToFile({{"level", Value(3)}}, path, FileUtils::DirectorySync::Later));
    EXPECT_FALSE(files().writeFileAtomically(m_dataDir.file("no/such/dir/file.dat"), "x"));
    // Two writes succeeded and one failed, so the failed one has not called the hook.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "first");
    EXPECT_NE(seen[1].find("<key>level</key>"), std::string::npos);
    // The hook refers to the local `seen`, so it is removed before that goes out of scope.
    files().setWriteHook(nullptr);
}

TEST_F(FileUtilsTest, ConcurrentWritersNeverMixTheirBytes) {
    const std::string path = m_dataDir.file("shared.dat");
    std::vector<std::thread> writers;
    // Four threads write the same path 25 times each. Sharing one temporary file would mix their
    // letters, so each write needs its own.
    for (char letter : {'a', 'b', 'c', 'd'}) {
        // `letter` is captured by value, because the loop variable changes while the threads run.
        writers.emplace_back([this, path, letter] {
            for (int i = 0; i < 25; ++i) {
                EXPECT_TRUE(files().writeFileAtomically(path, std::string(20000, letter)));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    const std::string contents = readBytes(path);
    // The length comes first: it rules out a partial file and makes sure `contents[0]` exists.
    // Whichever thread finished last, its letter has to fill the file.
    ASSERT_EQ(contents.size(), 20000u);
    EXPECT_EQ(contents, std::string(20000, contents[0]));
    EXPECT_EQ(filesIn(m_dataDir.path()), std::vector<std::string>{"shared.dat"});
}

TEST_F(FileUtilsTest, AnIntegerMapRoundTripsWithExactKeys) {
    // The values include zero and a negative number, and "1_4" stands next to "10_4", so keys cut
    // short or compared loosely would collide.
    ValueMap records{{"1_1", Value(0)}, {"1_2", Value(7000)}, {"1_3", Value(8120)},
                     {"1_4", Value(2)}, {"2_1", Value(0)},    {"10_4", Value(-3)}};
    const std::string path = m_dataDir.file("mode02.dat");
    ASSERT_TRUE(files().writeToFile(records, path));
    ValueMap read = files().getValueMapFromFile(path);
    EXPECT_EQ(read, records);
    // Near misses of a stored key, with a leading zero or a space, must not be found.
    EXPECT_EQ(read.count("01_1"), 0u);
    EXPECT_EQ(read.count("1_1 "), 0u);
    EXPECT_EQ(read.count(" 1_1"), 0u);
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(FileUtilsTest, DamagedDictionaryFilesReadAsEmptyAndAreKeptAside) {
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string randomBytes(4096, '\0');
    std::string randomText(4096, '\0');
    for (size_t i = 0; i < randomBytes.size(); ++i) {
        randomBytes[i] = static_cast<char>(random());
        // Values run from 1 to 255, so this text holds no zero byte and differs in that from the
        // random bytes.
        randomText[i] = static_cast<char>(1 + random() % 255);
    }
    const std::string good = PropertyList::write(Value(ValueMap{{"1_1", Value(0)}}));
    // The cases go wrong at different depths: no content, text that ends early, a key without a
    // value, bytes that are not a list, and a well-formed list whose root is an array instead of a
    // dictionary.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"malformed", "<plist><dict><key>1_1</key></dict></plist>"},
        {"random bytes", randomBytes},
        {"random text", "<?xml version=\"1.0\"?><plist>" + randomText},
        {"array root", PropertyList::write(Value(ValueVector{Value(1)}))},
        {"nul bytes", std::string(64, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        const std::string path = m_dataDir.file(std::string(c.name) + ".dat");
        writeBytes(path, c.bytes);
        EXPECT_TRUE(files().getValueMapFromFile(path).empty());
        EXPECT_EQ(m_log.lines().size(), 1u);
        EXPECT_EQ(m_log.countContaining(path), 1);
        EXPECT_FALSE(fs::exists(path));
        // The bytes are kept exactly, so whatever can still be recovered from them is there.
        EXPECT_EQ(readBytes(path + ".bad"), c.bytes);

        // With the damaged bytes kept aside the name is free again, and a new save has to work and
        // read back.
        ASSERT_TRUE(files().writeToFile(ValueMap{{"1_1", Value(0)}}, path));
        EXPECT_EQ(files().getValueMapFromFile(path).size(), 1u);
        EXPECT_EQ(readBytes(path + ".bad"), c.bytes) << "a later write leaves it alone";
    }
}

// A damaged file goes aside as the newest of ten copies at most, so that the next save
// always has its place; the oldest copies go.
TEST_F(FileUtilsTest, CopiesKeptAsideRotateAndTheSaveIsMade) {
    const std::string path = m_dataDir.file("mode01.dat");
    writeBytes(path, "<plist><dict><key>1_2</key><integer>70");
    writeBytes(path + ".bad", "copy 1");
    for (int copy = 2; copy <= 12; ++copy) {
        writeBytes(path + "." + std::to_string(copy) + ".bad", "copy " + std::to_string(copy));
    }
    EXPECT_TRUE(files().getValueMapFromFile(path).empty());
    EXPECT_EQ(m_log.countContaining("kept as \"" + path + ".10.bad\""), 1);
    EXPECT_EQ(readBytes(path + ".bad"), "copy 4") << "the three oldest went";
    for (int copy = 2; copy <= 9; ++copy) {
        EXPECT_EQ(readBytes(path + "." + std::to_string(copy) + ".bad"),
                  "copy " + std::to_string(copy + 3));
    }
    EXPECT_EQ(readBytes(path + ".10.bad"), "<plist><dict><key>1_2</key><integer>70");
    EXPECT_TRUE(files().writeToFile(ValueMap{{"1_1", Value(0)}}, path));
    EXPECT_EQ(filesIn(m_dataDir.path()).size(), 11u);
}

// When even the rotation fails (here the oldest copy is a folder of the player's), the
// damaged file is the only copy of what it held: it stays, and writes must not replace it.
TEST_F(FileUtilsTest, ADamagedFileThatCannotBeKeptAsideIsNeverReplaced) {
    const std::string path = m_dataDir.file("mode01.dat");
    writeBytes(path, "<plist><dict><key>1_2</key><integer>70");
    writeBytes(path + ".bad/photo.jpg", "the player's");
    for (int copy = 2; copy <= 10; ++copy) {
        writeBytes(path + "." + std::to_string(copy) + ".bad", "older");
    }
    EXPECT_TRUE(files().getValueMapFromFile(path).empty());
    EXPECT_EQ(m_log.countContaining("it cannot be kept aside, so it stays and is not replaced"), 1);
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(files().writeToFile(ValueMap{{"1_1", Value(0)}}, path));
    }
    EXPECT_EQ(readBytes(path), "<plist><dict><key>1_2</key><integer>70");
    EXPECT_EQ(m_log.countContaining("is damaged and could not be kept aside, so it is not "
                                    "replaced"),
              1);
    EXPECT_EQ(readBytes(path + ".bad/photo.jpg"), "the player's");

    const std::string other = m_dataDir.file("mode02.dat");
    EXPECT_TRUE(files().writeToFile(ValueMap{{"1_1", Value(0)}}, other)) << "other files write";
}

// Renaming a damaged file that is a link would move the link and leave its target to be
// replaced unseen: the target is copied aside beside itself, and the link stays.
TEST_F(FileUtilsTest, ADamagedFileBehindALinkIsCopiedAsideAndTheLinkStays) {
    const std::string path = m_dataDir.file("mode01.dat");
    const std::string target = m_dataDir.path() + "kept/mode01.dat";
    writeBytes(target, "<plist><dict><key>1_2</key>");
    fs::create_symlink(target, path);
    EXPECT_TRUE(files().getValueMapFromFile(path).empty());
    // The copy is named after the target and lies in its folder, not beside the link.
    EXPECT_EQ(m_log.countContaining("kept as \"" + target + ".bad\""), 1);
    EXPECT_EQ(readBytes(target + ".bad"), "<plist><dict><key>1_2</key>");

    // The copy succeeded, so writing is allowed again and goes through the link to the target.
    ASSERT_TRUE(files().writeToFile(ValueMap{{"1_1", Value(0)}}, path));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(files().getValueMapFromFile(path), (ValueMap{{"1_1", Value(0)}}));
    EXPECT_EQ(filesIn(m_dataDir.path() + "kept"),
              (std::vector<std::string>{"mode01.dat", "mode01.dat.bad"}));
}

TEST_F(FileUtilsTest, AMissingDictionaryFileReadsAsEmptyWithOneLogLine) {
    const std::string path = m_dataDir.file("mode03.dat");
    EXPECT_TRUE(files().getValueMapFromFile(path).empty());
    EXPECT_EQ(m_log.lines().size(), 1u);
    EXPECT_EQ(m_log.countContaining(path), 1);
    // A missing file is an ordinary first start and not damage: nothing is kept aside and no empty
    // file is made.
    EXPECT_EQ(filesIn(m_dataDir.path()), std::vector<std::string>{});
}

TEST_F(FileUtilsTest, AnEarlierKeptAsideFileIsNotReplaced) {
    const std::string path = m_dataDir.file("mode01.dat");
    writeBytes(path, "first damage");
    files().getValueMapFromFile(path);
    writeBytes(path, "second damage");
    files().getValueMapFromFile(path);
    EXPECT_EQ(readBytes(path + ".bad"), "first damage");
    // The first copy keeps its name and the next gets number 2, so later damage does not overwrite
    // older evidence.
    EXPECT_EQ(readBytes(path + ".2.bad"), "second damage");
}

// Assets are not the player's data: a damaged one is reported but left where it is.
TEST_F(FileUtilsTest, ADamagedAssetOutsideTheWritableDirectoryStaysInPlace) {
    // Moves the writable directory to a subfolder, so that assets/ beside it counts as outside.
    files().setWritablePath(m_dataDir.path() + "data");
    const std::string assets = m_dataDir.path() + "assets/";
    writeBytes(assets + "effect/stars.plist", "<plist><dict>");
    files().setSearchPaths({assets});
    EXPECT_TRUE(files().getValueMapFromFile("effect/stars.plist").empty());
    EXPECT_EQ(m_log.countContaining(assets + "effect/stars.plist"), 1);
    EXPECT_EQ(readBytes(assets + "effect/stars.plist"), "<plist><dict>");
    EXPECT_FALSE(fs::exists(assets + "effect/stars.plist.bad"));
}

}  // namespace
}  // namespace engine
