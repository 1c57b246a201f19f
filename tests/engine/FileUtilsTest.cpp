#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include <sys/stat.h>

#include "engine/storage/PropertyList.h"
#include "tests/harness/LogCapture.h"
#include "tests/harness/TempDataDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void writeBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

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
            m_values.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~ScopedEnvironment() {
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
    const Case cases[] = {
        {"the application's variable wins", true, "override", "xdg", "override/"},
        {"xdg data home", true, nullptr, "xdg", "xdg/game/"},
        {"relative xdg is ignored", true, nullptr, "relative", "home/.local/share/game/"},
        {"home fallback", true, nullptr, nullptr, "home/.local/share/game/"},
        {"unnamed: the program's file name, no variable", false, "override", "xdg",
         "xdg/engine_tests/"},
    };
    ScopedEnvironment saved({"HOME", "XDG_DATA_HOME", "GAME_DATA_DIR"});
    const std::string base = m_dataDir.path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileUtils::destroyInstance();
        if (c.named) {
            files().setApplicationName("game", "GAME_DATA_DIR");
        }
        ::setenv("HOME", (base + "home").c_str(), 1);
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
    EXPECT_EQ(files().getWritablePath(), dir + "/");
}

TEST_F(FileUtilsTest, SetWritablePathEndsWithASlashAndIsCreatedOnFirstUse) {
    const std::string dir = m_dataDir.path() + "a/b";
    files().setWritablePath(dir);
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
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{first + "/", second + "/"}));
    EXPECT_EQ(files().fullPathForFilename("img/both.png"), first + "/img/both.png");
    EXPECT_EQ(files().fullPathForFilename("only.txt"), second + "/only.txt");
    EXPECT_EQ(files().getStringFromFile("img/both.png"), "first");
    const std::string data = "second only";
    EXPECT_EQ(files().getDataFromFile("only.txt"),
              std::vector<unsigned char>(data.begin(), data.end()));

    files().addSearchPath(second, true);
    EXPECT_EQ(files().fullPathForFilename("img/both.png"), second + "/img/both.png");
    EXPECT_EQ(files().fullPathForFilename(second + "/only.txt"), second + "/only.txt");
    EXPECT_TRUE(m_log.lines().empty());
}

