// The screen base: relative layout arithmetic, placement beside the centre line, the polled
// touch and mouse state, wiping and rebuilding, background, logo and back button.
#include "UiFixture.h"

#include "platform/app/Director.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteFrameCache.h"
#include "ui/TButton.h"
#include "ui/TLayer.h"
#include "ui/TSprite.h"

#include <cmath>
#include <vector>

namespace {

class TLayerTest : public UiFixture {
protected:
    TLayer* makeLayer() { return createNode<TLayer>(); }

    // Registers items of the given sizes (heights when vertical, widths otherwise) in the
    // layer's menu, in order.
    std::vector<Node*> registerItems(TLayer* layer, const std::vector<Size>& sizes) {
        std::vector<Node*> items;
        for (const Size size : sizes) {
            Node* item = Node::create();
            item->setContentSize(size);
            layer->m_menu->addChild(item, 0, layer->getRefAndRegisterForCompute());
            items.push_back(item);
        }
        return items;
    }
};

TEST_F(TLayerTest, RelativeLayoutSpacesRegisteredItems) {
    screen(500, 1000);
    struct Case {
        const char* what;
        bool vertical;
        float fraction, margin;
        bool centre;
        std::vector<Size> sizes;
        float scaleX;
        std::vector<float> expected;  // y when vertical, x otherwise
    } cases[] = {
        // L = 500, gap trunc(300 / 3) = 100, the 400-long block centred: tops 700, 550, 400.
        {"vertical centred", true, 0.5f, 0.0f, true, {{10, 50}, {10, 50}, {10, 100}}, 1.0f, {675, 525, 350}},
        // From the margin's top edge at 900, downwards.
        {"vertical from the margin", true, 0.5f, 0.1f, false, {{10, 50}, {10, 50}, {10, 100}}, 1.0f, {875, 725, 550}},
        // L = 250, gap trunc((250 - 160) / 2) = 45, the 205-long block centred on 250.
        {"horizontal centred", false, 0.5f, 0.0f, true, {{80, 10}, {80, 10}}, 1.0f, {187.5f, 312.5f}},
        // Widths are scaled: 2 x 40; the left edge at (0 + 500) x 0.1 = 50.
        {"horizontal scaled from the margin", false, 0.5f, 0.1f, false, {{40, 10}, {40, 10}}, 2.0f, {90, 215}},
        // The gap is truncated toward zero: (500 - 200) / 7 = 42.86 gives 42, not 43.
        {"gap truncated", true, 0.5f, 0.0f, false, {{1, 20}, {1, 20}, {1, 20}, {1, 20}, {1, 20}, {1, 20}, {1, 80}},
         1.0f, {990, 928, 866, 804, 742, 680, 588}},
        // Heights are never scaled.
        {"vertical ignores scale", true, 0.5f, 0.0f, false, {{10, 100}, {10, 100}}, 3.0f, {950, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLayer* layer = makeLayer();
        std::vector<Node*> items = registerItems(layer, c.sizes);
        for (Node* item : items) {
            item->setScale(c.scaleX, 1.0f);
            item->setPosition(-1.0f, -1.0f);
        }
        layer->computeRelatives(layer->m_menu, c.vertical, c.fraction, c.margin, c.centre);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Vec2 p = items[i]->getPosition();
            EXPECT_FLOAT_EQ(c.vertical ? p.y : p.x, c.expected[i]) << "item " << i;
            EXPECT_FLOAT_EQ(c.vertical ? p.x : p.y, -1.0f) << "the other coordinate stays";
        }
    }
}

TEST_F(TLayerTest, RelativeLayoutIgnoresUnregisteredItemsAndKeepsCountingAfterWipe) {
    screen(500, 1000);
    TLayer* layer = makeLayer();
    show(layer);
    Node* stranger = Node::create();
    stranger->setContentSize({10, 300});
    stranger->setPosition(5, 5);
    layer->m_menu->addChild(stranger, 0, 99);
    layer->computeRelatives(layer->m_menu, true, 0.5f, 0.0f, true);
    EXPECT_EQ(stranger->getPosition(), Vec2(5, 5)) << "no registered tags: nothing is placed";
    std::vector<Node*> items = registerItems(layer, {{10, 100}});
    layer->computeRelatives(layer->m_menu, true, 0.5f, 0.0f, true);
    EXPECT_EQ(stranger->getPosition(), Vec2(5, 5));
    EXPECT_FLOAT_EQ(items[0]->getPositionY(), 500.0f);
    EXPECT_EQ(items[0]->getTag(), 1);

    layer->wipe();
    layer->addMenu();
    EXPECT_TRUE(layer->m_relatives.empty());
    EXPECT_EQ(layer->getRefAndRegisterForCompute(), 2) << "tags handed out before the wipe stay used";
}

TEST_F(TLayerTest, PlacesBesideTheVerticalCentreLine) {
    TLayer* layer = makeLayer();
    Node* node = Node::create();
    node->setContentSize({100, 40});
    node->setScale(2.0f);
    struct Case {
        int position;
        float expected;
    } cases[] = {{LEFT_OF_CENTRE, 360 - 100 - 0.1f * 200}, {RIGHT_OF_CENTRE, 360 + 100 + 0.1f * 200}, {2, 7}, {-1, 7}};
    for (const Case& c : cases) {
        node->setPosition(7, 9);
        layer->setRelativeToVerticalCentre(node, c.position, 0.1f);
        EXPECT_FLOAT_EQ(node->getPositionX(), c.expected) << "position " << c.position;
        EXPECT_FLOAT_EQ(node->getPositionY(), 9) << "position " << c.position;
    }
}

TEST_F(TLayerTest, TouchesArePolledAsPositionAndPressCount) {
    TLayer* layer = makeLayer();
    show(layer);
    headless().touchBegan({100.7f, 200.9f});
    EXPECT_EQ(layer->m_touchX, 100);
    EXPECT_EQ(layer->m_touchY, 200);
    EXPECT_EQ(layer->m_presses[0], 1);
    int last = layer->m_presses[0];
    for (const Vec2 p : {Vec2(110, 210), Vec2(120, 220), Vec2(130, 230)}) {
        headless().touchMoved(p);
        step();
        EXPECT_GT(layer->m_presses[0], last) << "a moving press keeps counting";
        last = layer->m_presses[0];
        EXPECT_EQ(layer->m_touchX, static_cast<int>(p.x));
        EXPECT_EQ(layer->m_touchY, static_cast<int>(p.y));
    }
    headless().touchEnded({130, 230});
    EXPECT_EQ(layer->m_presses[0], 0);
    headless().touchBegan({50, 50});
    layer->resetTouches();
    EXPECT_EQ(layer->m_presses[0], 0);
    headless().touchCancelled({50, 50});
    EXPECT_EQ(layer->m_presses[0], 0);
}

TEST_F(TLayerTest, ATouchOnAMenuButtonIsStillSeenByTheLayer) {
    TLayer* layer = makeLayer();
    show(layer);
    TButton* button = TButton::create("menu-button-big", "Play", true, 0.0f, true, false);
    ASSERT_NE(button, nullptr);
    int fired = 0;
    button->setCallback([&fired](Ref*) { ++fired; });
    button->setPosition(360, 640);
    layer->m_menu->addChild(button);
    headless().touchBegan({360, 640});
    EXPECT_EQ(layer->m_presses[0], 1) << "the front listener hears what the menu swallows";
    EXPECT_EQ(layer->m_touchY, 640);
    headless().touchEnded({360, 640});
    step();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(layer->m_presses[0], 0);
}

TEST_F(TLayerTest, MouseModeTracksTheCursorAndBothButtons) {
    g_system->m_mousePointer = true;
    g_system->initSpriteSheet("ui/mouse");
    TLayer* layer = makeLayer();
    show(layer);
    ASSERT_NE(layer->m_pointer, nullptr);
    EXPECT_EQ(layer->m_pointer->getName(), "pointer");
    EXPECT_EQ(layer->m_pointer->getGlobalZOrder(), 10001.0f);
    headless().mouseMove({300.5f, 400.5f});
    step();
    EXPECT_EQ(layer->m_touchX, 300);
    EXPECT_EQ(layer->m_touchY, 400);
    EXPECT_EQ(layer->m_pointer->getPosition(), Vec2(300, 400)) << "the pointer follows each frame";
    headless().mouseDown({300, 400}, 0);
    headless().mouseDown({300, 400}, 1);
    headless().mouseDown({300, 400}, 2);
    EXPECT_EQ(layer->m_presses[0], 1);
    EXPECT_EQ(layer->m_presses[1], 1);
    headless().mouseUp({300, 400}, 1);
    EXPECT_EQ(layer->m_presses[0], 1);
    EXPECT_EQ(layer->m_presses[1], 0);
    headless().touchBegan({10, 10});
    EXPECT_EQ(layer->m_touchX, 300) << "no touch listener in mouse mode";

    layer->setMouseStyle("cup", {0.5f, 0.5f});
    EXPECT_EQ(layer->m_mouseStyle, "cup");
    EXPECT_EQ(layer->m_pointer->getSpriteFrame(), SpriteFrameCache::instance().getSpriteFrameByName("cup"));
    EXPECT_EQ(layer->m_pointer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    layer->m_pointer->setAnchorPoint({0, 1});
    layer->setMouseStyle("cup", {0.5f, 0.5f});
    EXPECT_EQ(layer->m_pointer->getAnchorPoint(), Vec2(0, 1)) << "the same style changes nothing";

    layer->downFadeMousePointer();
    step(30);
    EXPECT_EQ(layer->m_pointer->getOpacity(), 64);
    layer->upFadeMousePointer();
    step(30);
    EXPECT_EQ(layer->m_pointer->getOpacity(), 255);
}

TEST_F(TLayerTest, AScreenThatLeftDoesNotHearTheMouseAnyMore) {
    g_system->m_mousePointer = true;
    g_system->initSpriteSheet("ui/mouse");
    show(makeLayer());
    Scene* next = Scene::create();
    next->addChild(makeLayer());
    Director::instance().replaceScene(next);  // the first screen leaves and is destroyed
    step(2);
    headless().mouseMove({30, 40});  // would reach a destroyed layer if its listener stayed
    headless().mouseDown({30, 40}, 0);
    auto* current = dynamic_cast<TLayer*>(Director::instance().getRunningScene()->getChildren().front());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->m_touchX, 30);
    EXPECT_EQ(current->m_presses[0], 1);
}

TEST_F(TLayerTest, WipeThenAddMenuLeavesOnlyANewEmptyMenu) {
    TLayer* layer = makeLayer();
    show(layer);
    layer->oneTileBackground("black_square");
    layer->renderQVRLogo(false);
    layer->addBackButton();
    layer->setTiledBG("black_square");
    registerItems(layer, {{10, 10}});
    g_megaphone->m_targetLayer = layer;
    g_megaphone->rawAlert("queued");
    ASSERT_TRUE(g_megaphone->isPending());
    const RefPtr<Menu> oldMenu = layer->m_menu;
    layer->wipe();
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->m_backgroundSprite, nullptr);
    EXPECT_EQ(layer->m_logo, nullptr);
    EXPECT_EQ(layer->m_backButton, nullptr);
    EXPECT_EQ(layer->m_tileNode, nullptr);
    EXPECT_FALSE(g_megaphone->isPending());
    layer->addMenu();
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getChildren().front(), layer->m_menu);
    EXPECT_NE(layer->m_menu, oldMenu.get());
    EXPECT_EQ(oldMenu->getParent(), nullptr);
    EXPECT_EQ(layer->m_menu->getChildrenCount(), 0u);
    EXPECT_EQ(layer->m_menu->getLocalZOrder(), 1);
    layer->setTiledBG("black_square");  // a fresh tile node, not the wiped one
    ASSERT_NE(layer->m_tileNode, nullptr);
    step();
}

