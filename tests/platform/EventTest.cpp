// Listener order (fixed and scene-graph priorities, z order across the tree), claiming and
// swallowing, keys and the mouse.
#include "platform/app/Director.h"
#include "platform/app/Headless.h"
#include "platform/events/EventListenerKeyboard.h"
#include "platform/events/EventListenerMouse.h"
#include "platform/events/EventListenerTouchOneByOne.h"
#include "platform/events/Touch.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test hangs listeners on nodes of a running scene and compares `m_heard`, the names in the
// order in which the touch reached them.
class EventFixture : public testing::Test {
protected:
    void SetUp() override {
        m_scene = Scene::create();
        Director::instance().runWithScene(m_scene);
        m_headless.step();
    }

    // A listener that notes its name when it hears a touch begin, claiming it if asked.
    EventListenerTouchOneByOne* listener(const std::string& name, bool claim, bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Name and claim are captured by value because the handler outlives this call. The
        // returned flag is the claim, and it decides whether the listener hears the rest of the
        // touch.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            m_heard.push_back(name);
            return claim;
        };
        l->onTouchEnded = [this, name](Touch*, Event*) { m_heard.push_back(name + " ended"); };
        return l;
    }
    void onNode(const std::string& name, Node* node, bool claim = false, bool swallow = false) {
        dispatcher().addEventListenerWithSceneGraphPriority(listener(name, claim, swallow), node);
    }
    EventDispatcher& dispatcher() { return Director::instance().getEventDispatcher(); }
    Node* child(Node* parent, int localZ, float globalZ = 0) {
        Node* n = Node::create();
        // Set before the node joins the tree, so it never stands there with the default global
        // order.
        n->setGlobalZOrder(globalZ);
        parent->addChild(n, localZ);
        return n;
    }

    Headless m_headless{Headless::Options{.width = 100, .height = 100}};
    Scene* m_scene = nullptr;
    std::vector<std::string> m_heard;
};

}  // namespace

// Hearing order is drawing order reversed. The global z of 10 puts `lifted` first even though its
// parent is the rearmost node; the child with local z -1 comes after its parent but still before
// `back`, as it belongs to the front branch. No listener claims the touch, so all five get to hear
// it.
TEST_F(EventFixture, FrontMostNodeHearsFirstAcrossTheTree) {
    Node* back = child(m_scene, 0);
    Node* front = child(m_scene, 5);
    Node* frontChild = child(front, 0);
    Node* behindParent = child(front, -1);  // drawn before `front` itself
    Node* lifted = child(back, 0, 10);      // global z lifts it over everything
    onNode("back", back);
    onNode("front", front);
    onNode("frontChild", frontChild);
    onNode("behindParent", behindParent);
    onNode("lifted", lifted);
    m_headless.touchBegan({1, 1});
    EXPECT_EQ(m_heard, (std::vector<std::string>{"lifted", "frontChild", "front", "behindParent", "back"}));
}

// Negative priorities come before the scene graph and positive ones after it, in ascending order.
// They are registered out of order, so the result cannot come from the order of adding.
TEST_F(EventFixture, FixedPrioritiesGoAroundTheSceneGraph) {
    onNode("graph", child(m_scene, 0));
    dispatcher().addEventListenerWithFixedPriority(listener("fixed 1", false), 1);
    dispatcher().addEventListenerWithFixedPriority(listener("fixed -2", false), -2);
    dispatcher().addEventListenerWithFixedPriority(listener("fixed -1", false), -1);
    m_headless.touchBegan({1, 1});
    EXPECT_EQ(m_heard, (std::vector<std::string>{"fixed -2", "fixed -1", "graph", "fixed 1"}));
}

// A claim without swallowing lets the touch through, so `back` hears it behind `front`. `mid`
// declined and therefore gets no end.
TEST_F(EventFixture, SwallowingClaimHidesTheTouchFromLaterListenersAndOnlyClaimersHearTheEnd) {
    onNode("back", child(m_scene, 0), true);
    Node* mid = child(m_scene, 1);
    onNode("mid", mid, false);
    onNode("front", child(m_scene, 2), true);
    m_headless.touchBegan({1, 1});
    m_headless.touchEnded({1, 1});
    EXPECT_EQ(m_heard, (std::vector<std::string>{"front", "mid", "back", "front ended", "back ended"}));
    // The first touch has ended, so the next one starts afresh and the list shows just who hears
    // that one.
    m_heard.clear();
    onNode("swallower", child(m_scene, 3), true, true);
    m_headless.touchBegan({1, 1});
    EXPECT_EQ(m_heard, (std::vector<std::string>{"swallower"}));
}

