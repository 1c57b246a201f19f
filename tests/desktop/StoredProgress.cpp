/*
 * Fills a data directory with a fixed saved game, and reads a directory back as a map from file
 * name to contents, so that a test can take one snapshot before the game runs and compare it with
 * another taken after. The two property lists are written out verbatim and have to agree with each
 * other: the settings put mode 1 at level 3, and the records hold levels 1 to 3, the third open
 * and without a score.
 */
#include "tests/desktop/StoredProgress.h"

#include <filesystem>
#include <fstream>

#include "tests/desktop/ChildProcess.h"

namespace desktoptest {

namespace {

const char kSettings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
    <dict>
        <key>Mode1_Level_Num</key>
        <integer>3</integer>
        <key>Mode2_Level_Num</key>
        <integer>1</integer>
        <key>Mode3_Level_Num</key>
        <integer>1</integer>
        <key>isExist</key>
        <true/>
        <key>isNeedMusic</key>
        <true/>
        <key>isNeedSound</key>
        <false/>
    </dict>
</plist>
)";

// Per level L: "L_1" 0 when open, "L_2" the last score, "L_3" the best, "L_4" the stars.
const char kModeOneRecords[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
    <dict>
        <key>1_1</key>
        <integer>0</integer>
        <key>1_2</key>
        <integer>4100</integer>
        <key>1_3</key>
        <integer>5200</integer>
        <key>1_4</key>
        <integer>3</integer>
        <key>2_1</key>
        <integer>0</integer>
        <key>2_2</key>
        <integer>3900</integer>
        <key>2_3</key>
        <integer>3900</integer>
        <key>2_4</key>
        <integer>1</integer>
        <key>3_1</key>
        <integer>0</integer>
        <key>3_2</key>
        <integer>0</integer>
        <key>3_3</key>
        <integer>0</integer>
        <key>3_4</key>
        <integer>0</integer>
    </dict>
</plist>
)";

}  // namespace

void writeProgress(const std::string& dir) {
    std::filesystem::create_directories(dir);
    // Each temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file, so both files are complete before a game is started on them.
    std::ofstream(dir + "/UserDefault.xml") << kSettings;
    std::ofstream(dir + "/mode01.dat") << kModeOneRecords;
}

std::map<std::string, std::string> filesIn(const std::string& dir) {
    std::map<std::string, std::string> files;
    // The iteration order is unspecified, but the map sorts by name, so two snapshots of the same
    // files compare equal.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        files[entry.path().filename().string()] = readFile(entry.path().string());
    }
    return files;
}

}  // namespace desktoptest
