// A first end-to-end check: a sheet loads, a sprite draws where it should.
#include "TestArt.h"

#include "platform/app/Director.h"
#include "platform/app/Headless.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

TEST(Smoke, SpriteFromSheetIsDrawnAtItsPosition) {
    Headless headless({.width = 200, .height = 100});
    ASSERT_TRUE(headless.isReady());
    TestArt art;
    art.writeSheet("ui", 64, 64, {{"red", 0, 0, 16, 16, {255, 0, 0, 255}}});
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.plist"));
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithSpriteFrameName("red");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    Director::instance().runWithScene(scene);
    headless.step();
    EXPECT_EQ(headless.pixelAt({50, 50}), Color4B(255, 0, 0, 255));
    EXPECT_EQ(headless.pixelAt({70, 50}), Color4B(0, 0, 0, 255));
}
