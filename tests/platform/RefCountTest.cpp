// Reference counting: the autorelease pool, ownership by parents, and no leaks after a run.
#include "TestArt.h"

#include "platform/actions/CompositeActions.h"
#include "platform/actions/InstantActions.h"
#include "platform/actions/MoveActions.h"
#include "platform/app/Director.h"
#include "platform/app/Headless.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/RefPtr.h"
#include "platform/events/EventListenerTouchOneByOne.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TransitionScene.h"

#include <gtest/gtest.h>

// Checks object lifetimes by comparing Ref::liveObjectCount() with a baseline taken before
// anything is created, so objects that already existed do not matter. The first test follows
// single references from the pool to a parent and a RefPtr. The second plays several scenes with
// actions, a listener and transitions inside one scope, then counts once that scope has torn
// everything down.
TEST(RefCount, CreatedObjectsLiveUntilThePoolDrainsUnlessRetained) {
    AutoreleasePool pool;
    const auto baseline = Ref::liveObjectCount();
    Node* loose = Node::create();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // The parent now has two references, the pool's and this one. The drain takes the first away
    // and the second keeps the parent, and through it the child, alive.
    RefPtr<Node> kept = parent;
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    EXPECT_EQ(child->getReferenceCount(), 2u);  // the pool's and the parent's
    pool.drain();
    EXPECT_EQ(Ref::liveObjectCount(), baseline + 2);  // parent (kept) and its child
    // Reading child here is valid because the parent still holds it; loose must not be touched
    // after the drain.
    EXPECT_EQ(child->getReferenceCount(), 1u);
    // Dropping the last reference to the parent destroys it, which in turn releases the child, so
    // both objects go.
    kept.reset();
    EXPECT_EQ(Ref::liveObjectCount(), baseline);
}

TEST(RefCount, AWholeRunLeavesNothingBehind) {
    // Taken before Headless exists and compared after the inner scope closes, so whatever Headless
    // and the caches create must be gone too.
    const auto baseline = Ref::liveObjectCount();
    {
        Headless headless({.width = 120, .height = 120});
        TestArt art;
        art.writeSheet("s", 32, 32, {{"a", 0, 0, 8, 8, {255, 0, 0, 255}}, {"b", 8, 0, 8, 8, {0, 255, 0, 255}}});
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("s/sheet.plist"));
        const std::string font = art.installFont("font.ttf");
        Director& director = Director::instance();
        for (int round = 0; round < 3; ++round) {
            Scene* scene = Scene::create();
            Menu* menu = Menu::create();
            scene->addChild(menu);
            menu->addChild(MenuItemSprite::create(Sprite::createWithSpriteFrameName("a"),
                                                  Sprite::createWithSpriteFrameName("b"), [](Ref*) {}));
            for (int i = 0; i < 20; ++i) {
                Sprite* s = Sprite::createWithSpriteFrameName(i % 2 ? "a" : "b");
                // RepeatForever does not finish by itself, so these actions are still running when
                // their scenes are torn down.
                s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.1f, {1, 0}), DelayTime::create(0.1f))));
                scene->addChild(s);
            }
            if (!font.empty()) {
                scene->addChild(Label::createWithTTF("hello", font, 12));
            }
            auto* listener = EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [](Touch*, Event*) { return true; };
            director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
            if (round == 0) {
                director.runWithScene(scene);
            } else {
                director.pushScene(TransitionSlideInR::create(0.25f, scene));
            }
            // Half a second outlasts the 0.25 second slide, so the next round does not start in
            // the middle of a transition.
            headless.stepSeconds(0.5);
            headless.tap({60, 60});
        }
        // Three scenes are stacked by now; this pops one and leaves two for the teardown to
        // release.
        director.popSceneWithTransition<TransitionSlideInL>(0.25f);
        headless.stepSeconds(0.5);
    }
    EXPECT_EQ(Ref::liveObjectCount(), baseline);
}
