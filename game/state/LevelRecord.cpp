/*
 * Builds the text key of each record entry in one function, which the lookup, the presence test
 * and the writing of new records share.
 */
#include "game/state/LevelRecord.h"

std::string recordKey(int level, RecordField field) {
    return std::to_string(level) + "_" + std::to_string(static_cast<int>(field));
}

int recordEntry(const RecordMap& records, int level, RecordField field) {
    auto found = records.find(recordKey(level, field));
    // A 0 may also be a stored value; hasRecord() tells a missing record from one of zeros.
    return found == records.end() ? 0 : found->second;
}

bool hasRecord(const RecordMap& records, int level) {
    return records.count(recordKey(level, RecordField::Lock)) != 0;
}

void addOpenRecord(RecordMap& records, int level) {
    for (RecordField field :
         {RecordField::Lock, RecordField::LastScore, RecordField::BestScore, RecordField::Stars}) {
        records[recordKey(level, field)] = 0;
    }
}
