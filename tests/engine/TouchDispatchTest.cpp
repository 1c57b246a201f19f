/*
 * Sends touches and key releases through the harness and checks which listeners hear them, in
 * which order and for how long. Listeners belong to nodes, and the order follows the scene graph
 * from the node drawn last to the one drawn first. What onTouchBegan returns decides whether a
 * listener hears the rest of the touch, and swallowing decides whether nodes below hear it at all.
 * The handlers write to one shared log, so a test compares the complete sequence of steps and not
 * just counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "tests/harness/Harness.h"

using namespace engine;

namespace {

/// Registers a listener on a new node and writes every step it hears as
/// "<name>:<step>" into a shared log.
class TouchDispatchTest : public ::testing::Test {
protected:
    void SetUp() override { h.run(Scene::create()); }

    // Attaches a logging listener to the node. `claims` is what onTouchBegan answers, and a
    // listener that answers false gets no later step of that touch. The handlers take `name` by
    // value because they run after this call has returned.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims,
                                       bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + ":began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, node);
        return listener;
    }
    Node* addNode(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }
    // One whole touch of three steps, so a claiming listener logs three entries and a non-claiming
    // one at most its "began".
    void drag() {
        h.touchDown({10, 10});
        h.touchMove({20, 10});
        h.touchUp({20, 10});
    }

    harness::Harness h;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(TouchDispatchTest, TopDrawnNodeHearsFirst) {
    Node* below = addNode(h.scene(), 0);
    Node* above = addNode(h.scene(), 5);
    Node* aboveChild = addNode(above, -1);  // drawn before its parent
    // Nobody claims in this test, so the touch travels all the way down and the log shows the full
    // order.
    listen(below, "below", false, false);
    listen(aboveChild, "aboveChild", false, false);
    listen(above, "above", false, false);
    h.touchDown({1, 1});
    EXPECT_EQ(log, (Log{"above:began", "aboveChild:began", "below:began"}));
}

TEST_F(TouchDispatchTest, LaterSiblingOfEqualZOrderIsOnTop) {
    Node* first = addNode(h.scene());
    Node* second = addNode(h.scene());
    listen(first, "first", false, false);
    listen(second, "second", false, false);
    h.touchDown({1, 1});
    EXPECT_EQ(log, (Log{"second:began", "first:began"}));
}

TEST_F(TouchDispatchTest, OrderFollowsTheTreeAsItChangesBetweenTouches) {
    // Three listening nodes under two layers; each case changes the tree after a first
    // touch has settled the order, and the next touch must follow the new tree.
    struct Nodes {
        Node* lower;  // a layer at z 0 holding a
        Node* upper;  // a layer at z 1 holding b, then c
        Node* b;
    };
    // Moves a node without ending its listeners. The retain is needed because the old parent may
    // hold the last reference, and cleanup is off because it would take the listeners away. The
    // node comes back as the newest child, above siblings of equal z.
    auto putBack = [](Node* node, Node* parent) {
        node->retain();
        node->removeFromParentAndCleanup(false);
        parent->addChild(node);
        node->release();
    };
    struct Case {
        const char* name;
        std::function<void(Nodes&)> change;
        // Names from the top down, as they must be heard after the change.
        Log order;
    };
    const Case cases[] = {
        {"unchanged", [](Nodes&) {}, {"c", "b", "a"}},
        {"a node without listeners comes and goes",
         [this](Nodes& n) {
             // This node stays, on top of everything, while the next one is removed at once.
             // Neither has a listener, so the order must not move.
             addNode(n.upper, 9);
             addNode(n.lower)->removeFromParent();
         },
         {"c", "b", "a"}},
        {"a new node on top",
         [this](Nodes& n) { listen(addNode(n.upper, 5), "new", false, false); },
         {"new", "c", "b", "a"}},
        {"a new node under everything",
         [this](Nodes& n) { listen(addNode(n.lower, -1), "new", false, false); },
         {"c", "b", "a", "new"}},
        {"the lower layer raised", [](Nodes& n) { n.lower->setLocalZOrder(2); }, {"a", "c", "b"}},
        {"b raised above its sibling", [](Nodes& n) { n.b->setLocalZOrder(1); }, {"b", "c", "a"}},
        {"b put back into its layer, after c",
         [&](Nodes& n) { putBack(n.b, n.upper); },
         {"b", "c", "a"}},
        {"b moved into the lower layer", [&](Nodes& n) { putBack(n.b, n.lower); }, {"c", "b", "a"}},
    };
    for (const Case& c : cases) {
        // A fresh subtree for each case; removing it at the end keeps its listeners out of the
        // next case's log.
        Node* root = addNode(h.scene());
        Nodes n{addNode(root, 0), addNode(root, 1), nullptr};
        listen(addNode(n.lower), "a", false, false);
        n.b = addNode(n.upper);
        listen(n.b, "b", false, false);
        // Added after b at the same z, so c starts out above b.
        listen(addNode(n.upper), "c", false, false);
        h.tap({1, 1});
        c.change(n);
        // Forgets the first tap, whose only task was to settle the order before the change.
        log.clear();
        h.tap({1, 1});
        Log heard;
        for (const std::string& entry : log) {
            // Cuts "new:began" down to "new". As no listener here claims, each one logs a single
            // entry per tap and appears once in the result.
            heard.push_back(entry.substr(0, entry.find(':')));
        }
        EXPECT_EQ(heard, c.order) << c.name;
        root->removeFromParent();
    }
}

TEST_F(TouchDispatchTest, ClaimingSwallowingListenerHidesTheTouchFromAllBelow) {
    Node* below = addNode(h.scene(), 0);
    Node* above = addNode(h.scene(), 1);
    // This one would claim too, so its silence is due to the swallowing above it.
    listen(below, "below", true, false);
    listen(above, "above", true, true);
    drag();
    EXPECT_EQ(log, (Log{"above:began", "above:moved", "above:ended"}));
}

TEST_F(TouchDispatchTest, ClaimingNonSwallowingListenerPassesItOnAndBothHearEveryStep) {
    Node* below = addNode(h.scene(), 0);
    Node* above = addNode(h.scene(), 1);
    // It swallows as well, but that hides nothing here, since no listener lies beneath it.
    listen(below, "below", true, true);
    listen(above, "above", true, false);
    drag();
    EXPECT_EQ(log, (Log{"above:began", "below:began", "above:moved", "below:moved", "above:ended",
                        "below:ended"}));
}

TEST_F(TouchDispatchTest, UnclaimedListenerHearsNoMoveOrEnd) {
    listen(addNode(h.scene()), "shy", false, false);
    drag();
    EXPECT_EQ(log, (Log{"shy:began"}));
}

// Covers three ways of being outside the running scene: taken out of it, never put in, and part of
// a scene that is not running. All three would claim, so one stray delivery would show in the log.
TEST_F(TouchDispatchTest, ListenersOfRemovedOrOutsideNodesNeverFire) {
    Node* removed = addNode(h.scene());
    listen(removed, "removed", true, false);
    removed->removeFromParent();
    Node* detached = Node::create();
    // No parent holds this node, so the test does until the final release. Its silence then comes
    // from being outside the scene and not from having been freed.
    detached->retain();
    listen(detached, "detached", true, false);
    Scene* other = Scene::create();
    listen(addNode(other), "otherScene", true, false);
    drag();
    EXPECT_TRUE(log.empty());
    detached->release();
}

TEST_F(TouchDispatchTest, NodeFreedWithoutCleanupTakesItsListenersAlong) {
    Node* node = addNode(h.scene());
    listen(node, "freed", true, false);
    // With cleanup off the listener is not ended by the removal itself, so it has to go when the
    // node is freed in the step below.
    node->removeFromParentAndCleanup(false);
    h.step();  // the frame's pool lets go of the last reference
    EXPECT_EQ(Director::getInstance()->getEventDispatcher()->getListenerCount(), 0u);
    drag();
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchDispatchTest, NodeRemovedMidTouchHearsNothingMore) {
    Node* node = addNode(h.scene());
    listen(node, "node", true, false);
    h.touchDown({1, 1});
    // The touch was claimed, so a move and an end would follow; taking the node out in between
    // must stop both.
    node->removeFromParent();
    h.touchMove({2, 2});
    h.touchUp({2, 2});
    EXPECT_EQ(log, (Log{"node:began"}));
}

TEST_F(TouchDispatchTest, ClonedListenerHearsOnItsOwnNode) {
    Node* a = addNode(h.scene());
    Node* b = addNode(h.scene());
    auto* original = listen(a, "shared", true, false);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        original->clone(), b);
    // Must come after the clone is made. The original is now unable to log, so the single entry
    // can only be the clone's.
    original->onTouchBegan = nullptr;  // the clone keeps its own copy of the handlers
    h.touchDown({1, 1});
    EXPECT_EQ(log, (Log{"shared:began"}));
}

TEST_F(TouchDispatchTest, NoTouchReachesAnyListenerDuringAFade) {
    Scene* next = Scene::create();
    listen(addNode(h.scene()), "old", true, false);
    listen(addNode(next), "new", true, false);
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
    // Taps after each of the 60 frames that make up the 1 s fade, so both the outgoing and the
    // incoming scene are tried at every stage.
    for (int frame = 0; frame < 60; ++frame) {
        h.step();
        h.tap({5, 5});
    }
    EXPECT_TRUE(log.empty());
    // Two more frames carry the run past the end of the fade. The new scene then hears the tap as
    // a start and an end with no move between.
    h.step(2);
    h.tap({5, 5});
    EXPECT_EQ(log, (Log{"new:began", "new:ended"}));
}

TEST_F(TouchDispatchTest, KeyboardListenerHearsTheBackKeyRelease) {
    auto* listener = EventListenerKeyboard::create();
    std::vector<KeyCode> released;
    listener->onKeyReleased = [&](KeyCode key, Event*) { released.push_back(key); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, h.scene());
    h.releaseKey(KeyCode::BACK);
    ASSERT_EQ(released.size(), 1u);
    // Pins the number behind KeyCode::BACK as well as the delivery, so a reordered enumeration is
    // noticed here.
    EXPECT_EQ(static_cast<int>(released[0]), 6);
}

}  // namespace
