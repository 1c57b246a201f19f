/*
 * Runs the fade as a scene that drives the two scenes it holds. Entering turns input off and
 * pauses both, update() adds up the time until finish() hands the new scene to the director, and
 * visit() draws one of them under a black cover. The closing work is done once, by finish() or,
 * when the fade is cut short, by cleanup().
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    if (!scene) {
        return nullptr;
    }
    auto* transition = new TransitionFade(duration, scene);
    return finishCreate(transition, transition->init());
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (m_outScene) {
        m_outScene->pauseRecursively();
    }
    // The new scene joins now, so it is drawn in the second half, but holds
    // its clocks until the fade is over.
    m_inScene->onEnter();
    m_inScene->pauseRecursively();
    scheduleUpdate();
}

void TransitionFade::cleanup() {
    Scene::cleanup();
    if (m_finished) {
        return;
    }
    m_finished = true;
    for (RefPtr<Scene>* scene : {&m_outScene, &m_inScene}) {
        if (*scene && (*scene)->isRunning()) {
            (*scene)->onExit();
        }
        if (*scene) {
            (*scene)->cleanup();
        }
    }
    m_outScene = RefPtr<Scene>();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void TransitionFade::update(float dt) {
    if (m_finished) {
        return;
    }
    m_elapsed += dt;
    // The small allowance absorbs rounding in the summed steps, which could otherwise cost an
    // extra frame.
    if (m_elapsed + 1e-6 >= m_duration) {
        finish();
    }
}

void TransitionFade::finish() {
    // Set first, so a later cleanup() of the fade returns early and leaves the new scene running.
    m_finished = true;
    if (m_outScene) {
        m_outScene->onExit();
        m_outScene->cleanup();
        m_outScene = RefPtr<Scene>();
    }
    m_inScene->resumeRecursively();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    Director::getInstance()->finishTransition(m_inScene.get());
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    float half = m_duration / 2;
    // Runs from 0 to 2, with the scenes swapped at 1 under full black. For 2 seconds, 0.5 s shows
    // the old scene half dark and 1.5 s the new one half dark. A zero duration gives 2: the new
    // scene, uncovered.
    float progress = half > 0 ? static_cast<float>(m_elapsed) / half : 2;
    Scene* shown = progress < 1 ? m_outScene.get() : m_inScene.get();
    if (shown) {
        shown->visit(renderer, parentToWorld);
    }
    float darkness = progress < 1 ? progress : std::max(0.0f, 2 - progress);
    const Size& size = Director::getInstance()->getWinSize();
    renderer.drawSolid(Quad::of(Rect(0, 0, size.width, size.height), parentToWorld),
                       Color4B(0, 0, 0, static_cast<uint8_t>(std::min(1.0f, darkness) * 255)));
}

}  // namespace engine
