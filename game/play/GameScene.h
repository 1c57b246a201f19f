#pragma once

#include <optional>

#include "engine/scene/Layer.h"
#include "game/board/HudEntry.h"
#include "game/play/LevelResult.h"
#include "game/ui/LevelHost.h"

class PopNodeLayer;

namespace engine {
class Ref;
class Scene;
}  // namespace engine

/// The play states of a level: the board takes taps and the clock runs only while playing.
/// Stopped serves both the pause and the end of the level.
enum myGameState {
    STATE_PLAYING = 0,
    STATE_STOPPED = 1,
};

/// The screen a level is played on: the HUD (captions, level number, score, target, the
/// clock bar, the pause button and the two props) over the board. The level runs on a
/// 30-second clock; when it reaches zero the level is judged once, its result stored,
/// and the success or fail dialog shown. The live game scene is the HUD's one entry
/// point: the board reports through the static updateGUI().
class GameScene : public engine::Layer, public LevelHost {
public:
    /// Child tags of the HUD elements.
    static constexpr int kTagLevel = 1;
    static constexpr int kTagScore = 2;
    static constexpr int kTagTarget = 4;
    static constexpr int kTagClock = 5;
    static constexpr int kTagBoard = 6;
    /// The props' menu, and the tags of its two buttons.
    static constexpr int kTagProps = 7;
    static constexpr int kTagTimeProp = 1;
    static constexpr int kTagColourProp = 2;

    /// Returns a new autoreleased game scene of the session's mode and level, or null.
    static GameScene* create();
    /// Returns a new autoreleased engine scene holding a new game scene at z-order 0.
    static engine::Scene* createScene();

    ~GameScene() override;

    /// Registers the scene, starts a play of the session's level, builds the HUD and the
    /// board, fills the clock and starts playing; false only when the layer cannot be made.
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

    /// Lets the board take taps (playing) or refuse them (stopped), and keeps `state`.
    void setState(myGameState state);
    /// Returns the play state.
    myGameState getGameState() const { return m_state; }
    /// The clock: runs down by `dt` while playing; at zero stops play and judges the
    /// level once; the bar follows every frame it runs.
    void update(float dt) override;

    /// Replaces the scene by a new play of the same level, through a 1 s fade.
    void ReStartGame() override;
    /// Goes on to the next level of the mode through a 1 s fade, or after the mode's
    /// last level to the mode choice with the current level kept.
    void NextGame() override;
    /// Plays on from where play stopped (the pause dialog's resume).
    void resumePlay() override;
    /// Judges the finished level: stores the records, the best score and the levels
    /// reached, then shows the success or the fail dialog.
    void CheckGameResult();
    /// Returns what the judged level came to, or nothing before the clock has run out.
    const std::optional<LevelOutcome>& getResult() const { return m_result; }

    /// The live game scene (not owned), or null.
    static GameScene* m_GameScene;

private:
    GameScene() = default;

    void addHud();
    void addPropButtons();
    void addPauseButton();
    void addClock();
    PopNodeLayer* board() const;

    myGameState m_state = STATE_STOPPED;
    std::optional<LevelOutcome> m_result;
};
