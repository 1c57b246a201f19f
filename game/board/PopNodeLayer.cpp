/*
 * Turns a level's events into moving tiles, bursts, sounds and vibrations. A touch becomes a cell
 * and goes to the level; apply then hands each returned event, in order, to the show overload for
 * its type, and RemoveOneColor takes the same path. The tile array mirrors the level's cells, so a
 * pop must be shown before its fall, and the fall before the refill, which looks tiles up by their
 * new cells. Score and combo are copied from the level, never computed here.
 */
#include "game/board/PopNodeLayer.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBounceOut.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/Device.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/board/BoardRules.h"
#include "game/board/LevelModel.h"
#include "game/board/PopNode.h"
#include "game/state/GameData.h"

namespace {

constexpr int kBurstZOrder = 10;
// Milliseconds on, off, on: a short buzz for a pop, a double one for a refused tap.
const std::vector<int> kPopVibration = {20};
const std::vector<int> kRefusalVibration = {20, 80, 20};

void playSound(const std::string& file) {
    if (GameData::getIns()->getNeedSound()) {
        engine::AudioEngine::getInstance()->playEffect(file);
    }
}

// The sound switch rules the vibrations too: a player who silenced the game feels nothing.
void vibrate(const std::vector<int>& pattern) {
    if (GameData::getIns()->getNeedSound()) {
        engine::Device::getInstance()->vibrate(pattern);
    }
}

// Columns run along x and rows along y: with cells of 68 units, row 2, column 3 starts at (204,
// 136).
engine::Vec2 cellOrigin(int row, int col) {
    return {kCellSize * col, kCellSize * row};
}

// Takes the node's position as its bottom-left corner, which is how cellOrigin places tiles. A 68
// x 68 tile at (204, 136) has its centre at (238, 170).
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getPosition() + engine::Vec2(size.width / 2, size.height / 2);
}

}  // namespace

PopNodeLayer::PopNodeLayer(LevelModel& level) : m_level(&level) {}

PopNodeLayer* PopNodeLayer::create(LevelModel& level) {
    auto* layer = new PopNodeLayer(level);
    return finishCreate(layer, layer->init());
}

bool PopNodeLayer::init() {
    const int rows = m_level->rows();
    const int cols = m_level->cols();
    if (rows < 1 || cols < 1 ||
        !initWithColor(engine::Color4B(0, 0, 0, 0), cols * kCellSize, rows * kCellSize)) {
        return false;
    }
    m_tapBursts = std::make_unique<BurstFactory>("effect/stars.plist");
    m_propBursts = std::make_unique<BurstFactory>("effect/dk.plist");
    m_iconNo = m_level->artVariant();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            PopNode* node = PopNode::create(m_iconNo, m_level->cells().at({r, c}).colour);
            if (!node) {
                return false;
            }
            node->setRow(r);
            node->setCol(c);
            node->setPosition(cellOrigin(r, c));
            addChild(node, 0);
            // The array holds plain pointers; being a child of the layer is what keeps the tile
            // alive.
            cell({r, c}) = node;
        }
    }
    // One warning mark serves every refusal: it stays hidden until the first, and its z-order puts
    // it above the tiles, which are at 0.
    m_warning = engine::Sprite::createWithSpriteFrameName("error.png");
    m_warning->setVisible(false);
    m_warning->setScale(0.5f);
    addChild(m_warning, kBurstZOrder);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
    return true;
}

bool PopNodeLayer::getCanClick() const {
    return m_level->takesTaps();
}

PopNode* PopNodeLayer::getNode(int row, int col) const {
    // The bounds are those of the level, not of the array, whose slots beyond a smaller board stay
    // null.
    return m_level->cells().contains({row, col}) ? m_popNodes[row][col] : nullptr;
}

