/*
 * Turns what the scene tree shows into at most one tap a frame. play() asks nextTap() for a point,
 * which comes from levelTap() and the policy while a board is running and from wayOn() otherwise,
 * then sends it to the director's view as a touch. nextTap() leaves m_inLevel and m_lastMove
 * behind for play() to decide what to tally. Calling nextTap() alone therefore still moves the
 * policy on, but counts nothing.
 */
#include "desktop/bots/Bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/bots/GreedyPolicy.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Sprite.h"
#include "game/board/PopNodeLayer.h"
#include "game/menus/LevelButton.h"
#include "game/play/GameScene.h"
#include "game/state/GameData.h"

namespace {

// Every node under `root`, `root` first, depth first in the order children were added.
void collect(engine::Node* root, std::vector<engine::Node*>& nodes) {
    nodes.push_back(root);
    for (engine::Node* child : root->getChildren()) {
        collect(child, nodes);
    }
}

engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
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

// The game scene's prop button tagged `tag`, or null when `nodes` hold no game scene.
const engine::Node* propButton(const std::vector<engine::Node*>& nodes, int tag) {
    for (engine::Node* node : nodes) {
        if (auto* game = dynamic_cast<GameScene*>(node)) {
            engine::Node* props = game->getChildByTag(GameScene::kTagProps);
            // A scene without its props node gives null too, and levelTap() then taps nothing.
            return props ? props->getChildByTag(tag) : nullptr;
        }
    }
    return nullptr;
}

// The open level with the highest number, or null.
const LevelButton* highestOpenLevel(const std::vector<engine::Node*>& nodes) {
    const LevelButton* highest = nullptr;
    for (engine::Node* node : nodes) {
        auto* button = dynamic_cast<LevelButton*>(node);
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

PopNodeLayer* Bot::findBoard(engine::Node* root) {
    if (!root) {
        return nullptr;
    }
    if (auto* board = dynamic_cast<PopNodeLayer*>(root)) {
        return board;
    }
    for (engine::Node* child : root->getChildren()) {
        if (PopNodeLayer* board = findBoard(child)) {
            return board;
        }
    }
    return nullptr;
}

// The result dialogs' buttons first, since they lie over a board.
engine::Vec2 Bot::wayOn(engine::Node* root) {
    std::vector<engine::Node*> nodes;
    if (root) {
        collect(root, nodes);
    }
    // The names are the outer loop, so a visible "next_btn.png" anywhere in the tree wins over an
    // "again_btn.png" that comes before it.
    for (const char* frame : {"next_btn.png", "again_btn.png"}) {
        if (const engine::Node* button = spriteWithFrame(nodes, frame)) {
            return worldCentre(button);
        }
    }
    if (const LevelButton* level = highestOpenLevel(nodes)) {
        return worldCentre(level->getIcon());
    }
    if (const engine::Node* card = spriteWithFrame(nodes, "choice_item_bg.png")) {
        return worldCentre(card);
    }
    // A null root ends here as well, since its node list stays empty.
    return {240, 400};
}

std::optional<engine::Vec2> Bot::nextTap(engine::Node* root, long frame) {
    // Cleared first, so that a frame without a level move leaves no old TapCell for play() to
    // count.
    m_lastMove = BotMove::Kind::Wait;
    PopNodeLayer* board = findBoard(root);
    // A board that is there but not running counts as any other screen, which lets wayOn() find
    // the buttons of a dialog over it.
    if (board && board->isPlayRunning()) {
        return levelTap(root, *board, frame);
    }
    // The next running board is now taken for a new level. The tally is kept until then, so
    // getTally() still gives the level just played.
    m_inLevel = false;
    // 0 % 60 is 0, so frame 0 needs its own test; the first tap can come at frame 60, the next at
    // 120.
    if (frame == 0 || frame % kTapInterval != 0) {
        return std::nullopt;
    }
    return wayOn(root);
}

std::optional<engine::Vec2> Bot::levelTap(engine::Node* root, PopNodeLayer& board, long frame) {
    // Time is counted in frames, not read from a clock: frame 90 is 1.5 s however fast the run
    // goes.
    const double now = frame / 60.0;
    // The policy must be started before its first nextMove() of the level.
    if (!m_inLevel) {
        m_inLevel = true;
        m_tally = {};
        m_policy->startLevel(now);
    }
    const BotView view{board.getCells(), board.getCanClick(), GameData::getIns()->getCurrentTime(),
                       now};
    // Asked even when the board takes no tap, because a policy may press a prop then.
    const BotMove move = m_policy->nextMove(view);
    m_lastMove = move.kind;
    int propTag = 0;
    switch (move.kind) {
        case BotMove::Kind::Wait:
            return std::nullopt;
        case BotMove::Kind::TapCell:
            // Half a cell is added to reach the tile's middle: row 0, column 2 lies 2.5 cells
            // across and 0.5 up.
            return board.convertToWorldSpace(
                {kCellSize * (move.cell.col + 0.5f), kCellSize * (move.cell.row + 0.5f)});
        case BotMove::Kind::TimeProp:
            propTag = GameScene::kTagTimeProp;
            break;
        case BotMove::Kind::ColourProp:
            propTag = GameScene::kTagColourProp;
            break;
    }
    // Only prop moves need the whole tree. `root` is not null here, as nextTap() found the board
    // under it.
    std::vector<engine::Node*> nodes;
    collect(root, nodes);
    const engine::Node* prop = propButton(nodes, propTag);
    if (!prop) {
        return std::nullopt;
    }
    return worldCentre(prop);
}

// Taps in whole units are for recording: a browser's clicks land on whole pixels, so they
// replay exactly.
std::optional<engine::Vec2> Bot::play(engine::Node* root, long frame, bool wholeUnits) {
    std::optional<engine::Vec2> tap = nextTap(root, frame);
    if (!tap) {
        return std::nullopt;
    }
    if (wholeUnits) {
        tap = engine::Vec2(std::round(tap->x), std::round(tap->y));
    }
    GameData* data = GameData::getIns();
    // Read before the touch, because a pop is recognised by the score having risen.
    const int scoreBefore = data->getCurrentScore();
    engine::View* view = engine::Director::getInstance()->getView();
    view->designTouchBegan(0, *tap);
    view->designTouchEnded(0, *tap);
    // The flag dates from before the touch, so a tap that ends the level is still counted in it.
    if (!m_inLevel) {
        return tap;
    }
    ++m_tally.taps;
    // A tile tap that leaves the score unchanged popped nothing, and points gained by a prop are
    // kept out by the test of the move's kind.
    if (m_lastMove == BotMove::Kind::TapCell && data->getCurrentScore() > scoreBefore) {
        ++m_tally.groupsPopped;
    }
    m_tally.comboPeak = std::max(m_tally.comboPeak, data->getComboNum());
    return tap;
}
