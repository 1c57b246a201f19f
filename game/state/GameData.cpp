/*
 * Creates the shared session state on first use and drops it on request.
 */
#include "game/state/GameData.h"

GameData* GameData::m_gameData = nullptr;

GameData* GameData::getIns() {
    if (!m_gameData) {
        m_gameData = new GameData();
    }
    return m_gameData;
}

void GameData::delIns() {
    delete m_gameData;
    m_gameData = nullptr;
}
