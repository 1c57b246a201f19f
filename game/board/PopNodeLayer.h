#pragma once

#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "game/board/BoardCells.h"
#include "game/board/BurstFactory.h"
#include "game/board/HudEntry.h"
#include "game/board/LevelEvent.h"

class LevelModel;
class PopNode;

namespace engine {
class CallFunc;
class Event;
class Sprite;
class Touch;
}  // namespace engine

/// The board: a transparent layer of rows x columns cells of 68 x 68 units, each holding
/// one tile, showing a level's cells. A tap on a tile goes to the level; what the level
/// answers is seen and heard here: a popped group bursts, the survivors fall, the emptied
/// cells grow new tiles, a combo is celebrated, a refused tap flashes a warning mark. The
/// board keeps the session's score and combo as the level has them.
class PopNodeLayer : public engine::LayerColor {
public:
    /// The tiles of a group, each kept alive while listed.
    using NodeList = std::vector<engine::RefPtr<PopNode>>;

    /// A new autoreleased board showing `level` (not owned; it must outlive the board), or
    /// null when the level has no cells.
    static PopNodeLayer* create(LevelModel& level);
    /// Builds the board: a tile for every cell in the level's colours, the warning mark and
    /// the tap listener.
    bool init() override;

    /// Returns whether taps and the colour prop are accepted: the level plays.
    virtual bool getCanClick() const;
    /// Sends the board's score to `hud` from now on (none: the score is only stored).
    void setHudEntry(HudEntry hud) { m_hud = hud; }
    /// Returns the warning mark, a child of the board.
    virtual engine::Sprite* getWarning() const { return m_warning; }
    /// Replaces the stored warning mark (not added as a child).
    virtual void setWarning(engine::Sprite* warning) { m_warning = warning; }

    /// Shows what the level did: the events of a tap, a prop or a step of its clock.
    void apply(const LevelEvents& events);

    /// Lets the tiles fall as the level's `swaps` say (0.5 s bounce), lifting the popped
    /// tiles to the top of their columns.
    void MoveNodes(const std::vector<CellSwap>& swaps);
    /// Gives each refilled tile its new colour and shows it again.
    void ReBorn(const std::vector<Refill>& refills);
    /// Puts every tile exactly on its cell; `dt` is ignored.
    void FixMove(float dt);
    /// Shows the count of `combo` and the combo picture at `position` (board coordinates),
    /// and its praise word when it has one.
    void CheckCombo(engine::Vec2 position, const ComboReached& combo);
    /// Hides `node` and removes it from its parent with clean-up.
    void KillSelfCallBack(engine::Node* node);
    /// Removes every tile of colour `type` (a random colour from the diagonal cells when
    /// 0) as the level's colour prop; does nothing while the level takes no taps.
    void RemoveOneColor(int type);

    /// Returns the tile of cell (`row`, `col`), owned by the board, or null outside it.
    PopNode* getNode(int row, int col) const;
    /// Returns the tiles of the last tap's group (or the colour prop's), in the order found.
    const NodeList& getSelectNodes() const { return m_selectNodes; }

private:
    explicit PopNodeLayer(LevelModel& level);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void show(const Popped& popped);
    void show(const Refused& refused);
    void show(const ComboReached& combo);
    void show(const Fell& fell) { MoveNodes(fell.swaps); }
    void show(const Refilled& refilled) { ReBorn(refilled.cells); }
    void show(const Settled&) { FixMove(0); }
    void show(const BoardDead&) {}
    void show(const Judged&) {}
    void popSelected(const BurstFactory& bursts);
    void growIn(engine::Node* node, float scale, uint8_t opacity, float seconds);
    engine::CallFunc* killSelf();
    void reportScore();
    PopNode*& cell(CellPos pos) { return m_popNodes[pos.row][pos.col]; }

    LevelModel* m_level;
    PopNode* m_popNodes[kMaxRows][kMaxCols] = {};
    NodeList m_selectNodes;
    HudEntry m_hud = nullptr;
    engine::Sprite* m_warning = nullptr;
    int m_iconNo = 1;
    std::unique_ptr<BurstFactory> m_tapBursts;
    std::unique_ptr<BurstFactory> m_propBursts;
};
