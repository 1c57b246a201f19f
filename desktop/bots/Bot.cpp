/*
 * Turns what is on the screen into taps, one frame at a time. nextTap() chooses between the
 * policy's move, when a level is running, and wayOn(), which finds the way through dialogs and
 * menus by searching the node tree. play() sends the chosen point through the view as a touch and
 * updates the tally. m_inLevel and m_lastMove carry the choice from nextTap() to play(), so the
 * tally counts only taps made in a level.
 */
#include "desktop/bots/Bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/bots/GreedyPolicy.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LevelButton.h"
#include "game/ui/LevelOnScreen.h"
#include "game/ui/Pictures.h"

namespace {

// Every node under `root`, `root` first, depth first in the order children were added.
void collect(engine::Node* root, std::vector<engine::Node*>& nodes) {
    nodes.push_back(root);
    for (engine::Node* child : root->getChildren()) {
        collect(child, nodes);
    }
}

// The first visible sprite showing `frame`, or null.
const engine::Node* spriteWithFrame(const std::vector<engine::Node*>& nodes, const char* frame) {
    for (engine::Node* node : nodes) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite && sprite->isVisible() && sprite->getSpriteFrameName() == frame) {
            return sprite;
        }
    }
    return nullptr;
}

// The open level with the highest number, or null.
const LevelButton* highestOpenLevel(const std::vector<engine::Node*>& nodes) {
    const LevelButton* highest = nullptr;
    for (engine::Node* node : nodes) {
        auto* button = dynamic_cast<LevelButton*>(node);
        // Locked levels are skipped, and the strict comparison keeps the first button found if two
        // have the same number.
        if (button && !button->getIsLock() &&
            (!highest || button->getLevelId() > highest->getLevelId())) {
            highest = button;
        }
    }
    return highest;
}

}  // namespace

Bot::Bot(std::unique_ptr<BotPolicy> policy)
    : m_policy(policy ? std::move(policy) : std::make_unique<GreedyPolicy>()) {}

// The result dialogs' buttons first, since they lie over a board.
engine::Vec2 Bot::wayOn(engine::Node* root) {
    std::vector<engine::Node*> nodes;
    if (root) {
        collect(root, nodes);
    }
    for (const char* frame : {"next_btn.png", "again_btn.png"}) {
        if (const engine::Node* button = spriteWithFrame(nodes, frame)) {
            return centreOnScreen(button);
        }
    }
    if (const LevelButton* level = highestOpenLevel(nodes)) {
        return centreOnScreen(level->getIcon());
    }
    if (const engine::Node* card = spriteWithFrame(nodes, "choice_item_bg.png")) {
        return centreOnScreen(card);
    }
    // Also the answer for a null root, since the node list is then empty.
    return {240, 400};
}

std::optional<engine::Vec2> Bot::nextTap(const LevelOnScreen* level, engine::Node* root,
                                         long frame) {
    // Reset each frame, so a tap on a menu or a waiting frame does not leave an earlier TapCell
    // behind.
    m_lastMove = BotMove::Kind::Wait;
    if (level && level->getLevel().isRunning()) {
        return levelTap(*level, frame);
    }
    // Clearing this makes the next running level start the policy afresh, even when it is the same
    // level played again.
    m_inLevel = false;
    // Taps fall on frames 60, 120, 180 and so on; frame 0 is left out although it divides evenly.
    if (frame == 0 || frame % kTapInterval != 0) {
        return std::nullopt;
    }
    return wayOn(root);
}

std::optional<engine::Vec2> Bot::levelTap(const LevelOnScreen& level, long frame) {
    // Time comes from the frame count and not from a clock, so frame 90 is 1.5 s however fast the
    // run goes.
    const double now = frame / 60.0;
    if (!m_inLevel) {
        m_inLevel = true;
        // The tally is cleared when a level starts, not when it ends, so the last level's counts
        // can still be read while its result shows.
        m_tally = {};
        m_policy->startLevel(now);
    }
    const LevelModel& model = level.getLevel();
    const BotMove move =
        m_policy->nextMove({model.cells(), model.takesTaps(), model.secondsLeft(), now});
    m_lastMove = move.kind;
    switch (move.kind) {
        case BotMove::Kind::Wait:
            return std::nullopt;
        case BotMove::Kind::TapCell:
            return level.cellPoint(move.cell);
        case BotMove::Kind::UseProp:
            return level.propPoint(move.prop);
    }
    return std::nullopt;
}

// Taps in whole units are for recording: a browser's clicks land on whole pixels, so they
// replay exactly.
std::optional<engine::Vec2> Bot::play(const LevelOnScreen* level, engine::Node* root, long frame,
                                      bool wholeUnits) {
    std::optional<engine::Vec2> tap = nextTap(level, root, frame);
    if (!tap) {
        return std::nullopt;
    }
    // Rounding comes before the touch, so the point returned is exactly the point tapped: 123.4 is
    // both sent and returned as 123.
    if (wholeUnits) {
        tap = engine::Vec2(std::round(tap->x), std::round(tap->y));
    }
    // m_inLevel is true only if nextTap() was given a level, so the pointer is not null here. The
    // score must be read before the touch changes it.
    const int scoreBefore = m_inLevel ? level->getLevel().score() : 0;
    engine::View* view = engine::Director::getInstance()->getView();
    // Both halves of the touch use id 0 and the same point, with no frame between them.
    view->designTouchBegan(0, *tap);
    view->designTouchEnded(0, *tap);
    if (!m_inLevel) {
        return tap;
    }
    const LevelModel& model = level->getLevel();
    ++m_tally.taps;
    // A tap on a tile counts as a pop only if the score rose during the touch; a prop that raises
    // the score adds to the taps alone.
    if (m_lastMove == BotMove::Kind::TapCell && model.score() > scoreBefore) {
        ++m_tally.groupsPopped;
    }
    m_tally.comboPeak = std::max(m_tally.comboPeak, model.combo());
    return tap;
}
