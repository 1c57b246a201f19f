#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Vec2.h"
#include "engine/event/KeyCode.h"
#include "tests/harness/TempDataDir.h"

namespace engine {
class Node;
class Scene;
class Sprite;
}  // namespace engine

namespace harness {

/// A real director stepped frame by frame with a fixed frame time, in a fresh
/// writable directory, with the assets on the search path and no window.
/// Scene tests play the way a person does: tap, wait, read the screen's nodes.
///
///     Harness h;
///     h.run(MyScene::createScene());
///     h.tap({240, 400});
///     h.advance(0.5f);
class Harness {
public:
    /// The frame time of every step: 1/60 s.
    static constexpr float kFrameTime = 1.0f / 60;

    /// A fresh engine with a view of `windowWidth` x `windowHeight` pixels and
    /// the 480 x 800 exact-fit design resolution.
    explicit Harness(float windowWidth = 480, float windowHeight = 800);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// Runs `scene` as the first scene and steps one frame so it is entered.
    void run(engine::Scene* scene);
    /// Steps `frames` frames of kFrameTime.
    void step(int frames = 1);
    /// Steps whole frames until at least `seconds` have passed.
    void advance(float seconds);

    /// A whole tap (began and ended at one point) in design units, touch 0.
    void tap(const engine::Vec2& point);
    /// Touch steps in design units.
    void touchDown(const engine::Vec2& point, int id = 0);
    void touchMove(const engine::Vec2& point, int id = 0);
    void touchUp(const engine::Vec2& point, int id = 0);
    /// A whole tap at a window pixel (origin top left), through the view's mapping.
    void tapPixel(const engine::Vec2& pixel);
    /// A key coming up (the back key is engine::KeyCode::BACK).
    void releaseKey(engine::KeyCode key);

    /// The running scene (a transition while a fade runs).
    engine::Scene* scene() const;
    /// The first node with `tag` under `root` (the running scene by default), depth first.
    engine::Node* findByTag(int tag, engine::Node* root = nullptr) const;
    /// Every node of type T under `root` (the running scene by default), depth first.
    template <typename T>
    std::vector<T*> findAll(engine::Node* root = nullptr) const {
        std::vector<T*> found;
        for (engine::Node* node : allNodes(root)) {
            if (auto* typed = dynamic_cast<T*>(node)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    /// The first node of type T under `root`, or null.
    template <typename T>
    T* findFirst(engine::Node* root = nullptr) const {
        std::vector<T*> found = findAll<T>(root);
        return found.empty() ? nullptr : found.front();
    }
    /// Every sprite under `root` (the running scene by default) showing the frame `frameName`.
    std::vector<engine::Sprite*> findSpritesWithFrame(const std::string& frameName,
                                                      engine::Node* root = nullptr) const;
    /// Every node under `root` (the running scene by default), `root` included, depth first.
    std::vector<engine::Node*> allNodes(engine::Node* root = nullptr) const;

    /// Effects played since the harness started (or since clearSounds).
    const std::vector<engine::AudioEngine::PlayedEffect>& sounds() const;
    /// The file names of those effects, in order.
    std::vector<std::string> soundFiles() const;
    void clearSounds();

    /// The test's own writable directory.
    const TempDataDir& dataDir() const { return m_dataDir; }

private:
    TempDataDir m_dataDir;
};

}  // namespace harness