// Moves and ends are not needed: a tap acts when the finger comes down.
bool PopNodeLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!getCanClick()) {
        return false;
    }
    // The touch is converted to board coordinates first, since cells are measured from the layer's
    // own corner. A point on no cell gives an empty result and the level is not asked.
    if (std::optional<CellPos> tapped = cellAtPoint(convertToNodeSpace(touch->getLocation()),
                                                    m_level->rows(), m_level->cols())) {
        engine::log("ROW-->%d,COL-->%d", tapped->row, tapped->col);
        apply(m_level->tap(*tapped));
    }
    return false;
}

void PopNodeLayer::apply(const LevelEvents& events) {
    for (const LevelEvent& event : events) {
        // The overload is chosen at compile time, so an event type needs a show even when the
        // board has nothing to display; BoardDead and Judged have empty ones for that.
        std::visit([this](const auto& happened) { show(happened); }, event);
    }
}

void PopNodeLayer::show(const Popped& popped) {
    // The list is replaced by each pop and kept afterwards for getSelectNodes. The marks set here
    // last until reBorn clears them.
    m_selectNodes.clear();
    for (CellPos pos : popped.cells) {
        cell(pos)->setisSelect(true);
        m_selectNodes.push_back(cell(pos));
    }
    popSelected(popped.byProp ? *m_propBursts : *m_tapBursts);
    playSound("music/elminate.mp3");
    vibrate(kPopVibration);
    // A negative voice means no spoken line; 3 plays music_word_3.mp3 on top of the pop sound.
    if (popped.voice >= 0) {
        playSound("music/music_word_" + std::to_string(popped.voice) + ".mp3");
    }
    reportScore();
}

void PopNodeLayer::show(const Refused& refused) {
    playSound("music/find_error.ogg");
    vibrate(kRefusalVibration);
    m_warning->setVisible(true);
    // The previous fade left the mark at opacity 0, so without this reset a second refusal would
    // show nothing.
    m_warning->setOpacity(255);
    m_warning->setPosition(centreOf(cell(refused.cell)));
    m_warning->runAction(engine::FadeOut::create(0.5f));
    // A refusal changes the combo but not the score, so the HUD is not called.
    GameData::getIns()->setComboNum(m_level->combo());
}

// The feedback stands beside the tile as it is drawn now, before it falls.
void PopNodeLayer::show(const ComboReached& combo) {
    CheckCombo(cell(combo.at)->getPosition(), combo);
}

void PopNodeLayer::reportScore() {
    GameData* data = GameData::getIns();
    // The session data is written before the HUD is called, so a HUD that reads it finds the new
    // values.
    data->setCurrentScore(m_level->score());
    data->setComboNum(m_level->combo());
    if (m_hud) {
        m_hud(GUI_SCORE, m_level->score(), 0);
    }
}

// Hides every listed tile and puts a burst of its colour where it stood; each burst
// leaves the board when it has finished, so a long play does not pile them up.
void PopNodeLayer::popSelected(const BurstFactory& bursts) {
    for (const auto& node : m_selectNodes) {
        node->destroy();
        // The colour can still be read after destroy, which only hides the tile. When no burst is
        // made, the tile vanishes without one.
        if (engine::ParticleSystem* burst = bursts.make(node->getType())) {
            burst->setPosition(centreOf(node.get()));
            addChild(burst, kBurstZOrder);
        }
    }
}

// The falling tile aims at the exact corner of its new cell, so a tile that was still
// on its way from an earlier pop never comes to rest between cells.
void PopNodeLayer::MoveNodes(const std::vector<CellSwap>& swaps) {
    // The swaps must run in the given order, as a later one may move a tile that an earlier one
    // lifted. With row 0 popped under rows 1 and 2, the swaps 0 from 1, then 1 from 2, carry the
    // hidden tile up to row 2.
    for (const CellSwap& swap : swaps) {
        // These are references to the array slots, so the swap changes the grid itself and not
        // just two local pointers. Both slots share a column, which is why only the rows are
        // stored anew.
        PopNode*& popped = cell({swap.row, swap.col});
        PopNode*& falling = cell({swap.fromRow, swap.col});
        std::swap(popped, falling);
        PopNode* survivor = popped;  // now in the lower cell
        PopNode* lifted = falling;
        survivor->setRow(swap.row);
        lifted->setRow(swap.fromRow);
        // The hidden tile takes the place where the survivor is drawn now, which may be off the
        // cell if that one was still falling; FixMove later puts it exactly on its cell.
        lifted->setPosition(survivor->getPosition());
        survivor->runAction(engine::EaseBounceOut::create(
            engine::MoveTo::create(0.5f, cellOrigin(swap.row, swap.col))));
    }
}

