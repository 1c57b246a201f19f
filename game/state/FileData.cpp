#include "state/FileData.h"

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
    m_fileData = nullptr;
}

RecordMap FileData::readDataByMode(ModeType mode) {
    engine::ValueMap values =
        engine::FileUtils::getInstance()->getValueMapFromFile(recordFilePath(mode));
    RecordMap records;
    for (const auto& [key, value] : values) {
        if (value.isInteger()) {
            records.emplace(key, value.asInt());
        }
    }
    return records;
}

void FileData::saveDateByMode(ModeType mode, RecordMap records) {
    if (mode != MODE_EASY && mode != MODE_NORMAL && mode != MODE_HARD) {
        return;
    }
    engine::ValueMap values;
    for (const auto& [key, value] : records) {
        values.emplace(key, engine::Value(value));
    }
    engine::FileUtils::getInstance()->writeToFile(values, recordFilePath(mode));
}