TEST_F(TLayerTest, LogoIsHalfAsWideWhenSmallInPortraitOnly) {
    struct Case {
        int w, h;
        bool small;
        float share;
    } cases[] = {{720, 1280, true, 0.2f}, {720, 1280, false, 0.4f}, {1280, 720, true, 0.2f}, {1280, 720, false, 0.2f}};
    for (const Case& c : cases) {
        screen(c.w, c.h);
        TLayer* layer = makeLayer();
        layer->renderQVRLogo(c.small);
        ASSERT_NE(layer->m_logo, nullptr);
        const Rect box = layer->m_logo->getBoundingBox();
        EXPECT_NEAR(box.size.width, c.share * static_cast<float>(c.w), 0.01f) << c.w << "x" << c.h << " " << c.small;
        EXPECT_EQ(box.origin, Vec2(0, 0)) << "bottom-left corner";
        layer->renderQVRLogo(c.small);
        int logos = 0;
        for (Node* child : layer->getChildren()) logos += child->getName() == "qvr_logo" ? 1 : 0;
        EXPECT_EQ(logos, 1) << "the previous logo is replaced";
    }
}

TEST_F(TLayerTest, OneTileBackgroundSpansTheScreen) {
    for (const bool landscape : {false, true}) {
        screen(landscape ? 1280 : 720, landscape ? 720 : 1280);
        TLayer* layer = makeLayer();
        layer->oneTileBackground("black_square");
        layer->oneTileBackground("black_square");
        ASSERT_NE(layer->m_backgroundSprite, nullptr);
        const Rect box = layer->m_backgroundSprite->getBoundingBox();
        if (landscape) {
            EXPECT_NEAR(box.size.width, 1280.0f, 0.01f);
        } else {
            EXPECT_NEAR(box.size.height, 1280.0f, 0.01f);
        }
        EXPECT_EQ(layer->m_backgroundSprite->getPosition(), Vec2(landscape ? 640 : 360, landscape ? 360 : 640));
        EXPECT_EQ(layer->getChildrenCount(), 3u) << "menu, front touch node and one background";
    }
}

