/*
 * Runs the board from a tap or the colour prop to the refilled grid. Either one collects tiles in
 * m_selectNodes, marks and pops them, then goes through the same settling steps. The mark links
 * those steps: gravity lifts marked tiles above unmarked ones, and the refill recolours the marked
 * tiles and clears the mark. After init() no tile is created, tiles only swap cells, so m_popNodes
 * and each tile's own row and column must change together. m_canClick stays closed from a pop
 * until FixMove().
 */
#include "game/board/PopNodeLayer.h"

#include <optional>
#include <string>
#include <utility>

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
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardRules.h"
#include "game/board/PopNode.h"
#include "game/state/GameData.h"

namespace {

// Above the tiles, which are added at z-order 0.
constexpr int kBurstZOrder = 10;
// Must not be shorter than the 0.5 s fall in MoveNodes(), or FixMove() would place tiles and open
// the board while they are still falling.
constexpr float kTapRest = 0.5f;

void playSound(const char* file) {
    if (GameData::getIns()->getNeedSound()) {
        engine::AudioEngine::getInstance()->playEffect(file);
    }
}

// The column gives x and the row gives y: with cells of 68 units, row 2, column 3 starts at (204,
// 136).
engine::Vec2 cellOrigin(int row, int col) {
    return {kCellSize * col, kCellSize * row};
}

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getPosition() + engine::Vec2(size.width / 2, size.height / 2);
}

}  // namespace

PopNodeLayer* PopNodeLayer::create() {
    auto* layer = new PopNodeLayer();
    return finishCreate(layer, layer->init());
}

bool PopNodeLayer::init() {
    GameData* data = GameData::getIns();
    m_rows = data->getRowNum();
    m_cols = data->getColNum();
    // m_popNodes is a fixed array of kMaxRows by kMaxCols, so a larger size must be turned away
    // before any cell is written.
    if (m_rows < 1 || m_rows > kMaxRows || m_cols < 1 || m_cols > kMaxCols ||
        !initWithColor(engine::Color4B(0, 0, 0, 0), m_cols * kCellSize, m_rows * kCellSize)) {
        return false;
    }
    m_tapBursts = std::make_unique<BurstFactory>("effect/stars.plist");
    m_propBursts = std::make_unique<BurstFactory>("effect/dk.plist");
    // Seeding comes before the first draws, which are the shared art variant and then each tile's
    // colour.
    seedBoardRandom();
    m_iconNo = randomArtVariant();
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            PopNode* node = PopNode::create(m_iconNo);
            if (!node) {
                // Giving up on a missing tile means a finished board has no null cell; getCells(),
                // ReBorn() and FixMove() use the cells without checking.
                return false;
            }
            node->setRow(r);
            node->setCol(c);
            node->setPosition(cellOrigin(r, c));
            addChild(node, 0);
            cell({r, c}) = node;
        }
    }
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

PopNode* PopNodeLayer::getNode(int row, int col) const {
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols) {
        return nullptr;
    }
    return m_popNodes[row][col];
}

// Moves and ends are not needed: a tap acts when the finger comes down.
bool PopNodeLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!m_canClick) {
        return false;
    }
    if (std::optional<CellPos> tapped =
            cellAtPoint(convertToNodeSpace(touch->getLocation()), m_rows, m_cols)) {
        tapCell(*tapped);
    }
    return false;
}

