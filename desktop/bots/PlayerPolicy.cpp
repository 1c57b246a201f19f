/*
 * Chooses one move per frame: nothing before m_nextMoveAt, then the time prop, the colour prop or
 * a random tile, in that order. Each move made calls react(), which sets the next due time.
 */
#include "desktop/bots/PlayerPolicy.h"

#include <vector>

#include "desktop/bots/BotRules.h"

void PlayerPolicy::startLevel(double now) {
    m_timePropUsed = false;
    m_colourPropUsed = false;
    react(now);
}

void PlayerPolicy::react(double now) {
    m_nextMoveAt = now + reactionSeconds(unitOf(m_random()));
}

// A move that is due waits for the board to take it; the time prop works at any moment.
BotMove PlayerPolicy::nextMove(const BotView& view) {
    if (view.now < m_nextMoveAt) {
        return {};
    }
    if (wantsTimeProp(view.secondsLeft, m_timePropUsed)) {
        m_timePropUsed = true;
        react(view.now);
        return {BotMove::Kind::UseProp, {}, Prop::Time};
    }
    if (!view.boardReady) {
        return {};
    }
    std::vector<std::vector<CellPos>> groups = poppableGroups(view.cells);
    if (wantsColourProp(view.secondsLeft, !groups.empty(), m_colourPropUsed)) {
        m_colourPropUsed = true;
        react(view.now);
        return {BotMove::Kind::UseProp, {}, Prop::Colour};
    }
    // Returning without react() keeps the move due, so the board is looked at again next frame.
    if (groups.empty()) {
        return {};
    }
    // The draws run group, reaction, tile; another order would change the play a seed gives.
    const std::vector<CellPos>& group = groups[pick(groups.size())];
    react(view.now);
    return {BotMove::Kind::TapCell, group[pick(group.size())]};
}
