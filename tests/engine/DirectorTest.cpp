/*
 * Checks how the director passes time to scenes and how it changes from one scene to another.
 * `ClockScene` records the frame time its updates receive, which shows when a scene is running or
 * held. The fade tests keep their own references to scenes, so they can read clocks and reference
 * counts after the director has let go. The last test watches the number of live objects over many
 * frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "tests/harness/Harness.h"

using namespace engine;

namespace {

/// A scene that adds up the frame time its updates see.
class ClockScene : public Scene {
public:
    static ClockScene* create() {
        auto* scene = new ClockScene();
        // The update is scheduled here, as without it `seen` would stay zero. Autorelease leaves
        // ownership to whoever retains the scene.
        scene->init();
        scene->scheduleUpdate();
        scene->autorelease();
        return scene;
    }
    void update(float dt) override {
        seen += dt;
        largest = std::max(largest, dt);
    }
    double seen = 0;
    float largest = 0;
};

class DirectorTest : public ::testing::Test {
protected:
    harness::Harness h;
};

TEST_F(DirectorTest, TimeSpentStoppedNeverReachesAnUpdate) {
    ClockScene* scene = ClockScene::create();
    h.run(scene);
    Director* director = Director::getInstance();
    // One frame before the stop gives the director a time to measure from, so a wrong restart
    // would show the whole pause as one frame.
    director->mainLoop();
    director->stopAnimation();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    director->mainLoop();  // stopped: nothing runs
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    director->startAnimation();
    director->mainLoop();  // the first frame after the restart
    director->mainLoop();
    // Each sleep lasts at least 0.3 s, so either one reaching an update as frame time would break
    // both limits.
    EXPECT_LT(scene->largest, 0.2f);
    EXPECT_LT(scene->seen, 0.3);
}

TEST_F(DirectorTest, FadeHoldsBothScenesClocksAndReleasesTheOldSceneAfterwards) {
    ClockScene* first = ClockScene::create();
    h.run(first);
    // Keeps the scene readable after the fade has released it; the count of 1 checked at the end
    // is this reference.
    first->retain();
    h.advance(1.0f);
    double firstBefore = first->seen;

    ClockScene* second = ClockScene::create();
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, second));
    h.advance(0.5f);
    EXPECT_EQ(first->seen, firstBefore) << "the old scene stops updating when the fade starts";
    EXPECT_EQ(second->seen, 0) << "the new scene waits for the end of the fade";
    EXPECT_TRUE(dynamic_cast<TransitionFade*>(h.scene()));
    EXPECT_GT(first->getReferenceCount(), 1u) << "the fade still holds the old scene";

    h.advance(0.5f);
    // One more frame after the fade, so the new scene has seen exactly 1/60 s.
    h.step();
    EXPECT_EQ(h.scene(), second);
    EXPECT_EQ(first->getReferenceCount(), 1u) << "only this test holds the old scene now";
    EXPECT_FALSE(first->isRunning());
    EXPECT_NEAR(second->seen, 1.0 / 60, 1e-5) << "the new scene's clock starts after the fade";
    first->release();
}

TEST_F(DirectorTest, AFadeReplacedBeforeItsEndEndsBothScenesAndGivesInputBack) {
    ClockScene* first = ClockScene::create();
    h.run(first);
    ClockScene* fading = ClockScene::create();
    first->retain();
    fading->retain();
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, fading));
    // Replaces the fade a third of the way through, while it still holds both scenes.
    h.advance(0.3f);
    Scene* last = Scene::create();
    Director::getInstance()->replaceScene(last);
    h.step(2);
    EXPECT_EQ(h.scene(), last);
    EXPECT_FALSE(first->isRunning());
    EXPECT_FALSE(fading->isRunning());
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(fading->getReferenceCount(), 1u);
    // If the unfinished fade left the dispatcher off, the next scene would receive no input.
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
    first->release();
    fading->release();
}

TEST_F(DirectorTest, ReplacingWithoutAFadeEndsTheOldSceneAtTheNextFrame) {
    Scene* first = Scene::create();
    h.run(first);
    Node* child = Node::create();
    int ticks = 0;
    first->addChild(child);
    // Interval 0 means a call in each frame. The count stays at zero because the scene is swapped
    // before the next frame updates its nodes.
    child->schedule([&](float) { ++ticks; }, 0, "tick");
    Director::getInstance()->replaceScene(Scene::create());
    h.step(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_NE(h.scene(), first);
}

TEST_F(DirectorTest, ObjectsCreatedAndDroppedEveryFrameDoNotAccumulate) {
    h.run(Scene::create());
    h.step();
    // Counted after a frame has emptied the pool of objects left from the setup, so only the loop
    // can change the number.
    long before = Ref::liveCount();
    // The loop makes 2200 nodes, so even one left behind per frame would raise the count by 200.
    for (int frame = 0; frame < 200; ++frame) {
        for (int i = 0; i < 10; ++i) {
            Node* node = Node::create();
            h.scene()->addChild(node);
            node->removeFromParent();
        }
        Node::create();  // never added: the pool frees it
        h.step();
    }
    EXPECT_EQ(Ref::liveCount(), before);
}

}  // namespace
