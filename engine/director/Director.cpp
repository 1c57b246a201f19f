/*
 * Holds a requested scene in a pending slot and swaps it in at the start of the next frame, so
 * replaceScene does not tear down the old scene in the middle of its own update. mainLoop measures
 * the time step and hands it to stepFrame, which can also be called directly with a chosen one. A
 * fade uses the slot twice: for the transition itself and then, through finishTransition, for the
 * scene it reveals.
 */
#include "engine/director/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/LazyInstance.h"
#include "engine/director/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace engine {

namespace {

LazyInstance<Director> g_instance;

}  // namespace

Director* Director::getInstance() {
    return g_instance.get();
}

void Director::reset() {
    for (RefPtr<Scene>* scene : {&m_runningScene, &m_nextScene}) {
        if (*scene) {
            // A pending scene may not have been entered yet, while one handed over by
            // finishTransition has; onExit goes only to a running one.
            if ((*scene)->isRunning()) {
                (*scene)->onExit();
            }
            (*scene)->cleanup();
            *scene = RefPtr<Scene>();
        }
    }
    m_nextSceneEntered = false;
    m_scheduler.unscheduleAll();
    m_actionManager.removeAllActions();
    m_actionManager.update(0);  // lets go of the removed actions and their nodes
    m_eventDispatcher.removeAllEventListeners();
    m_view = RefPtr<View>();
    m_renderer = nullptr;
    m_animating = true;
    m_ended = false;
    m_clockRestarted = true;
    m_animationInterval = 1.0 / 60;
    m_displayStats = false;
    m_totalFrames = 0;
    m_eventDispatcher.setEnabled(true);
    AutoreleasePool::getInstance()->clear();
}

void Director::setView(View* view) {
    m_view = view;
}

Size Director::getWinSize() const {
    return m_view ? m_view->getDesignResolutionSize() : Size();
}

Size Director::getVisibleSize() const {
    return m_view ? m_view->getVisibleSize() : Size();
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (auto* transition = dynamic_cast<TransitionFade*>(scene)) {
        // Must come before the pending slot is overwritten below, since it reads that slot.
        transition->setOutScene(m_nextScene ? m_nextScene.get() : m_runningScene.get());
    }
    m_nextScene = scene;
    m_nextSceneEntered = false;
}

void Director::finishTransition(Scene* scene) {
    m_nextScene = scene;
    m_nextSceneEntered = true;
}

void Director::setNextScene() {
    // The slot is emptied before any hook runs, so a replaceScene call made inside onEnter stays
    // pending for the next frame.
    RefPtr<Scene> next = m_nextScene;
    m_nextScene = RefPtr<Scene>();
    // A transition takes care of the scene it fades out; anything else ends it here.
    bool outgoingHandled = dynamic_cast<TransitionFade*>(next.get()) != nullptr;
    if (m_runningScene && !outgoingHandled) {
        if (m_runningScene->isRunning()) {
            m_runningScene->onExit();
        }
        m_runningScene->cleanup();
    }
    m_runningScene = next;
    // A scene from finishTransition was already entered during the fade and must not get a second
    // onEnter.
    if (!m_nextSceneEntered) {
        m_runningScene->onEnter();
    }
    m_nextSceneEntered = false;
}

void Director::startAnimation() {
    m_animating = true;
    m_clockRestarted = true;
}

void Director::mainLoop() {
    auto now = std::chrono::steady_clock::now();
    float dt = static_cast<float>(m_animationInterval);
    // After a start or reset the last frame time is not used; the step is one nominal interval.
    // After a ten-second stop it is 1/60 s by default, not 10 s.
    if (!m_clockRestarted) {
        dt = std::chrono::duration<float>(now - m_lastFrame).count();
    }
    m_clockRestarted = false;
    m_lastFrame = now;
    stepFrame(dt);
}

void Director::stepFrame(float dt) {
    if (!m_animating || m_ended) {
        return;
    }
    if (m_nextScene) {
        setNextScene();
    }
    m_scheduler.update(dt);
    m_actionManager.update(dt);
    drawScene();
    ++m_totalFrames;
    // Drained last, so objects autoreleased during the frame live through its drawing.
    AutoreleasePool::getInstance()->clear();
}

void Director::drawScene() {
    if (!m_renderer || !m_runningScene) {
        return;
    }
    m_renderer->beginFrame();
    m_runningScene->visit(*m_renderer, AffineTransform());
    m_renderer->endFrame();
}

}  // namespace engine
