// A full-frame opaque sprite spares the painting of everything beneath it; the moment it stops
// covering a single column, the layers beneath must show there again rather than last frame's
// pixels.
#include "TestArt.h"

#include "platform/app/Director.h"
#include "platform/app/Headless.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

TEST(FrameCover, LayersBeneathShowWhereTheCoverNoLongerReaches) {
    Headless headless({.width = 400, .height = 600});  // large enough to be painted in bands
    TestArt art;
    // The frames fill the sheet, so that its texture is opaque.
    art.writeSheet("s", 16, 8, {{"white", 0, 0, 8, 8, {255, 255, 255, 255}}, {"red", 8, 0, 8, 8, {255, 0, 0, 255}}});
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("s/sheet.plist"));
    Scene* scene = Scene::create();
    Sprite* grey = Sprite::createWithSpriteFrameName("white");
    grey->setAnchorPoint({0, 0});
    grey->setScale(50, 75);
    grey->setOpacity(128);
    scene->addChild(grey);
    Sprite* cover = Sprite::createWithSpriteFrameName("red");
    cover->setAnchorPoint({0, 0});
    cover->setScale(50, 75);
    scene->addChild(cover);
    Director::instance().runWithScene(scene);
    headless.step();
    for (int y = 0; y < 600; y += 37) {
        ASSERT_EQ(headless.framePixel(0, y), Color4B(255, 0, 0, 255)) << y;
    }

    // Moved right by a pixel and a half: the first column's centre is no longer covered.
    cover->setPositionX(1.5f);
    headless.step();
    const Color4B under = headless.framePixel(0, 0);
    EXPECT_EQ(under.r, under.g);  // the grey layer over the cleared black, not red
    EXPECT_NEAR(under.r, 128, 1);
    for (int y = 0; y < 600; ++y) {
        ASSERT_EQ(headless.framePixel(0, y), under) << y;
        ASSERT_EQ(headless.framePixel(1, y), Color4B(255, 0, 0, 255)) << y;
        ASSERT_EQ(headless.framePixel(399, y), Color4B(255, 0, 0, 255)) << y;
    }
}