// The listener would claim the touch, so an end would be noted too if the pause did not hold back
// the whole touch.
TEST_F(EventFixture, ListenersOfCoveredOrPausedNodesAreSilent) {
    Node* n = child(m_scene, 0);
    onNode("n", n, true);
    n->pause();
    m_headless.touchBegan({1, 1});
    m_headless.touchEnded({1, 1});
    EXPECT_TRUE(m_heard.empty());
    // Resumed first, so that in the second half only the covering scene can be what silences the
    // node.
    n->resume();
    Director::instance().pushScene(Scene::create());
    // The pushed scene takes over in this step, before the touch is sent.
    m_headless.step();
    m_headless.touchBegan({1, 1});
    EXPECT_TRUE(m_heard.empty());
}

// A listener tied to a node is unregistered when the node leaves the tree, without a call to the
// dispatcher. The count of 1 beforehand also shows that the fixture registers none of its own.
TEST_F(EventFixture, ListenerGoesWithItsNode) {
    Node* n = child(m_scene, 0);
    onNode("n", n, true);
    EXPECT_EQ(dispatcher().listenerCount(), 1u);
    n->removeFromParent();
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
    m_headless.touchBegan({1, 1});
    EXPECT_TRUE(m_heard.empty());
}

// The node stands in front, so its handler runs first and takes away its own listener while the
// dispatcher is still going through the list. Having declined the touch, it must not keep `other`
// from hearing it.
TEST_F(EventFixture, HandlerMayRemoveItsOwnNodeMidDispatch) {
    Node* n = child(m_scene, 1);
    onNode("other", child(m_scene, 0));
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [n](Touch*, Event*) {
        n->removeFromParent();
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, n);
    m_headless.touchBegan({1, 1});
    EXPECT_EQ(m_heard, (std::vector<std::string>{"other"}));
}

// Each delta is measured from the previous location, not from the start: the second move is (0,
// -6), where the distance from the start would be (5, -6). The start location must still be (10,
// 10) when the cancel arrives.
TEST_F(EventFixture, TouchesTrackLocationsAndBackgroundCancelsThem) {
    auto* l = EventListenerTouchOneByOne::create();
    std::vector<Vec2> moves;
    bool cancelled = false;
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) { moves.push_back(t->getDelta()); };
    l->onTouchCancelled = [&](Touch* t, Event*) { cancelled = t->getStartLocation() == Vec2(10, 10); };
    dispatcher().addEventListenerWithSceneGraphPriority(l, m_scene);
    m_headless.touchBegan({10, 10});
    m_headless.touchMoved({15, 10});
    m_headless.touchMoved({15, 4});
    // A touch cannot be expected to end normally once the application is away, so it is cancelled
    // and its slot freed.
    m_headless.enterBackground();
    EXPECT_EQ(moves, (std::vector<Vec2>{{5, 0}, {0, -6}}));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(dispatcher().isTouchActive(0));
}

// A pressed key also comes up again, and the layer notes the release. The plain numbers pin the
// values of the two key codes, so renumbering the enum fails here.
TEST_F(EventFixture, KeysReachLayerHandlersWithTheirCodes) {
    struct KeyLayer : Layer {
        std::vector<int> released;
        void onKeyReleased(KeyCode key, Event*) override { released.push_back(static_cast<int>(key)); }
    };
    auto* layer = createNode<KeyLayer>();
    m_scene->addChild(layer);
    dispatcher().addEventListenerWithSceneGraphPriority(layer->makeKeyboardListener(), layer);
    m_headless.pressKey(KeyCode::KEY_BACK);
    m_headless.pressKey(KeyCode::KEY_M);
    EXPECT_EQ(layer->released, (std::vector<int>{6, 136}));
}

// Both presses go to a listener with a fixed priority, and the pairs show that the button number
// and the position arrive together and in order.
TEST_F(EventFixture, MouseEventsCarryButtonAndPosition) {
    auto* l = EventListenerMouse::create();
    std::vector<std::pair<int, Vec2>> downs;
    l->onMouseDown = [&](EventMouse* e) { downs.emplace_back(e->getMouseButton(), e->getLocation()); };
    dispatcher().addEventListenerWithFixedPriority(l, 1);
    m_headless.mouseDown({3, 4}, 0);
    m_headless.mouseDown({5, 6}, 1);
    EXPECT_EQ(downs, (std::vector<std::pair<int, Vec2>>{{0, {3, 4}}, {1, {5, 6}}}));
    // No node takes this listener along when it goes, and its handler refers to the local `downs`,
    // so it is removed by hand before the test returns.
    dispatcher().removeEventListener(l);
}