void PopNodeLayer::ReBorn(const std::vector<Refill>& refills) {
    for (const Refill& refill : refills) {
        // The cell is looked up after the fall, so it holds a popped tile lifted there by
        // MoveNodes.
        cell(refill.cell)->reBorn(refill.colour);
    }
}

void PopNodeLayer::FixMove(float) {
    for (int r = 0; r < m_level->rows(); ++r) {
        for (int c = 0; c < m_level->cols(); ++c) {
            m_popNodes[r][c]->setPosition(cellOrigin(r, c));
        }
    }
}

void PopNodeLayer::CheckCombo(engine::Vec2 position, const ComboReached& combo) {
    auto* count =
        engine::LabelAtlas::create(std::to_string(combo.combo), "fonts/digital.png", 33, 50, '0');
    auto* picture = engine::Sprite::createWithSpriteFrameName("combo.png");
    const engine::Size countSize = count->getContentSize();
    const ComboPlacement placed =
        placeCombo(position, countSize, picture->getContentSize(), getContentSize().width);
    count->setPosition(placed.count);
    picture->setPosition(placed.picture);
    addChild(count);
    addChild(picture);
    // A count 50 units high sinks 75 units in 0.5 s, waits 0.2 s and goes. The picture grows for
    // 0.5 s and holds as long, so both leave after 0.7 s.
    count->runAction(engine::Sequence::create(
        {engine::MoveBy::create(0.5f, engine::Vec2(0, -1.5f * countSize.height)),
         engine::DelayTime::create(0.2f), killSelf()}));
    growIn(picture, 0.2f, 0, 0.5f);
    // A negative praise means no word. The word grows for 0.7 s and holds 0.2 s, so it outlasts
    // the count by 0.2 s.
    if (combo.praise >= 0) {
        const std::string word = "pop_word_" + std::to_string(combo.praise) + ".png";
        auto* praise = engine::Sprite::createWithSpriteFrameName(word);
        praise->setPosition(praisePosition(getContentSize()));
        addChild(praise);
        growIn(praise, 0.4f, 50, 0.7f);
    }
}

// Grows `node` from `scale` and `opacity` to full size and opacity over `seconds`,
// holds it 0.2 s and lets it remove itself.
void PopNodeLayer::growIn(engine::Node* node, float scale, uint8_t opacity, float seconds) {
    node->setOpacity(opacity);
    node->setScale(scale);
    node->runAction(
        engine::Sequence::create({engine::Spawn::create({engine::ScaleTo::create(seconds, 1.0f),
                                                         engine::FadeIn::create(seconds)}),
                                  engine::DelayTime::create(0.2f), killSelf()}));
}

// The callback receives the node that runs the action, so the same helper ends the count, the
// picture and the praise word.
engine::CallFunc* PopNodeLayer::killSelf() {
    return engine::CallFunc::create([this](engine::Node* node) { KillSelfCallBack(node); });
}

void PopNodeLayer::KillSelfCallBack(engine::Node* node) {
    node->setVisible(false);
    node->removeFromParentAndCleanup(true);
}

// The level takes `type` as its `k`, which picks a cell whose colour is then removed: 2 looks at
// element 16 of the cell array.
void PopNodeLayer::RemoveOneColor(int type) {
    apply(m_level->removeColour(type));
}