// A missing asset is used at every frame that shows it; one line says so, at the first use.
TEST_F(FileUtilsTest, MissingFilesGiveNothingAndOneLogLinePerName) {
    files().setSearchPaths({m_dataDir.path()});
    fs::create_directories(m_dataDir.path() + "folder");
    for (const std::string name : {"missing.png", "folder", "/no/such/file"}) {
        SCOPED_TRACE(name);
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
    ASSERT_TRUE(files().writeFileAtomically(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(readBytes(path), std::string("new\0bytes", 9));
    EXPECT_EQ(filesIn(m_dataDir.path()), std::vector<std::string>{"mode01.dat"});
}

TEST_F(FileUtilsTest, FailedAtomicWritesReportFailureAndChangeNothing) {
    const std::string inMissingDir = m_dataDir.file("no/such/dir/file.dat");
    EXPECT_FALSE(files().writeFileAtomically(inMissingDir, "x"));
    EXPECT_EQ(m_log.countContaining(inMissingDir), 1);

    // A directory in the file's place makes the final rename fail.
    const std::string blocked = m_dataDir.file("blocked.dat");
    fs::create_directories(blocked);
    EXPECT_FALSE(files().writeFileAtomically(blocked, "x"));
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_EQ(filesIn(m_dataDir.path()), std::vector<std::string>{"blocked.dat"});
    EXPECT_EQ(m_log.countContaining(blocked), 1);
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dataDir.file(std::string(c.name) + ".dat");
        if (c.oldMode >= 0) {
            writeBytes(path, "old");
            fs::permissions(path, static_cast<fs::perms>(c.oldMode));
        }
        mode_t previous = ::umask(c.umask);
        bool written = files().writeFileAtomically(path, "new");
        ::umask(previous);
        ASSERT_TRUE(written);
        EXPECT_EQ(readBytes(path), "new");
        EXPECT_EQ(static_cast<mode_t>(fs::status(path).permissions()), c.expected);
    }
}

// Only names that this class makes for its writes count: NAME.tmp- and six letters or digits,
// a plain file. Anything else in the directory is the player's business.
TEST_F(FileUtilsTest, OpeningTheWritableDirectoryRemovesWhatInterruptedWritesLeft) {
    const std::string dir = m_dataDir.path() + "data/";
    const std::string outside = m_dataDir.file("outside.txt");
    writeBytes(outside, "someone's file");
    enum Kind { File, Folder, Link };
    const struct {
        const char* name;
        Kind kind;
        bool removed;
    } entries[] = {
        {"UserDefault.xml.tmp-Ab3dE9", File, true},
        {"mode01.dat.tmp-000000", File, true},
        {"UserDefault.xml", File, false},
        {"mode01.dat.bad", File, false},
        {"notes.tmp-abc", File, false},
        {"photo.tmp-ABCDEFG", File, false},
        {"mode01.dat.tmp-AB_DEF", File, false},
        {".tmp-ABCDEF", File, false},
        {"mode02.dat.tmp-ABCDEF.txt", File, false},
        {"folder.tmp-ABCDEF", Folder, false},
        {"link.tmp-ABCDEF", Link, false},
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
    files().setWritablePath(dir);
    EXPECT_EQ(files().getWritablePath(), dir);
    for (const auto& e : entries) {
        EXPECT_EQ(fs::exists(fs::symlink_status(dir + e.name)), !e.removed) << e.name;
    }
    EXPECT_EQ(readBytes(outside), "someone's file");
    EXPECT_EQ(m_log.lines().size(), 1u);
    EXPECT_EQ(m_log.countContaining("removed 2 unfinished file(s)"), 1);

    writeBytes(dir + "mode03.dat.tmp-ZZZZZZ", "later");
    files().getWritablePath();
    EXPECT_TRUE(fs::exists(dir + "mode03.dat.tmp-ZZZZZZ")) << "only on opening the directory";
}

// The browser build copies the writable directory to the page's storage in the hook, so
// it must come after the file is in place, and only for writes that happened.
TEST_F(FileUtilsTest, TheWriteHookSeesEveryReplacedFileInPlace) {
    std::vector<std::string> seen;
    files().setWriteHook([&seen](const std::string& path) { seen.push_back(readBytes(path)); });
    const std::string path = m_dataDir.file("UserDefault.xml");
    ASSERT_TRUE(files().writeFileAtomically(path, "first"));
    ASSERT_TRUE(files().writeToFile({{"level", Value(3)}}, path, FileUtils::DirectorySync::Later));
    EXPECT_FALSE(files().writeFileAtomically(m_dataDir.file("no/such/dir/file.dat"), "x"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "first");
    EXPECT_NE(seen[1].find("<key>level</key>"), std::string::npos);
    files().setWriteHook(nullptr);
}

TEST_F(FileUtilsTest, ConcurrentWritersNeverMixTheirBytes) {
    const std::string path = m_dataDir.file("shared.dat");
    std::vector<std::thread> writers;
    for (char letter : {'a', 'b', 'c', 'd'}) {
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
    ASSERT_EQ(contents.size(), 20000u);
    EXPECT_EQ(contents, std::string(20000, contents[0]));
    EXPECT_EQ(filesIn(m_dataDir.path()), std::vector<std::string>{"shared.dat"});
}

TEST_F(FileUtilsTest, AnIntegerMapRoundTripsWithExactKeys) {
    ValueMap records{{"1_1", Value(0)}, {"1_2", Value(7000)}, {"1_3", Value(8120)},
                     {"1_4", Value(2)}, {"2_1", Value(0)},    {"10_4", Value(-3)}};
    const std::string path = m_dataDir.file("mode02.dat");
    ASSERT_TRUE(files().writeToFile(records, path));
    ValueMap read = files().getValueMapFromFile(path);
    EXPECT_EQ(read, records);
    EXPECT_EQ(read.count("01_1"), 0u);
    EXPECT_EQ(read.count("1_1 "), 0u);
    EXPECT_EQ(read.count(" 1_1"), 0u);
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(FileUtilsTest, DamagedDictionaryFilesReadAsEmptyAndAreKeptAside) {
    std::mt19937 random(7);
    std::string randomBytes(4096, '\0');
    std::string randomText(4096, '\0');
    for (size_t i = 0; i < randomBytes.size(); ++i) {
        randomBytes[i] = static_cast<char>(random());
        randomText[i] = static_cast<char>(1 + random() % 255);
    }
    const std::string good = PropertyList::write(Value(ValueMap{{"1_1", Value(0)}}));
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
        EXPECT_EQ(readBytes(path + ".bad"), c.bytes);

        ASSERT_TRUE(files().writeToFile(ValueMap{{"1_1", Value(0)}}, path));
        EXPECT_EQ(files().getValueMapFromFile(path).size(), 1u);
        EXPECT_EQ(readBytes(path + ".bad"), c.bytes) << "a later write leaves it alone";
    }
}

// With no name left to keep it under (or a rename that fails), the damaged file is the only
// copy of what it held: it stays, and writes must not replace it.
TEST_F(FileUtilsTest, ADamagedFileThatCannotBeKeptAsideIsNeverReplaced) {
    const std::string path = m_dataDir.file("mode01.dat");
    writeBytes(path, "<plist><dict><key>1_2</key><integer>70");
    writeBytes(path + ".bad", "first");
    for (int copy = 2; copy <= 100; ++copy) {
        writeBytes(path + "." + std::to_string(copy) + ".bad", "older");
    }
    EXPECT_TRUE(files().getValueMapFromFile(path).empty());
    EXPECT_EQ(m_log.countContaining("cannot be renamed aside, so it stays and is not replaced"), 1);
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(files().writeToFile(ValueMap{{"1_1", Value(0)}}, path));
    }
    EXPECT_EQ(readBytes(path), "<plist><dict><key>1_2</key><integer>70");
    EXPECT_EQ(m_log.countContaining("is damaged and could not be kept aside, so it is not "
                                    "replaced"),
              1);
    EXPECT_EQ(readBytes(path + ".bad"), "first");

    const std::string other = m_dataDir.file("mode02.dat");
    EXPECT_TRUE(files().writeToFile(ValueMap{{"1_1", Value(0)}}, other)) << "other files write";
}

TEST_F(FileUtilsTest, AMissingDictionaryFileReadsAsEmptyWithOneLogLine) {
    const std::string path = m_dataDir.file("mode03.dat");
    EXPECT_TRUE(files().getValueMapFromFile(path).empty());
    EXPECT_EQ(m_log.lines().size(), 1u);
    EXPECT_EQ(m_log.countContaining(path), 1);
    EXPECT_EQ(filesIn(m_dataDir.path()), std::vector<std::string>{});
}

TEST_F(FileUtilsTest, AnEarlierKeptAsideFileIsNotReplaced) {
    const std::string path = m_dataDir.file("mode01.dat");
    writeBytes(path, "first damage");
    files().getValueMapFromFile(path);
    writeBytes(path, "second damage");
    files().getValueMapFromFile(path);
    EXPECT_EQ(readBytes(path + ".bad"), "first damage");
    EXPECT_EQ(readBytes(path + ".2.bad"), "second damage");
}

// Assets are not the player's data: a damaged one is reported but left where it is.
TEST_F(FileUtilsTest, ADamagedAssetOutsideTheWritableDirectoryStaysInPlace) {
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
