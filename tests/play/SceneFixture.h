#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Vec2.h"
#include "game/app/GameNavigation.h"
#include "tests/harness/Harness.h"

class GameScene;

namespace engine {
class Node;
class Scene;
}  // namespace engine

/// A headless engine with the game's sprite sheet loaded, fresh session singletons, a
/// fresh data directory and the game's navigation, for playing through the game's screens
/// the way a player does.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture();
    ~SceneFixture() override;

    /// Sets the session's mode and level, shows a new game scene of them and returns it.
    GameScene* playLevel(int mode, int level);
    /// Steps frames until no fade runs and the scene it led to has had a frame.
    void finishFade();
    /// Plays the live game scene's level to its end as a player can: the colour prop,
    /// pressed whenever the board takes it, until the score is at least `score`, then the
    /// clock run down, the last frame one of 1/60 s, in which the result dialog comes.
    void finishLevelWith(int score);
    /// Taps the centre of `node` as it is drawn now.
    void tapNode(const engine::Node* node);
    /// Taps the first visible sprite showing `frame`; a test failure when there is none.
    void tapFrame(const std::string& frame);
    /// Returns the centre of the first sprite showing `frame`, in design units.
    engine::Vec2 centreOfFrame(const std::string& frame);
    /// Drops the session, the settings store and every scene, as a new launch of the app
    /// in the same data directory finds them, and shows the start screen.
    void relaunch();
    /// Returns the first node of type T in the running scene, or null.
    template <typename T>
    T* shown() {
        return m_harness.findFirst<T>();
    }

    harness::Harness m_harness;
    GameNavigation m_navigation;

private:
    static void dropSession();
};
