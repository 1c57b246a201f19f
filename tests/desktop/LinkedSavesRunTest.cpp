/*
 * Runs the game's bot on a data folder whose settings and record files are symbolic links, then
 * reads the files behind the links. The expected score and stars come from the row the run prints,
 * so its output is compared with what it saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "engine/base/Value.h"
#include "engine/storage/PropertyList.h"
#include "tests/desktop/ChildProcess.h"
#include "tests/desktop/StoredProgress.h"
#include "tests/harness/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

// A file that does not parse is recorded as a failure and gives an empty map, so the caller
// carries on and its own checks on the values follow.
engine::ValueMap readDictionary(const std::string& path) {
    engine::Value root;
    std::string error;
    if (!engine::PropertyList::parse(desktoptest::readFile(path), root, error)) {
        ADD_FAILURE() << path << ": " << error;
        return {};
    }
    return root.asValueMap();
}

// The column `name` of the play's row that a bot's run of one level prints.
int playColumn(const std::string& output, const std::string& name) {
    std::istringstream lines(output);
    std::string header;
    std::string row;
    // With position 0, rfind tests for a prefix: whatever is printed before the header is skipped,
    // and the line after the header is the play's row.
    while (std::getline(lines, header) && header.rfind("mode,level,", 0) != 0) {
    }
    std::getline(lines, row);
    std::istringstream names(header);
    std::istringstream values(row);
    std::string column;
    std::string value;
    // Names and values advance in step, so the value is taken from the same position as its name:
    // with "mode,level,score" over "1,3,4200", the name "score" gives 4200. A comma inside a value
    // would shift all that follow.
    while (std::getline(names, column, ',') && std::getline(values, value, ',')) {
        if (column == name) {
            return std::stoi(value);
        }
    }
    ADD_FAILURE() << "no " << name << " in " << output;
    return -1;
}

// A player who keeps the settings and the records elsewhere links them into the data
// folder; a judged level saves through the links, which stay links, into their targets.
TEST(LinkedSavesRunTest, AJudgedLevelSavesThroughLinkedFilesIntoTheirTargets) {
    harness::TempDataDir dir;
    const std::string kept = dir.file("kept");
    const std::string data = dir.file("data");
    desktoptest::writeProgress(kept);
    fs::create_directories(data);
    // One target is relative and one absolute. The relative one is resolved from the folder that
    // holds the link, so it has to climb out of the data folder first.
    const std::map<std::string, std::string> links{{"UserDefault.xml", "../kept/UserDefault.xml"},
                                                   {"mode01.dat", kept + "/mode01.dat"}};
    for (const auto& [name, target] : links) {
        fs::create_symlink(target, data + "/" + name);
    }
    std::string output;
    ASSERT_EQ(desktoptest::runPoprush({"--headless", "--no-draw", "--bot", "--mode", "1", "--level",
                                       "3", "--seed-time", "1700000000", "--data-dir", data},
                                      output),
              0)
        << output;
    // The checks for level 4 below hold only after a pass, so a failed level stops the test here.
    ASSERT_EQ(playColumn(output, "passed"), 1) << output;

    for (const auto& [name, target] : links) {
        // A save that renames a new file over the path would leave an ordinary file in place of
        // the link. The link's text is compared as well, so a relative link has to stay relative.
        ASSERT_TRUE(fs::is_symlink(data + "/" + name)) << name;
        EXPECT_EQ(fs::read_symlink(data + "/" + name), target) << name;
    }
    // A temporary file left by a save would make this three.
    EXPECT_EQ(desktoptest::filesIn(kept).size(), 2u) << "nothing left beside the targets";
    EXPECT_EQ(readDictionary(kept + "/UserDefault.xml")["Mode1_Level_Num"].asInt(), 4)
        << "a first pass of level 3 reaches level 4";
    engine::ValueMap records = readDictionary(kept + "/mode01.dat");
    // A record's key is the level, an underscore and the number of the field: 2 is the score, 4
    // the stars, and the presence of field 1 shows that the level is open.
    EXPECT_EQ(records["3_2"].asInt(), playColumn(output, "score"));
    EXPECT_EQ(records["3_4"].asInt(), playColumn(output, "stars"));
    EXPECT_EQ(records.count("4_1"), 1u) << "level 4 is open";
    EXPECT_EQ(records["2_2"].asInt(), 3900) << "the other levels are kept";
}

}  // namespace
