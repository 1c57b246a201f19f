#include "state/LevelRecord.h"

std::string recordKey(int level, RecordField field) {
    return std::to_string(level) + "_" + std::to_string(static_cast<int>(field));
}
