// Node transforms, anchors, hit tests and child management.
#include "CaseName.h"

#include "platform/app/Director.h"
#include "platform/app/Headless.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

struct WorldCase {
    const char* what;
    Vec2 parentPos;
    float parentScaleX, parentScaleY, parentRotation;
    Vec2 parentAnchor;
    Size parentSize;
    Vec2 childPos;
    Vec2 expectedWorld;
};

class WorldPosition : public testing::TestWithParam<WorldCase> {};

TEST_P(WorldPosition, ChildOriginLandsWhereTheParentTransformPutsIt) {
    const WorldCase& c = GetParam();
    Headless headless({.width = 64, .height = 64});
    Node* parent = Node::create();
    parent->setContentSize(c.parentSize);
    parent->setAnchorPoint(c.parentAnchor);
    parent->setPosition(c.parentPos);
    parent->setScale(c.parentScaleX, c.parentScaleY);
    parent->setRotation(c.parentRotation);
    Node* child = Node::create();
    child->setPosition(c.childPos);
    parent->addChild(child);
    expectNear(child->convertToWorldSpace({0, 0}), c.expectedWorld);
    // And back: the world point maps to the child's own origin.
    expectNear(child->convertToNodeSpace(c.expectedWorld), {0, 0});
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, WorldPosition,
    testing::Values(
        WorldCase{"translated", {100, 50}, 1, 1, 0, {0, 0}, {0, 0}, {10, 20}, {110, 70}},
        WorldCase{"scaled", {100, 50}, 2, 3, 0, {0, 0}, {0, 0}, {10, 20}, {120, 110}},
        // Clockwise 90 degrees: the child's +x goes down the screen, +y goes right.
        WorldCase{"rotated clockwise", {100, 50}, 1, 1, 90, {0, 0}, {0, 0}, {10, 0}, {100, 40}},
        WorldCase{"rotated and scaled", {100, 50}, 2, 2, 90, {0, 0}, {0, 0}, {10, 5}, {110, 30}},
        // The anchor is the point of the content placed at the position; children are placed
        // relative to the content's corner.
        WorldCase{"anchored in the middle", {100, 100}, 1, 1, 0, {0.5f, 0.5f}, {40, 20}, {0, 0}, {80, 90}},
        WorldCase{"anchored, scaled, rotated", {100, 100}, 2, 2, 180, {0.5f, 0.5f}, {40, 20}, {0, 0}, {140, 120}}),
    caseName<WorldCase>);

TEST(Node, BoundingBoxAndHitTestFollowScaleAndAnchor) {
    Headless headless({.width = 64, .height = 64});
    Node* n = Node::create();
    n->setContentSize({20, 10});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    n->setScale(2);
    const Rect box = n->getBoundingBox();
    EXPECT_EQ(box, Rect(80, 90, 40, 20));
    EXPECT_TRUE(n->hitTest({81, 91}));
    EXPECT_TRUE(n->hitTest({119, 109}));
    EXPECT_FALSE(n->hitTest({121, 100}));
    EXPECT_FALSE(n->hitTest({100, 89}));
    // A node scaled to nothing is hit nowhere (and the inverse transform stays finite).
    n->setScale(0);
    EXPECT_FALSE(n->hitTest({100, 100}));
}

TEST(Node, ChildrenByNameAndTagAndMovingBetweenParents) {
    Headless headless({.width = 64, .height = 64});
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child, 3, "kid");
    child->setTag(7);
    EXPECT_EQ(a->getChildByName("kid"), child);
    EXPECT_EQ(a->getChildByTag(7), child);
    EXPECT_EQ(a->getChildByName("nobody"), nullptr);
    // Adding to another parent moves the node instead of putting it in two trees.
    b->addChild(child);
    EXPECT_EQ(a->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), b);
    b->removeChildByName("kid");
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST(Node, DisplayedOpacityAndColourCascadeOnlyWhereEnabled) {
    Headless headless({.width = 64, .height = 64});
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(128);
    mid->setColor({255, 0, 0});
    leaf->setColor({0, 255, 255});
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    mid->setCascadeOpacityEnabled(true);
    mid->setCascadeColorEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);  // root does not cascade
    root->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(0, 0, 0));
}

TEST(Node, UpdateRunsOnlyWhileRunningAndNotPaused) {
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    Headless headless({.width = 64, .height = 64});
    RefPtr<Counter> counter = createNode<Counter>();
    RefPtr<Scene> scene = Scene::create();
    counter->scheduleUpdate();
    headless.step();  // not in a running scene yet
    EXPECT_EQ(counter->updates, 0);
    scene->addChild(counter.get());
    Director::instance().runWithScene(scene.get());
    headless.step();  // the scene starts at the end of this frame
    headless.step(3);
    EXPECT_EQ(counter->updates, 3);
    counter->pause();
    headless.step(2);
    EXPECT_EQ(counter->updates, 3);
    counter->resume();
    headless.step();
    EXPECT_EQ(counter->updates, 4);
    counter->unscheduleUpdate();
    headless.step();
    EXPECT_EQ(counter->updates, 4);
}

TEST(Node, TimersFireAtTheirIntervalAndScheduleOnceOnlyOnce) {
    Headless headless({.width = 64, .height = 64});
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    headless.step();
    int ticks = 0;
    int once = 0;
    scene->schedule([&](float) { ++ticks; }, "tick", 0.1f);
    scene->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    headless.stepSeconds(1.0);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(scene->isScheduled("once"));
    scene->unschedule("tick");
    headless.stepSeconds(1.0);
    EXPECT_EQ(ticks, 10);
}
