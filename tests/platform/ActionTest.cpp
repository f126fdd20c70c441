// Action timing, easing shapes, sequences with delays and calls, and stopping.
#include "platform/actions/ColorActions.h"
#include "platform/actions/CompositeActions.h"
#include "platform/actions/EaseActions.h"
#include "platform/actions/InstantActions.h"
#include "platform/actions/MoveActions.h"
#include "platform/actions/TransformActions.h"
#include "platform/app/Director.h"
#include "platform/app/Headless.h"
#include "platform/base/Ref.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A running scene with one node to act on.
class ActionFixture : public testing::Test {
protected:
    // The scene is made the running one and stepped once before a test starts its actions, so the
    // frame counts in the tests begin from a scene that is already up.
    void SetUp() override {
        Scene* scene = Scene::create();
        m_node = Node::create();
        scene->addChild(m_node);
        Director::instance().runWithScene(scene);
        m_headless.step();
    }

    // As a member this is constructed before SetUp runs, so the director is already set up when
    // the scene is handed to it.
    Headless m_headless{Headless::Options{.width = 64, .height = 64}};
    // Not an owning pointer: the node is kept alive by the scene it was added to.
    Node* m_node = nullptr;
};

}  // namespace

// At 60 frames a second 0.25 s is 15 frames. After 14 of them x is about 28, and the fifteenth
// must land on the target itself, hence the exact comparison, and drop the action in that same
// frame.
TEST_F(ActionFixture, QuarterSecondMoveEndsExactlyOnTheFifteenthFrame) {
    m_node->setPosition(0, 0);
    m_node->runAction(MoveTo::create(0.25f, {30, 60}));
    m_headless.step(14);
    EXPECT_LT(m_node->getPositionX(), 30.0f);
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 1u);
    m_headless.step();
    EXPECT_EQ(m_node->getPosition(), Vec2(30, 60));
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 0u);
}

// 30 of 60 frames is half of the second, so the opacity is half of 240. The start value is set
// explicitly because the fade runs from whatever the node has.
TEST_F(ActionFixture, LinearProgressIsProportionalToElapsedFrames) {
    m_node->setOpacity(0);
    m_node->runAction(FadeTo::create(1.0f, 240));
    m_headless.step(30);
    EXPECT_EQ(m_node->getOpacity(), 120);
    m_headless.step(30);
    EXPECT_EQ(m_node->getOpacity(), 240);
}

// 0.6 s is 36 frames, so the loop covers the whole move and samples x after each one. The extra
// ten frames show that nothing moves the node once the action is over.
TEST_F(ActionFixture, BackOutOvershootsThenSettlesExactlyOnTheTarget) {
    m_node->setPosition(0, 0);
    m_node->runAction(EaseBackOut::create(MoveTo::create(0.6f, {100, 0})));
    float peak = 0.0f;
    for (int frame = 0; frame < 36; ++frame) {
        m_headless.step();
        peak = std::max(peak, m_node->getPositionX());
    }
    EXPECT_GT(peak, 105.0f);  // about 10 % past the end
    EXPECT_EQ(m_node->getPositionX(), 100.0f);
    m_headless.step(10);
    EXPECT_EQ(m_node->getPositionX(), 100.0f);
}

// The counterpart of the overshoot: the node first goes left of its start by more than 5, yet
// still ends exactly on 100 at frame 36.
TEST_F(ActionFixture, BackInPullsBackBeforeGoing) {
    m_node->setPosition(0, 0);
    m_node->runAction(EaseBackIn::create(MoveTo::create(0.6f, {100, 0})));
    float lowest = 0.0f;
    for (int frame = 0; frame < 36; ++frame) {
        m_headless.step();
        lowest = std::min(lowest, m_node->getPositionX());
    }
    EXPECT_LT(lowest, -5.0f);
    EXPECT_EQ(m_node->getPositionX(), 100.0f);
}

// Calls the curves directly, without running an action, so the wrapped delays serve only as
// something to ease. The back curves leave the range 0 to 1 in between, but both ends must stay
// fixed or an eased move would start or stop in the wrong place.
TEST(Easing, CurvesHaveTheirShapesAndFixedEnds) {
    Headless headless({.width = 16, .height = 16});
    auto* backOut = EaseBackOut::create(DelayTime::create(1));
    auto* backIn = EaseBackIn::create(DelayTime::create(1));
    auto* slowStart = EaseIn::create(DelayTime::create(1), 2.0f);
    auto* fastStart = EaseIn::create(DelayTime::create(1), 0.1f);
    for (ActionEase* e : std::vector<ActionEase*>{backOut, backIn, slowStart, fastStart}) {
        EXPECT_FLOAT_EQ(e->ease(0.0f), 0.0f);
        EXPECT_FLOAT_EQ(e->ease(1.0f), 1.0f);
    }
    EXPECT_GT(backOut->ease(0.7f), 1.0f);
    EXPECT_LT(backIn->ease(0.3f), 0.0f);
    // The curve is time raised to the rate: 0.5 squared is 0.25, while 0.1 to the power 0.1 is
    // about 0.79.
    EXPECT_FLOAT_EQ(slowStart->ease(0.5f), 0.25f);
    EXPECT_GT(fastStart->ease(0.1f), 0.75f);  // rate 0.1 rushes out and creeps in
}

// `frame` is captured by reference and set before each step, so the call records the number of the
// frame it runs in. Half a second is 30 frames, and -1 would mean that it never ran.
TEST_F(ActionFixture, SequenceCallsItsFunctionAfterExactlyTheDelay) {
    int calledAtFrame = -1;
    int frame = 0;
    m_node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { calledAtFrame = frame; })));
    for (frame = 1; frame <= 40; ++frame) {
        m_headless.step();
    }
    EXPECT_EQ(calledAtFrame, 30);
}

