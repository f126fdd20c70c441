// Menus: which item a touch hits, the selected image while pressed, firing on release inside.
#include "TestArt.h"

#include "platform/app/Director.h"
#include "platform/app/Headless.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

namespace {

class MenuFixture : public testing::Test {
protected:
    void SetUp() override {
        m_art.writeSheet("ui", 64, 64,
                         {{"button", 0, 0, 20, 10, {200, 0, 0, 255}}, {"button-hi", 20, 0, 20, 10, {0, 200, 0, 255}}});
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.plist"));
        m_scene = Scene::create();
        m_menu = Menu::create();
        m_scene->addChild(m_menu, 1);
        Director::instance().runWithScene(m_scene);
        m_headless.step();
    }

    // A 20 x 10 button centred at (x, y) that counts its activations in `fired`.
    MenuItemSprite* addButton(float x, float y, int* fired) {
        auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("button"),
                                            Sprite::createWithSpriteFrameName("button-hi"),
                                            [fired](Ref*) { ++*fired; });
        item->setPosition(x, y);
        m_menu->addChild(item);
        return item;
    }

    Headless m_headless{Headless::Options{.width = 200, .height = 200}};
    TestArt m_art;
    Scene* m_scene = nullptr;
    Menu* m_menu = nullptr;
};

}  // namespace

struct HitCase {
    const char* what;
    float scale;
    Vec2 anchor;
    Vec2 touch;
    bool hits;
};

class MenuHit : public MenuFixture, public testing::WithParamInterface<HitCase> {};

TEST_P(MenuHit, TouchHitsTheItemsTransformedRectangle) {
    const HitCase& c = GetParam();
    int fired = 0;
    MenuItemSprite* item = addButton(100, 100, &fired);
    item->setScale(c.scale);
    item->setAnchorPoint(c.anchor);
    EXPECT_EQ(m_menu->itemForTouch(c.touch) == item, c.hits) << c.what;
    m_headless.tap(c.touch);
    EXPECT_EQ(fired, c.hits ? 1 : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuHit,
    testing::Values(HitCase{"centre", 1, {0.5f, 0.5f}, {100, 100}, true},
                    HitCase{"just inside the right edge", 1, {0.5f, 0.5f}, {109.5f, 100}, true},
                    HitCase{"just outside the right edge", 1, {0.5f, 0.5f}, {110.5f, 100}, false},
                    HitCase{"outside unscaled, inside when doubled", 2, {0.5f, 0.5f}, {118, 108}, true},
                    HitCase{"above when doubled", 2, {0.5f, 0.5f}, {100, 111}, false},
                    HitCase{"anchored bottom-left extends right", 1, {0, 0}, {115, 105}, true},
                    HitCase{"anchored bottom-left, left of the position", 1, {0, 0}, {95, 105}, false}));

TEST_F(MenuFixture, PressedItemShowsItsSelectedImageUntilReleased) {
    int fired = 0;
    MenuItemSprite* item = addButton(100, 100, &fired);
    m_headless.touchBegan({100, 100});
    EXPECT_TRUE(item->isSelected());
    m_headless.step();
    EXPECT_EQ(m_headless.pixelAt({100, 100}), Color4B(0, 200, 0, 255));
    m_headless.touchEnded({100, 100});
    m_headless.step();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(m_headless.pixelAt({100, 100}), Color4B(200, 0, 0, 255));
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuFixture, ReleaseOutsideTheItemDoesNotFire) {
    int fired = 0;
    MenuItemSprite* item = addButton(100, 100, &fired);
    m_headless.touchBegan({100, 100});
    m_headless.touchMoved({150, 150});
    EXPECT_FALSE(item->isSelected());
    m_headless.touchEnded({150, 150});
    EXPECT_EQ(fired, 0);
}

TEST_F(MenuFixture, DisabledOrHiddenItemsAndDisabledMenusIgnoreTouches) {
    int fired = 0;
    MenuItemSprite* item = addButton(100, 100, &fired);
    item->setEnabled(false);
    m_headless.tap({100, 100});
    item->setEnabled(true);
    item->setVisible(false);
    m_headless.tap({100, 100});
    item->setVisible(true);
    m_menu->setEnabled(false);
    m_headless.tap({100, 100});
    m_menu->setVisible(true);
    m_menu->setEnabled(true);
    m_headless.tap({100, 100});
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuFixture, OverlappingItemsTheOneInFrontWins) {
    int back = 0;
    int front = 0;
    addButton(100, 100, &back);
    MenuItemSprite* second = addButton(105, 100, &front);
    m_headless.tap({103, 100});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    second->setLocalZOrder(-1);  // now behind the first
    m_headless.tap({103, 100});
    EXPECT_EQ(back, 1);
}

// A screen pushed over the menu, or put in its place, while the finger is down (by a timer, a key
// or the game itself): the release belongs to no button on the screen now shown.
TEST_F(MenuFixture, APressHeldWhileAnotherScreenTakesOverDoesNotFireOnRelease) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "covered");
        int fired = 0;
        addButton(100, 100, &fired);
        m_headless.touchBegan({100, 100});
        Scene* other = Scene::create();
        if (replaced) {
            Director::instance().replaceScene(other);
        } else {
            Director::instance().pushScene(other);
        }
        m_headless.step();
        m_headless.touchEnded({100, 100});
        m_headless.step();
        EXPECT_EQ(fired, 0);
        if (!replaced) {
            // Back on the menu, a new tap presses the button as ever.
            Director::instance().popScene();
            m_headless.step();
            m_headless.tap({100, 100});
            EXPECT_EQ(fired, 1);
            m_menu->removeAllChildren();
        }
    }
}

TEST_F(MenuFixture, CallbackMayRemoveTheMenuItself) {
    int fired = 0;
    MenuItemSprite* item = addButton(100, 100, &fired);
    item->setCallback([this, &fired](Ref*) {
        ++fired;
        m_menu->removeFromParent();
    });
    m_headless.tap({100, 100});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}

TEST_F(MenuFixture, LabelItemFiresAndGrowsWhileSelected) {
    const std::string font = m_art.installFont("f.ttf");
    if (font.empty()) {
        GTEST_SKIP() << "no TrueType font on this machine";
    }
    int fired = 0;
    auto* item = MenuItemLabel::create(Label::createWithTTF("Privacy", font, 16), [&](Ref*) { ++fired; });
    item->setPosition(100, 50);
    m_menu->addChild(item);
    m_headless.touchBegan({100, 50});
    EXPECT_FLOAT_EQ(item->getScale(), 1.1f);
    m_headless.touchEnded({100, 50});
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    EXPECT_EQ(fired, 1);
}
