#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

/// Replaces one scene by another through black: the old scene fades to black
/// in the first half, the new one fades in from black in the second half.
/// Neither scene receives input meanwhile; the old one stops updating when
/// the fade starts and the new one starts updating when it ends, so a timed
/// scene loses no time behind the fade.
class TransitionFade : public Scene {
public:
    /// A new autoreleased fade of `duration` seconds to `scene` (retained), or null.
    static TransitionFade* create(float duration, Scene* scene);

    /// The scene being faded out; the director sets it when the fade starts.
    void setOutScene(Scene* scene) { m_outScene = scene; }
    Scene* getInScene() const { return m_inScene.get(); }

    void onEnter() override;
    /// A fade replaced before its end ends both of its scenes and gives input back.
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    TransitionFade(float duration, Scene* scene) : m_duration(duration), m_inScene(scene) {}
    void finish();

    float m_duration;
    double m_elapsed = 0;
    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    bool m_finished = false;
};

}  // namespace engine
