/*
 * Puts the engine's process-wide singletons into a known state for one test, then drives them:
 * frames through the director, touches and keys through the view, with checks that walk the node
 * tree or read the played sounds. As that state is shared, only one Harness should live at a time.
 * The data folder is a member, so it is ready before the constructor's body runs and outlasts the
 * destructor's.
 */
#include "tests/harness/Harness.h"

#include "engine/backend/sdl/SdlTextureLoader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

namespace harness {

using engine::Director;
using engine::Node;
using engine::Vec2;

namespace {

/// The real image and font loaders, shared by every test in the process.
engine::SdlTextureLoader& loaders() {
    // Kept until the process ends, so the pointer handed to TextureLoader stays valid from test to
    // test.
    static engine::SdlTextureLoader loader;
    return loader;
}

/// No vibration recorded and no screen kept awake: what one test asked for stays its own.
void forgetDevice() {
    engine::Device* device = engine::Device::getInstance();
    device->clearVibrations();
    device->keepScreenAwake(false);
}

}  // namespace

Harness::Harness(float windowWidth, float windowHeight) {
    Director* director = Director::getInstance();
    director->reset();
    engine::View* view =
        engine::View::createWithRect("test", engine::Rect(0, 0, windowWidth, windowHeight));
    view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::EXACT_FIT);
    director->setView(view);
    // Needed for each harness: TempDataDir destroys the FileUtils instance when it goes, and the
    // search paths with it.
    engine::FileUtils::getInstance()->setSearchPaths({POPRUSH_ASSETS_DIR});
    engine::TextureLoader::setInstance(&loaders());
    engine::AudioEngine::getInstance()->clearPlayedEffects();
    forgetDevice();
}

Harness::~Harness() {
    Director::getInstance()->reset();
    engine::AudioEngine::getInstance()->clearPlayedEffects();
    forgetDevice();
    // Comes after the director's reset, while the data folder still exists.
    engine::AutoreleasePool::getInstance()->clear();
}

void Harness::run(engine::Scene* scene) {
    Director::getInstance()->runWithScene(scene);
    step();
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance()->stepFrame(kFrameTime);
    }
}

// For 0.5 s the sum is about 30.9999, cut to 30 frames; 0.51 s gives about 31.5999, so 31; 0 gives
// none.
void Harness::advance(float seconds) {
    // Whole frames, rounded up, with the same tolerance the scheduler uses.
    int frames = static_cast<int>(seconds / kFrameTime + 1 - 1e-4);
    step(frames);
}

// No frame passes between the two touches or after them, so step on to see what the tap sets going
// over time.
void Harness::tap(const Vec2& point) {
    touchDown(point);
    touchUp(point);
}

void Harness::touchDown(const Vec2& point, int id) {
    Director::getInstance()->getView()->designTouchBegan(id, point);
}

void Harness::touchMove(const Vec2& point, int id) {
    Director::getInstance()->getView()->designTouchMoved(id, point);
}

void Harness::touchUp(const Vec2& point, int id) {
    Director::getInstance()->getView()->designTouchEnded(id, point);
}

void Harness::tapPixel(const Vec2& pixel) {
    engine::View* view = Director::getInstance()->getView();
    view->touchBegan(0, pixel);
    view->touchEnded(0, pixel);
}

void Harness::releaseKey(engine::KeyCode key) {
    Director::getInstance()->getView()->keyReleased(key);
}

engine::Scene* Harness::scene() const {
    return Director::getInstance()->getRunningScene();
}

std::vector<Node*> Harness::allNodes(Node* root) const {
    std::vector<Node*> nodes;
    // With neither a root nor a running scene this holds one null, which the loop skips, so the
    // result is empty.
    std::vector<Node*> pending{root ? root : scene()};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (!node) {
            continue;
        }
        nodes.push_back(node);
        const auto& children = node->getChildren();
        // Pushed in reverse so that the first child is taken off first: with children A and B, and
        // A1 under A, the order is root, A, A1, B.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return nodes;
}

Node* Harness::findByTag(int tag, Node* root) const {
    for (Node* node : allNodes(root)) {
        // The root itself is passed over even if it has the tag, unlike in allNodes() and
        // findAll().
        if (node->getTag() == tag && node != (root ? root : scene())) {
            return node;
        }
    }
    return nullptr;
}

std::vector<engine::Sprite*> Harness::findSpritesWithFrame(const std::string& frameName,
                                                           Node* root) const {
    std::vector<engine::Sprite*> found;
    for (engine::Sprite* sprite : findAll<engine::Sprite>(root)) {
        if (sprite->getSpriteFrameName() == frameName) {
            found.push_back(sprite);
        }
    }
    return found;
}

// Refers to the audio engine's own record, which changes as more is played or cleared;
// soundFiles() gives a copy to keep.
const std::vector<engine::AudioEngine::PlayedEffect>& Harness::sounds() const {
    return engine::AudioEngine::getInstance()->getPlayedEffects();
}

std::vector<std::string> Harness::soundFiles() const {
    std::vector<std::string> files;
    for (const auto& effect : sounds()) {
        files.push_back(effect.file);
    }
    return files;
}

void Harness::clearSounds() {
    engine::AudioEngine::getInstance()->clearPlayedEffects();
}

}  // namespace harness
