#pragma once

#include <memory>

#include "engine/scene/Layer.h"
#include "game/board/HudEntry.h"
#include "game/board/LevelEvent.h"
#include "game/board/LevelModel.h"
#include "game/ui/LevelHost.h"
#include "game/ui/LevelOnScreen.h"

class Navigation;
class NoMovesHint;
class PopNodeLayer;

namespace engine {
class MenuItemImage;
class Ref;
class Scene;
}  // namespace engine

/// The play states of a level as the scene tells them: playing while its level plays or
/// rests after a pop, stopped while it is paused or over.
enum myGameState {
    STATE_PLAYING = 0,
    STATE_STOPPED = 1,
};

/// The screen a level is played on: the HUD (captions, level number, score, target, the
/// clock bar, the pause button and the two props) over the board. The scene holds the
/// level, a LevelModel on a 30-second clock, hands it the pause, the props and the frame
/// time, and shows what it answers: a dead board's hint, and when the clock reaches zero
/// the level judged once, its result stored, and the success or fail dialog shown. The
/// screen is kept awake while the level's play runs. The live game scene is the HUD's one
/// entry point: the board reports through the static updateGUI().
class GameScene : public engine::Layer, public LevelHost, public LevelOnScreen {
public:
    /// Child tags of the HUD elements.
    static constexpr int kTagLevel = 1;
    static constexpr int kTagScore = 2;
    static constexpr int kTagTarget = 4;
    static constexpr int kTagClock = 5;
    static constexpr int kTagBoard = 6;

    /// Returns a new autoreleased game scene of the session's mode and level that moves on
    /// through `navigation` (which must outlive it), or null.
    static GameScene* create(Navigation& navigation);
    /// Returns a new autoreleased engine scene holding a new game scene at z-order 0.
    static engine::Scene* createScene(Navigation& navigation);

    ~GameScene() override;
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    /// Registers the scene, starts a play of the session's level on a board seeded from
    /// the wall clock, builds the HUD and the board, fills the clock and starts playing;
    /// false only when the layer cannot be made.
    bool init() override;

    /// Shows `value` on the live game scene's score label (GUI_SCORE) or as the clock
    /// bar's percentage (GUI_TIME); `extra` is ignored. Does nothing without a live game
    /// scene, for another event or when the element is missing.
    static void updateGUI(GameGUIEvent event, int value, int extra = 0);
    /// Opens the pause dialog of the live game scene as its pause button does, when it
    /// is playing; nothing while a dialog is shown (the app went to the background).
    static void pauseLiveScene();

    /// Stops play and shows the pause dialog.
    void PauseCallBack(engine::Ref* sender);
    /// Removes every tile of a random colour from the board (refused while it rests).
    void ColorPropCallBack(engine::Ref* sender);
    /// Refills the clock to the level's full time.
    void TimePropCallBack(engine::Ref* sender);

    /// Starts or resumes the level's play (playing), or pauses it (stopped; a judged level
    /// stays judged); the screen is kept awake while the play runs, and only then.
    void setState(myGameState state);
    /// Returns the play state, as the level has it.
    myGameState getGameState() const;
    /// Lets `dt` go by in the level: its clock runs down while it plays, at zero it is
    /// judged once; the bar follows every frame the clock runs.
    void update(float dt) override;

    /// Replaces the scene by a new play of the same level, through a 1 s fade.
    void ReStartGame() override;
    /// Goes on to the next level of the mode through a 1 s fade, or after the mode's
    /// last level to the mode choice with the current level kept.
    void NextGame() override;
    /// Plays on from where play stopped (the pause dialog's resume).
    void resumePlay() override;
    /// Leaves for the level choice through a 1 s fade; the level is abandoned unjudged.
    void leaveLevel() override;
    /// Takes the level's own verdict: stores the records, the best score and the levels
    /// reached, then shows the success or the fail dialog `outcome` names.
    void CheckGameResult(const LevelOutcome& outcome);

    const LevelModel& getLevel() const override { return m_level; }
    engine::Vec2 cellPoint(CellPos cell) const override;
    engine::Vec2 propPoint(Prop prop) const override;

    /// The live game scene (not owned), or null.
    static GameScene* m_GameScene;

private:
    explicit GameScene(Navigation& navigation);

    void addHud();
    void addPropButtons();
    void addPauseButton();
    void addClock();
    void show(const LevelEvents& events);
    void showClock();

    Navigation* m_navigation;
    LevelModel m_level;
    /// The board, owned by the scene; none when the level has no cells.
    PopNodeLayer* m_board = nullptr;
    /// The props' buttons by Prop, owned by their menu.
    engine::MenuItemImage* m_propButtons[kPropCount] = {};
    /// Over the board while it is dead; none without a board.
    std::unique_ptr<NoMovesHint> m_hint;
};
