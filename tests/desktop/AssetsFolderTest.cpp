#include "desktop/AssetsFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/harness/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

// Each row lays out a program in prefix/bin with some of its possible asset folders and
// says which one it gets; "" means none, with an error.
TEST(AssetsFolderTest, TheCommandLineWinsThenTheBuildTreeThenTheInstalledFolder) {
    struct Case {
        const char* name;
        const char* requested;  // below the test directory, or "" for none
        bool beside;            // bin/assets
        bool installed;         // share/poprush
        const char* expected;   // below the test directory
    };
    const Case cases[] = {
        {"build tree", "", true, false, "bin/assets"},
        {"installed", "", false, true, "share/poprush"},
        {"the build tree before the installed folder", "", true, true, "bin/assets"},
        {"the command line over both", "mine", true, true, "mine"},
        {"neither", "", false, false, ""},
        {"a requested folder that is not there", "missing", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness::TempDataDir dir;
        fs::create_directories(dir.file("bin"));
        fs::create_directories(dir.file("mine"));
        if (c.beside) {
            fs::create_directories(dir.file("bin/assets"));
        }
        if (c.installed) {
            fs::create_directories(dir.file("share/poprush"));
        }
        const std::string requested = *c.requested ? dir.file(c.requested) : "";
        std::string error;
        const std::string found = AssetsFolder::locate(requested, dir.file("bin"), error);
        if (*c.expected) {
            EXPECT_EQ(found, dir.file(c.expected));
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(found, "");
            EXPECT_NE(error, "") << "says where it looked";
        }
    }
}

TEST(AssetsFolderTest, TheProgramDirectoryHoldsTheRunningProgram) {
    const std::string dir = AssetsFolder::programDirectory();
    ASSERT_NE(dir, "");
    EXPECT_TRUE(fs::is_regular_file(dir + "/desktop_tests"));
}

}  // namespace
