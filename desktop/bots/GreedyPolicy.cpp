/*
 * Taps the cell largestGroup() returns, and waits when there is none or the board is resting.
 */
#include "desktop/bots/GreedyPolicy.h"

#include "desktop/bots/BotRules.h"

BotMove GreedyPolicy::nextMove(const BotView& view) {
    if (!view.boardReady) {
        return {};
    }
    std::optional<CellPos> cell = largestGroup(view.cells);
    if (!cell) {
        return {};
    }
    return {BotMove::Kind::TapCell, *cell};
}
