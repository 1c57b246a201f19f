#pragma once

#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "game/board/BoardCells.h"
#include "game/board/BurstFactory.h"
#include "game/board/HudEntry.h"

class PopNode;

namespace engine {
class CallFunc;
class Event;
class Sprite;
class Touch;
}  // namespace engine

/// The board: a transparent layer of rows x columns cells of 68 x 68 units, each holding
/// one tile. A tap on a group of three or more same-coloured tiles pops it: points,
/// combo, particle bursts, the survivors fall, the emptied cells are refilled and taps
/// rest for 0.5 s. A smaller group is refused with a warning mark and a sound. Sizes
/// and colours come from the session state, filled by the level table.
class PopNodeLayer : public engine::LayerColor {
public:
    /// The tiles of a group, each kept alive while listed.
    using NodeList = std::vector<engine::RefPtr<PopNode>>;

    /// A new autoreleased board for the level in the session state, or null when the
    /// session's size is not 1 to 9 rows by 1 to 7 columns.
    static PopNodeLayer* create();
    /// Builds the board: seeds the random source, fills every cell, adds the warning
    /// mark and the tap listener.
    bool init() override;

    /// Returns whether taps and the colour prop are accepted.
    virtual bool getCanClick() const { return m_canClick; }
    /// Accepts (true) or refuses taps and the colour prop.
    virtual void setCanClick(bool canClick) { m_canClick = canClick; }
    /// Sends the board's score to `hud` from now on (none: the score is only stored).
    void setHudEntry(HudEntry hud) { m_hud = hud; }
    /// Tells the board whether play runs: while it is stopped (paused or over), the rest
    /// after a pop ends without opening the board to taps again.
    void setPlayRunning(bool running) { m_playRunning = running; }
    /// Returns whether play runs, as the game scene last said.
    bool isPlayRunning() const { return m_playRunning; }
    /// Returns the warning mark, a child of the board.
    virtual engine::Sprite* getWarning() const { return m_warning; }
    /// Replaces the stored warning mark (not added as a child).
    virtual void setWarning(engine::Sprite* warning) { m_warning = warning; }

    /// Adds to `list` every unmarked tile of colour `type` joined to `node` through
    /// orthogonal neighbours, depth first, marking each.
    void SearchVector(PopNode* node, int type, NodeList& list);
    /// Lets the unmarked tiles fall onto the marked cells (0.5 s bounce) and lifts the
    /// marked tiles to the top of their columns.
    void MoveNodes();
    /// Gives every marked tile a new random colour and shows it again.
    void ReBorn();
    /// Puts every tile exactly on its cell and accepts taps again unless play has
    /// stopped meanwhile; `dt` is ignored.
    void FixMove(float dt);
    /// Shows the combo count and picture at `position` (board coordinates) from a combo
    /// of 3, and a praise word from 6.
    void CheckCombo(engine::Vec2 position);
    /// Hides `node` and removes it from its parent with clean-up.
    void KillSelfCallBack(engine::Node* node);
    /// Removes every tile of colour `type` (a random colour from the diagonal cells
    /// when 0) for 1000 + 60 points a tile; does nothing while taps are refused.
    void RemoveOneColor(int type);

    /// Returns the tile of cell (`row`, `col`), owned by the board, or null outside it.
    PopNode* getNode(int row, int col) const;
    /// Returns the colours and marks of every cell, as the rules see the board.
    BoardCells getCells() const;
    /// Returns the tiles of the last tap's group (or the colour prop's), in the order found.
    const NodeList& getSelectNodes() const { return m_selectNodes; }

private:
    PopNodeLayer() = default;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void tapCell(CellPos cell);
    void refuse(PopNode* tapped);
    void popSelected(const BurstFactory& bursts);
    void settleAfterPop(engine::Vec2 comboPosition);
    void growIn(engine::Node* node, float scale, uint8_t opacity, float seconds);
    engine::CallFunc* killSelf();
    void reportScore(int score);
    PopNode*& cell(CellPos pos) { return m_popNodes[pos.row][pos.col]; }

    PopNode* m_popNodes[kMaxRows][kMaxCols] = {};
    NodeList m_selectNodes;
    bool m_canClick = true;
    bool m_playRunning = true;
    HudEntry m_hud = nullptr;
    engine::Sprite* m_warning = nullptr;
    int m_iconNo = 1;
    // The board's size, taken from the session state when it is built.
    int m_rows = 0;
    int m_cols = 0;
    std::unique_ptr<BurstFactory> m_tapBursts;
    std::unique_ptr<BurstFactory> m_propBursts;
};
