/*
 * Moves level records between a RecordMap and one value-map file per mode, converting each entry
 * on the way. Reading keeps the integer entries and reports the rest in a single line; saving
 * writes just the map it is given, so a caller that changes one level must pass the others along
 * too. Both directions take their path from the same mode-to-name function, so a saved mode is
 * read back from the file it went to.
 */
#include "game/state/FileData.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/storage/FileUtils.h"

namespace {

const char* recordFileName(ModeType mode) {
    switch (mode) {
        case MODE_NORMAL:
            return "mode02.dat";
        case MODE_HARD:
            return "mode03.dat";
        default:
            return "mode01.dat";
    }
}

std::string recordFilePath(ModeType mode) {
    return engine::FileUtils::getInstance()->getWritablePath() + recordFileName(mode);
}

// The next save writes only what was read, so entries left out here are gone after it; the
// line tells a person which ones and where they were.
void reportLeftOut(const std::string& path, const std::vector<std::string>& leftOut) {
    const size_t kNamed = 10;
    std::string names;
    for (size_t i = 0; i < leftOut.size() && i < kNamed; ++i) {
        names += (i == 0 ? "" : ", ") + leftOut[i];
    }
    // With 13 entries left out, ten are named and the list ends in "and 3 more".
    if (leftOut.size() > kNamed) {
        names += " and " + std::to_string(leftOut.size() - kNamed) + " more";
    }
    engine::logOnce("FileData: \"%s\": left out %zu entr%s that are not integers: %s", path.c_str(),
                    leftOut.size(), leftOut.size() == 1 ? "y" : "ies", names.c_str());
}

}  // namespace

FileData* FileData::m_fileData = nullptr;

FileData* FileData::getIns() {
    if (!m_fileData) {
        m_fileData = new FileData();
    }
    return m_fileData;
}

void FileData::delIns() {
    delete m_fileData;
    // Cleared so that the next getIns() creates a new instance instead of returning the deleted
    // one.
    m_fileData = nullptr;
}

std::vector<std::string> FileData::fileNames() {
    return {recordFileName(MODE_EASY), recordFileName(MODE_NORMAL), recordFileName(MODE_HARD)};
}

RecordMap FileData::readDataByMode(ModeType mode) {
    const std::string path = recordFilePath(mode);
    engine::ValueMap values = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    RecordMap records;
    std::vector<std::string> leftOut;
    for (const auto& [key, value] : values) {
        if (value.isInteger()) {
            records.emplace(key, value.asInt());
        } else {
            leftOut.push_back("\"" + key + "\" (" + engine::Value::describeType(value.getType()) +
                              ")");
        }
    }
    if (!leftOut.empty()) {
        reportLeftOut(path, leftOut);
    }
    return records;
}

bool FileData::saveDateByMode(ModeType mode, RecordMap records) {
    // recordFileName() gives mode01.dat for an unknown mode, so without this check a bad mode
    // would overwrite the easy mode's records.
    if (mode != MODE_EASY && mode != MODE_NORMAL && mode != MODE_HARD) {
        return false;
    }
    engine::ValueMap values;
    for (const auto& [key, value] : records) {
        values.emplace(key, engine::Value(value));
    }
    return engine::FileUtils::getInstance()->writeToFile(values, recordFilePath(mode));
}
