/*
 * Checks actions by running them on a node in a live scene and reading the node's state after
 * chosen amounts of time. The director passes time to running actions, either in exact frames
 * through `stepFrames` or through the harness's `advance`. Expectations cover the end value, the
 * handing of time from one part of a sequence to the next, the bounce curve, and when actions stop
 * or wait.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBounceOut.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "tests/harness/Harness.h"

using namespace engine;

namespace {

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A scene has to be running before the node joins it, because actions outside the running
        // scene do not advance.
        h.run(Scene::create());
        node = Node::create();
        h.scene()->addChild(node);
    }
    /// Steps the director with the given frame times.
    void stepFrames(const std::vector<float>& frameTimes) {
        for (float dt : frameTimes) {
            Director::getInstance()->stepFrame(dt);
        }
    }

    harness::Harness h;
    // Not owned here: the scene keeps the node alive once it is added.
    Node* node = nullptr;
};

TEST_F(ActionTest, EachActionEndsExactlyAtItsDurationWhateverTheFrameTimes) {
    const std::vector<std::vector<float>> schedules = {
        std::vector<float>(30, 1.0f / 60),  // 30 frames of 1/60 s make exactly 0.5 s
        {0.1f, 0.37f, 0.03f},               // uneven frames
        {2.0f},                             // one long frame
    };
    // One node serves the three schedules, so its state is set back before each.
    for (size_t row = 0; row < schedules.size(); ++row) {
        node->setPosition(0, 0);
        node->setScale(1);
        node->setOpacity(255);
        node->runAction(MoveTo::create(0.5f, Vec2(100, 50)));
        node->runAction(ScaleTo::create(0.5f, 0.3f));
        node->runAction(FadeOut::create(0.5f));
        stepFrames(schedules[row]);
        // The comparisons are exact, so the last step has to land on the target itself and not on
        // a sum of rounded steps. The 2 s frame also checks that time beyond the duration does not
        // overshoot.
        EXPECT_EQ(node->getPosition(), Vec2(100, 50)) << "schedule " << row;
        EXPECT_EQ(node->getScale(), 0.3f) << "schedule " << row;
        EXPECT_EQ(node->getOpacity(), 0) << "schedule " << row;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "schedule " << row;
    }
}

TEST_F(ActionTest, MoveByAndFadeInStartFromWhereTheNodeIs) {
    node->setPosition(10, 10);
    node->setOpacity(0);
    node->runAction(MoveBy::create(0.2f, Vec2(-10, 30)));
    node->runAction(FadeIn::create(0.2f));
    h.advance(0.1f);
    // Halfway through 0.2 s, y is 10 + 30/2 = 25 and the opacity is about 255/2 = 127.5.
    EXPECT_NEAR(node->getPositionY(), 25, 0.01);
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    // This runs 0.1 s past the end, where the values must stop at their targets.
    h.advance(0.2f);
    EXPECT_EQ(node->getPosition(), Vec2(0, 40));
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionTest, SequenceRunsItsPartsInOrderAndItsCallbackOnce) {
    int calls = 0;
    Node* calledWith = nullptr;
    // The move ends at 0.3 s, the delay at 0.5 s, where the callback runs, and the second move at
    // 0.6 s.
    node->runAction(Sequence::create({MoveTo::create(0.3f, Vec2(30, 0)), DelayTime::create(0.2f),
                                      CallFunc::create([&](Node* n) {
                                          ++calls;
                                          calledWith = n;
                                      }),
                                      MoveTo::create(0.1f, Vec2(30, 60))}));
    h.advance(0.3f);
    EXPECT_EQ(node->getPosition(), Vec2(30, 0));
    EXPECT_EQ(calls, 0);
    h.advance(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledWith, node);
    h.advance(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(30, 60));
}

TEST_F(ActionTest, SequenceFinishesEveryPartInOneLongFrame) {
    int calls = 0;
    node->runAction(
        Sequence::create({MoveTo::create(0.3f, Vec2(30, 0)), CallFunc::create([&] { ++calls; }),
                          MoveTo::create(0.3f, Vec2(30, 30))}));
    // The parts need 0.6 s in total. Each has to pass its unused time on, or the callback and the
    // second move would wait for later frames that do not come.
    stepFrames({5.0f});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(30, 30));
}

TEST_F(ActionTest, SpawnRunsItsPartsTogether) {
    node->runAction(Spawn::create({MoveTo::create(0.4f, Vec2(40, 0)), ScaleTo::create(0.2f, 2)}));
    h.advance(0.2f);
    EXPECT_NEAR(node->getPositionX(), 20, 0.5);
    // The shorter part has finished at 0.2 s and keeps its end value while the move goes on to 0.4
    // s.
    EXPECT_EQ(node->getScale(), 2);
    h.advance(0.2f);
    EXPECT_EQ(node->getPositionX(), 40);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(EaseBounceOutCurve, FollowsTheStandardCurve) {
    EXPECT_EQ(EaseBounceOut::bounceTime(0), 0);
    EXPECT_EQ(EaseBounceOut::bounceTime(1), 1);
    // Known points of the curve: the first landing, and the tops of the bounces.
    EXPECT_NEAR(EaseBounceOut::bounceTime(1 / 2.75f), 1, 1e-5);
    // Each bounce dips a quarter as deep as the one before: 1/4, 1/16 and 1/64 below the end
    // value.
    EXPECT_NEAR(EaseBounceOut::bounceTime(1.5f / 2.75f), 0.75, 1e-5);
    EXPECT_NEAR(EaseBounceOut::bounceTime(2.25f / 2.75f), 0.9375, 1e-5);
    EXPECT_NEAR(EaseBounceOut::bounceTime(2.625f / 2.75f), 0.984375, 1e-5);
    int landings = 0;
    float previous = 0;
    bool rising = true;
    for (int i = 1; i <= 10000; ++i) {
        float value = EaseBounceOut::bounceTime(i / 10000.0f);
        EXPECT_LE(value, 1.0f + 1e-6f) << "overshoot at " << i;
        // A landing shows as the first fall after a rise. The curve turns at 1/2.75, 2/2.75 and
        // 2.5/2.75, which makes three; the arrival at 1 is not counted, as nothing falls after it.
        if (rising && value < previous) {
            ++landings;  // reached the end value and bounced back
        }
        // Set after the test above, which needs the direction of the previous step.
        rising = value >= previous;
        previous = value;
    }
    EXPECT_EQ(landings, 3);
}

TEST_F(ActionTest, BounceOutMoveEndsAtItsTarget) {
    node->runAction(EaseBounceOut::create(MoveTo::create(0.4f, Vec2(0, -68))));
    h.advance(0.4f);
    EXPECT_EQ(node->getPosition(), Vec2(0, -68));
}

TEST_F(ActionTest, RepeatForeverRunsUntilTheNodeIsCleanedUp) {
    int rounds = 0;
    // A round lasts 0.25 s, so one second holds four. A round that started late by the leftover of
    // a frame would drift and lose some.
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++rounds; })})));
    h.advance(1.0f);
    EXPECT_EQ(rounds, 4);
    h.advance(1.0f);
    EXPECT_EQ(rounds, 8);
    // Leaving the parent has to end the action too; otherwise the callback would go on counting.
    node->removeFromParent();
    h.advance(1.0f);
    EXPECT_EQ(rounds, 8);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheRunningSceneWaitUntilItJoins) {
    Node* loose = Node::create();
    // The node has no parent yet, so this reference keeps it alive through the frames below. It is
    // given back once the scene holds the node.
    loose->retain();
    loose->runAction(MoveTo::create(0.1f, Vec2(5, 5)));
    // Five times the action's length passes without effect, and the move still takes its full 0.1
    // s after joining.
    h.advance(0.5f);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    h.scene()->addChild(loose);
    loose->release();
    h.advance(0.1f);
    EXPECT_EQ(loose->getPosition(), Vec2(5, 5));
}

}  // namespace