TEST_F(TLayerTest, TiledBackgroundCoversTheScreenFromTheTopLeft) {
    screen(500, 300);
    TLayer* layer = makeLayer();
    layer->setTiledBG("black_square");
    ASSERT_NE(layer->m_tileNode, nullptr);
    EXPECT_EQ(layer->m_tileNode->getLocalZOrder(), -1);
    const std::vector<Node*>& tiles = layer->m_tileNode->getChildren();
    ASSERT_FALSE(tiles.empty());
    const Size tile = tiles.front()->getContentSize();
    const auto columns = static_cast<std::size_t>(std::floor(500.0f / tile.width)) + 1;
    const auto rows = static_cast<std::size_t>(std::ceil(300.0f / tile.height));
    EXPECT_EQ(tiles.size(), columns * rows);
    EXPECT_EQ(tiles.front()->getPosition(), Vec2(0, 300));
    for (Node* t : tiles) {
        EXPECT_EQ(t->getName(), "background");
        EXPECT_EQ(t->getGlobalZOrder(), -1.0f);
    }
    layer->setTiledBG("black_square");
    EXPECT_EQ(layer->m_tileNode->getChildrenCount(), columns * rows) << "the tiles are replaced, not added";
}

TEST_F(TLayerTest, BackButtonSitsBottomCentreWithItsCaption) {
    screen(720, 1280);
    setButtonScale(1.5f);
    TLayer* layer = makeLayer();
    show(layer);
    layer->addBackButton();
    TButton* back = layer->m_backButton;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), "BACK");
    EXPECT_EQ(back->getParent(), layer->m_menu);
    EXPECT_EQ(back->getScale(), 1.5f);
    const float h = back->getContentSize().height;
    EXPECT_FLOAT_EQ(back->getPositionX(), 360.0f);
    EXPECT_FLOAT_EQ(back->getBoundingBox().minY(), 0.2f * 1.5f * h) << "lower edge 0.2 heights up";
    auto* caption = dynamic_cast<Label*>(back->getChildByTag(0));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "Back");
    EXPECT_FLOAT_EQ(caption->getFontSize(), 0.6f * h);
    EXPECT_EQ(caption->getOutlineWidth(), static_cast<int>(0.6f * h * 0.15f));
    EXPECT_EQ(caption->getPosition(), Vec2(back->getContentSize().width / 2, h / 2));
}

TEST_F(TLayerTest, TheBackKeyReachesTheScreensKeyHandler) {
    struct KeyLayer : TLayer {
        void onKeyReleased(KeyCode key, Event*) override { released.push_back(key); }
        std::vector<KeyCode> released;
    };
    for (const bool mouse : {false, true}) {
        g_system->m_mousePointer = mouse;
        auto* layer = createNode<KeyLayer>();
        show(layer);
        headless().pressKey(KeyCode::KEY_BACK);
        ASSERT_EQ(layer->released.size(), 1u) << (mouse ? "mouse mode" : "touch mode");
        EXPECT_EQ(static_cast<int>(layer->released[0]), 6);
    }
}

TEST_F(TLayerTest, OrientationIsRecordedAtConstruction) {
    screen(1280, 720);
    EXPECT_TRUE(makeLayer()->m_landscape);
    screen(720, 1280);
    EXPECT_FALSE(makeLayer()->m_landscape);
}

}  // namespace
