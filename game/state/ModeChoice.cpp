/*
 * Keeps the session's records in step with its mode: a change of mode empties them, and the next
 * read fills them again from that mode's file.
 */
#include "game/state/ModeChoice.h"

#include "game/state/FileData.h"
#include "game/state/GameData.h"
#include "game/state/ModeType.h"

void chooseMode(int mode) {
    GameData* data = GameData::getIns();
    if (data->getCurrentMode() != mode) {
        data->setCurrentMode(mode);
        data->setValueMap({});
    }
}

RecordMap modeRecords() {
    GameData* data = GameData::getIns();
    RecordMap records = data->getValueMap();
    // One level's record already has four entries, so fewer than two means nothing is cached.
    if (records.size() < 2) {
        records = FileData::getIns()->readDataByMode(static_cast<ModeType>(data->getCurrentMode()));
        if (!hasRecord(records, 1)) {
            addOpenRecord(records, 1);
        }
        data->setValueMap(records);
    }
    return records;
}
