#pragma once

#include <chrono>

#include "engine/action/ActionManager.h"
#include "engine/base/LazyInstance.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/director/Scheduler.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

class Renderer;
class Scene;
class View;

/// Runs the game: the running scene, the frame loop and the services every
/// node uses (scheduler, actions, input). Main thread only.
///
/// One frame: scene change if one is pending, timers and per-frame updates,
/// actions, drawing, then the autorelease pool is drained.
class Director {
public:
    /// The process-wide director, created on first use.
    static Director* getInstance();
    /// Drops the running scene and every scheduled thing, leaving a director as
    /// new (tests start each case from here).
    void reset();

    /// The view (retained); null until the app or the backend sets one.
    View* getView() const { return m_view.get(); }
    void setView(View* view);
    /// The design resolution, or (0, 0) without a view.
    Size getWinSize() const;
    Size getVisibleSize() const;

    /// Makes `scene` the first running scene (from the next frame on).
    void runWithScene(Scene* scene);
    /// Replaces the running scene by `scene` (a transition scene fades first);
    /// the old scene is cleaned up and released.
    void replaceScene(Scene* scene);
    /// The scene shown now (a transition while a fade runs), or null.
    Scene* getRunningScene() const { return m_runningScene.get(); }

    /// One frame, `dt` seconds after the last one (does nothing while stopped).
    void stepFrame(float dt);
    /// One frame timed by the wall clock; time spent stopped is never counted.
    void mainLoop();
    /// Stops the frame loop: no updates and no drawing until started again.
    void stopAnimation() { m_animating = false; }
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    /// Ends the game for good: no frame is stepped after this one, and the program
    /// that runs the frame loop closes (the desktop closes its window).
    void end() { m_ended = true; }
    /// Whether end() was called since the last reset.
    bool hasEnded() const { return m_ended; }
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool display) { m_displayStats = display; }
    bool isDisplayStats() const { return m_displayStats; }
    /// Frames stepped since the start.
    unsigned long getTotalFrames() const { return m_totalFrames; }

    /// Where frames are drawn (not owned); null draws nothing.
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    /// Draws the running scene now, outside the frame step (screenshots).
    void drawScene();

    /// Called by a transition when its fade is over: `scene`, already entered,
    /// becomes the running scene at the start of the next frame.
    void finishTransition(Scene* scene);

    Scheduler* getScheduler() { return &m_scheduler; }
    ActionManager* getActionManager() { return &m_actionManager; }
    EventDispatcher* getEventDispatcher() { return &m_eventDispatcher; }

private:
    friend class LazyInstance<Director>;
    Director() = default;
    void setNextScene();

    Scheduler m_scheduler;
    ActionManager m_actionManager;
    EventDispatcher m_eventDispatcher;
    RefPtr<View> m_view;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    bool m_nextSceneEntered = false;
    Renderer* m_renderer = nullptr;
    bool m_animating = true;
    bool m_ended = false;
    bool m_clockRestarted = true;
    std::chrono::steady_clock::time_point m_lastFrame;
    double m_animationInterval = 1.0 / 60;
    bool m_displayStats = false;
    unsigned long m_totalFrames = 0;
};

}  // namespace engine
