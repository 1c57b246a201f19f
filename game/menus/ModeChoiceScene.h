#pragma once

#include <vector>

#include "engine/scene/Layer.h"

class Navigation;

namespace engine {
class Event;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

/// The main menu: the three modes as cards, each with its progress as the level reached
/// over the mode's level count. A touch that begins on a card plays the mode's voice,
/// makes it the current mode and leads to its level choice. The back key asks the app
/// to close.
class ModeChoiceScene : public engine::Layer {
public:
    /// One mode as its card shows it.
    struct m_ModeData {
        /// Note the order: the level reached comes before the level count, the reverse of
        /// how they are stored.
        m_ModeData(int mode, int levelNum, int levelCount)
            : mode(mode), levelCount(levelCount), levelNum(levelNum) {}
        int mode;        // 1 to 3
        int levelCount;  // the mode's number of levels
        int levelNum;    // the mode's level reached
    };

    /// Returns a new autoreleased engine scene holding a new mode choice at z-order 0 that
    /// moves on through `navigation` (which must outlive it).
    static engine::Scene* createScene(Navigation& navigation);
    /// Returns a new autoreleased mode choice moving on through `navigation`, or null.
    static ModeChoiceScene* create(Navigation& navigation);

    /// Builds the cards from the session's levels reached; false only when the layer
    /// cannot be made.
    bool init() override;

    /// Chooses the mode of card `index` (0 to 2) and leaves for its level choice; a new
    /// mode empties the session's cached records.
    void ChangeSceneById(int index);
    /// The back key asks the app to close, once per release; other keys only log.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    /// Returns whether a request to close the app is being passed on.
    virtual bool getHasExitDialog() const { return m_exitRequestPending; }
    /// Stores whether a request to close the app is being passed on.
    virtual void setHasExitDialog(bool value) { m_exitRequestPending = value; }

private:
    explicit ModeChoiceScene(Navigation& navigation) : m_navigation(&navigation) {}
    void addCard(engine::Node* background, int index);
    void listenToCards();
    bool onCardTouchBegan(engine::Touch* touch, engine::Event* event);
    void onCardTouchEnded(engine::Touch* touch, engine::Event* event);

    /// Set while an exit request is being passed on, so that a back key meanwhile makes
    /// no second one.
    bool m_exitRequestPending = false;
    std::vector<m_ModeData> m_modeData;
    engine::Sprite* m_cards[3] = {};  // owned by the background
    Navigation* m_navigation;
};
