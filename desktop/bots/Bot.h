#pragma once

#include <memory>
#include <optional>

#include "desktop/bots/BotPolicy.h"
#include "desktop/bots/LevelTally.h"
#include "engine/base/Vec2.h"

class LevelOnScreen;

namespace engine {
class Node;
}

/// A player for headless runs. While a level runs it carries out its policy's moves, read
/// from the level: a tap on a tile, or on a prop's button, where the level's screen says
/// they are. Elsewhere it goes on the way a player does, one tap a second: "next" on a
/// passed level, "again" on a failed one, the highest open level of the level choice, the
/// first mode card, and the middle of any other screen (the start screen leads on from a
/// touch anywhere).
class Bot {
public:
    /// The number of frames between two taps where there is no level to play.
    static constexpr long kTapInterval = 60;

    /// A bot playing levels with `policy` (owned; the greedy one when null).
    explicit Bot(std::unique_ptr<BotPolicy> policy = nullptr);

    /// Returns the design point a player taps to go on from the screen `root` (may be
    /// null) when there is no level to play.
    static engine::Vec2 wayOn(engine::Node* root);

    /// Returns the design point to tap after `frame` frames, or nothing for this frame: in
    /// `level` (the level on the screen, or null) while its play runs, else on the screen
    /// `root` (may be null). A level that is new to the bot starts its policy afresh.
    std::optional<engine::Vec2> nextTap(const LevelOnScreen* level, engine::Node* root, long frame);
    /// Taps where nextTap() says (rounded to whole design units when `wholeUnits`),
    /// through the director's view, and counts the tap; returns the point tapped, or
    /// nothing.
    std::optional<engine::Vec2> play(const LevelOnScreen* level, engine::Node* root, long frame,
                                     bool wholeUnits = false);

    /// Returns the policy (owned by the bot).
    const BotPolicy& getPolicy() const { return *m_policy; }
    /// Returns what the bot did in its current or last level.
    const LevelTally& getTally() const { return m_tally; }

private:
    std::optional<engine::Vec2> levelTap(const LevelOnScreen& level, long frame);

    std::unique_ptr<BotPolicy> m_policy;
    /// Whether the bot is playing a level: set on the first frame it sees a level whose
    /// play runs, cleared on any other screen (a result dialog, a menu).
    bool m_inLevel = false;
    BotMove::Kind m_lastMove = BotMove::Kind::Wait;
    LevelTally m_tally;
};