void PopNodeLayer::tapCell(CellPos pos) {
    PopNode* tapped = cell(pos);
    engine::log("ROW-->%d,COL-->%d", tapped->getRow(), tapped->getCol());
    m_selectNodes.clear();
    // The tapped tile is listed and marked by hand first. The search adds only unmarked tiles, so
    // it is not listed twice, and n below counts it too.
    m_selectNodes.push_back(tapped);
    tapped->setisSelect(true);
    SearchVector(tapped, tapped->getType(), m_selectNodes);
    const int n = static_cast<int>(m_selectNodes.size());
    if (n < static_cast<int>(kSmallestGroup)) {
        refuse(tapped);
        return;
    }
    popSelected(*m_tapBursts);
    m_canClick = false;
    playSound("music/elminate.mp3");
    GameData* data = GameData::getIns();
    // Worked out before settling, because the refill gives the tapped tile a new colour and the
    // points depend on the popped one.
    const int score = data->getCurrentScore() + groupPoints(tapped->getType(), n);
    if (tapped->getType() == PopNode::ICON_1 && data->getNeedSound()) {
        const std::string voice = "music/music_word_" + std::to_string(randomPick(2)) + ".mp3";
        engine::AudioEngine::getInstance()->playEffect(voice);
    }
    // Raised before settling, since CheckCombo() reads the new count: the step from 2 to 3 is the
    // first to show anything.
    data->setComboNum(data->getComboNum() + 1);
    settleAfterPop(tapped->getPosition());
    reportScore(score);
}

void PopNodeLayer::reportScore(int score) {
    GameData::getIns()->setCurrentScore(score);
    if (m_hud) {
        m_hud(GUI_SCORE, score, 0);
    }
}

void PopNodeLayer::refuse(PopNode* tapped) {
    for (const auto& node : m_selectNodes) {
        // Leftover marks would hide these tiles from the next search and have them recoloured by
        // the next refill.
        node->setisSelect(false);
    }
    playSound("music/find_error.ogg");
    m_warning->setVisible(true);
    // The same sprite serves every refusal and the last fade left it at opacity 0, so it is made
    // opaque again before fading.
    m_warning->setOpacity(255);
    m_warning->setPosition(centreOf(tapped));
    m_warning->runAction(engine::FadeOut::create(0.5f));
    GameData::getIns()->setComboNum(0);
}

// Hides every listed tile and puts a burst of its colour where it stood; each burst
// leaves the board when it has finished, so a long play does not pile them up.
void PopNodeLayer::popSelected(const BurstFactory& bursts) {
    for (const auto& node : m_selectNodes) {
        node->destroy();
        // Without a burst only the effect is lost; the tile is already hidden and the pop goes on.
        if (engine::ParticleSystem* burst = bursts.make(node->getType())) {
            burst->setPosition(centreOf(node.get()));
            addChild(burst, kBurstZOrder);
        }
    }
}

// The steps every pop shares, in order: combo feedback, gravity, the tap rest, refill.
void PopNodeLayer::settleAfterPop(engine::Vec2 comboPosition) {
    CheckCombo(comboPosition);
    // Gravity has to come before the refill, because it reads the marks that ReBorn() clears.
    MoveNodes();
    scheduleOnce([this](float dt) { FixMove(dt); }, kTapRest, "FixMove");
    // Runs at once, not after the rest, so new tiles grow in at the top while the survivors are
    // still falling.
    ReBorn();
}

void PopNodeLayer::SearchVector(PopNode* node, int type, NodeList& list) {
    // The search works on a snapshot, so the cells it finds are marked on the real tiles
    // afterwards.
    BoardCells board = getCells();
    std::vector<CellPos> found;
    searchGroup(board, {node->getRow(), node->getCol()}, type, found);
    for (CellPos pos : found) {
        cell(pos)->setisSelect(true);
        list.push_back(cell(pos));
    }
}

BoardCells PopNodeLayer::getCells() const {
    BoardCells board;
    board.rows = m_rows;
    board.cols = m_cols;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            board.at({r, c}) = {m_popNodes[r][c]->getType(), m_popNodes[r][c]->getisSelect()};
        }
    }
    return board;
}

// The falling tile aims at the exact corner of its new cell, so a tile that was still
// on its way from an earlier pop never comes to rest between cells.
void PopNodeLayer::MoveNodes() {
    BoardCells board = getCells();
    for (const CellSwap& swap : gravityPass(board)) {
        PopNode*& popped = cell({swap.row, swap.col});
        PopNode*& falling = cell({swap.fromRow, swap.col});
        // Both names are references into m_popNodes, so this swaps the grid entries themselves.
        // With row 0 popped and row 2 falling, `popped` then holds the survivor in row 0 and
        // `falling` the hidden tile in row 2.
        std::swap(popped, falling);
        PopNode* survivor = popped;  // now in the lower cell
        PopNode* lifted = falling;
        survivor->setRow(swap.row);
        lifted->setRow(swap.fromRow);
        // Takes the survivor's place before the fall begins, so the new tile appears where the
        // survivor left.
        lifted->setPosition(survivor->getPosition());
        survivor->runAction(engine::EaseBounceOut::create(
            engine::MoveTo::create(0.5f, cellOrigin(swap.row, swap.col))));
    }
}