// The relative move must take its start when its turn comes. Had it been fixed when the sequence
// was made, at (0, 0), the second position would be (0, 20) instead of (10, 20). The parts last
// 0.6 s together, so one second is enough for all of them.
TEST_F(ActionFixture, SequenceRunsPartsInOrderAndEachStartsFromWhereTheLastEnded) {
    m_node->setPosition(0, 0);
    std::vector<Vec2> atCalls;
    m_node->runAction(Sequence::create(MoveTo::create(0.25f, {10, 0}),
                                       CallFunc::create([&] { atCalls.push_back(m_node->getPosition()); }),
                                       MoveBy::create(0.25f, {0, 20}), DelayTime::create(0.1f),
                                       CallFunc::create([&] { atCalls.push_back(m_node->getPosition()); })));
    m_headless.stepSeconds(1.0);
    ASSERT_EQ(atCalls.size(), 2u);
    EXPECT_EQ(atCalls[0], Vec2(10, 0));
    EXPECT_EQ(atCalls[1], Vec2(10, 20));
}

// Two moves on the same node at once must each add their own share; if either wrote an absolute
// position, the other axis would be lost. The sums build up over 30 frames, so a small rounding
// error is allowed.
TEST_F(ActionFixture, MoveByOffsetsAddUp) {
    m_node->setPosition(0, 0);
    m_node->runAction(MoveBy::create(0.5f, {10, 0}));
    m_node->runAction(MoveBy::create(0.5f, {0, 10}));
    m_headless.stepSeconds(0.5);
    EXPECT_NEAR(m_node->getPositionX(), 10.0f, 1e-4f);
    EXPECT_NEAR(m_node->getPositionY(), 10.0f, 1e-4f);
}

// The parts end at 6, 12 and 18 frames. The spawn lasts as long as its longest part, and the
// shorter ones must hold their end values until then.
TEST_F(ActionFixture, TintScaleAndFadeReachTheirTargets) {
    m_node->setOpacity(255);
    m_node->runAction(Spawn::create(TintTo::create(0.2f, 10, 20, 30), ScaleTo::create(0.3f, 2.0f, 0.5f),
                                    FadeOut::create(0.1f)));
    m_headless.stepSeconds(0.3);
    EXPECT_EQ(m_node->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(m_node->getScaleX(), 2.0f);
    EXPECT_EQ(m_node->getScaleY(), 0.5f);
    EXPECT_EQ(m_node->getOpacity(), 0);
}

// At frame 15 the call is still 15 frames away, so running on for a whole second would trigger it
// if stopping had left the sequence alive.
TEST_F(ActionFixture, StopAllActionsFreezesTheNodeWhereItIs) {
    m_node->setPosition(0, 0);
    m_node->runAction(MoveTo::create(1.0f, {60, 0}));
    m_node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] { FAIL() << "stopped call ran"; })));
    m_headless.step(15);
    m_node->stopAllActions();
    const Vec2 at = m_node->getPosition();
    m_headless.stepSeconds(1.0);
    EXPECT_EQ(m_node->getPosition(), at);
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 0u);
}

// Half of the move is done at the pause. The 30 paused frames would be more than enough to finish
// it, so staying at 15 shows that the action's time stands still and does not catch up later.
TEST_F(ActionFixture, PausedNodeKeepsItsActionsUntilResumed) {
    m_node->setPosition(0, 0);
    m_node->runAction(MoveTo::create(0.5f, {30, 0}));
    m_headless.step(15);
    m_node->pause();
    m_headless.step(30);
    EXPECT_NEAR(m_node->getPositionX(), 15.0f, 1e-3f);
    m_node->resume();
    m_headless.step(15);
    EXPECT_EQ(m_node->getPositionX(), 30.0f);
}

TEST_F(ActionFixture, CallThatRemovesItsOwnNodeIsSafe) {
    // The node's only owner is its parent; the call removes it mid-sequence. Under the
    // address sanitizer any use after free here fails the test.
    Node* doomed = Node::create();
    m_node->addChild(doomed);
    doomed->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                       CallFunc::create([] { FAIL() << "ran after its node was removed"; })));
    // Counted while the doomed node and its actions still exist, so a lower count afterwards
    // proves that they were released and not merely detached.
    const auto before = Ref::liveObjectCount();
    m_headless.stepSeconds(0.5);
    EXPECT_EQ(m_node->getChildrenCount(), 0u);
    EXPECT_LT(Ref::liveObjectCount(), before);
}

// Both calls are instant and could run in one frame. Stopping from inside the first must therefore
// take effect before the sequence moves on to its second part.
TEST_F(ActionFixture, CallMayStopAllActionsOfItsNode) {
    int calls = 0;
    m_node->runAction(Sequence::create(CallFunc::create([&] {
                                           ++calls;
                                           m_node->stopAllActions();
                                       }),
                                       CallFunc::create([&] { ++calls; })));
    m_headless.step(3);
    EXPECT_EQ(calls, 1);
}

// Three rounds of 0.1 s are over after 0.3 s and must not go on in the remaining time. The endless
// one fires at frames 15, 30, 45 and 60; losing a single frame between rounds would put the fourth
// call at 64 and leave the count at 3.
TEST_F(ActionFixture, RepeatAndRepeatForeverRunTheirCounts) {
    int repeats = 0;
    int forever = 0;
    m_node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++repeats; })), 3));
    m_node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++forever; }))));
    m_headless.stepSeconds(1.0);
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(forever, 4);
    // The endless action holds a reference to the local counter, so it is ended before that
    // counter goes out of scope.
    m_node->stopAllActions();
}