void PopNodeLayer::ReBorn() {
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            if (m_popNodes[r][c]->getisSelect()) {
                m_popNodes[r][c]->reBorn(0);
            }
        }
    }
}

void PopNodeLayer::FixMove(float) {
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            // A lifted tile took whatever position its survivor had at that moment, which need not
            // be a cell corner; this sets every tile exactly.
            m_popNodes[r][c]->setPosition(cellOrigin(r, c));
        }
    }
    // A level that ended or paused during the rest stays closed to taps.
    m_canClick = m_playRunning;
}

void PopNodeLayer::CheckCombo(engine::Vec2 position) {
    const int combo = GameData::getIns()->getComboNum();
    if (combo <= 2) {
        return;
    }
    auto* count =
        engine::LabelAtlas::create(std::to_string(combo), "fonts/digital.png", 33, 50, '0');
    auto* picture = engine::Sprite::createWithSpriteFrameName("combo.png");
    const engine::Size countSize = count->getContentSize();
    const ComboPlacement placed =
        placeCombo(position, countSize, picture->getContentSize(), getContentSize().width);
    count->setPosition(placed.count);
    picture->setPosition(placed.picture);
    addChild(count);
    addChild(picture);
    // The count slides down one and a half times its own height, 75 units for a height of 50,
    // waits 0.2 s and is removed.
    count->runAction(engine::Sequence::create(
        {engine::MoveBy::create(0.5f, engine::Vec2(0, -1.5f * countSize.height)),
         engine::DelayTime::create(0.2f), killSelf()}));
    growIn(picture, 0.2f, 0, 0.5f);
    // The praise word joins the count and picture from a combo of 6.
    if (GameData::getIns()->getComboNum() > 5) {
        const std::string word = "pop_word_" + std::to_string(randomPick(5)) + ".png";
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

engine::CallFunc* PopNodeLayer::killSelf() {
    // The callback receives the node that runs the action, so one helper serves every label and
    // picture. It belongs last in a sequence, because it removes that node and cleans up its
    // actions.
    return engine::CallFunc::create([this](engine::Node* node) { KillSelfCallBack(node); });
}

void PopNodeLayer::KillSelfCallBack(engine::Node* node) {
    node->setVisible(false);
    node->removeFromParentAndCleanup(true);
}

void PopNodeLayer::RemoveOneColor(int type) {
    if (!m_canClick) {
        return;
    }
    GameData* data = GameData::getIns();
    const int k = type != 0 ? type : randomColour(data->getIconNum());
    std::optional<CellPos> source = propCell(k, m_rows, m_cols);
    if (!source) {
        return;  // no cell of this board gives that colour
    }
    // The number k selects a cell, and the colour removed is the one its tile has now. That tile
    // therefore matches in the loop below, so the list is not empty and front() is valid; unlike a
    // tap, a single tile is enough.
    const int colour = cell(*source)->getType();
    m_selectNodes.clear();
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            if (m_popNodes[r][c]->getType() == colour) {
                m_popNodes[r][c]->setisSelect(true);
                m_selectNodes.push_back(m_popNodes[r][c]);
            }
        }
    }
    popSelected(*m_propBursts);
    m_canClick = false;
    playSound("music/elminate.mp3");
    data->setComboNum(data->getComboNum() + 1);
    settleAfterPop(m_selectNodes.front()->getPosition());
    // Settling moves and recolours the tiles but leaves the list alone, so its size is still the
    // number popped.
    reportScore(data->getCurrentScore() + colourPropPoints(static_cast<int>(m_selectNodes.size())));
}
