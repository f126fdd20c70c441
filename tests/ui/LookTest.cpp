// What a player sees: a screen built from the toolkit (a column of captioned buttons, labels,
// the back button, a message on its band and a row of in-game buttons) drawn with the real art
// and fonts, saved as PNG beside the build for a look, and checked where a fault would show:
// captions centred inside their buttons, the band dark behind its message, text drawn.
#include "UiFixture.h"

#include "platform/scene/Menu.h"
#include "ui/Button.h"
#include "ui/ButtonManager.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TLayer.h"
#include "ui/TSprite.h"

#include <memory>
#include <string>
#include <vector>

namespace {

struct Shot {
    int w, h;
    const char* file;
};

class LookTest : public UiFixture, public ::testing::WithParamInterface<Shot> {
protected:
    // A world-space rectangle of a node's content.
    static Rect worldBox(const Node* node) {
        const Size size = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace({0, 0});
        const Vec2 b = node->convertToWorldSpace({size.width, size.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static int brightness(Color4B c) { return c.r + c.g + c.b; }
};

TEST_P(LookTest, ToolkitScreen) {
    const Shot shot = GetParam();
    screen(shot.w, shot.h, true);
    const bool landscape = shot.w > shot.h;
    const auto w = static_cast<float>(shot.w);
    const auto h = static_cast<float>(shot.h);
    g_system->initSpriteSheet("game");

    TLayer* layer = createNode<TLayer>();
    show(layer);
    layer->oneTileBackground(g_state->giveBackdropName());
    layer->renderQVRLogo(!landscape);
    const TButton* measure = TButton::create("menu-button-big", "play", false, 0, false, false);
    setButtonScale(screenButtonScale(measure->getContentSize()));

    TLabel* title = TLabel::createWithTTF("Tacklo Blocks", "Voruvu.riv", 0.06f * h);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(landscape ? 0.4f * w : 0.5f * w, landscape ? 0.5f * h : 0.72f * h);
    title->setTextColor({255, 255, 255, 255});
    title->enableOutline({0, 0, 0, 255}, 3);
    layer->addChild(title, 2);

    std::vector<TButton*> column;
    const float columnX = landscape ? 0.8f * w : 0.5f * w;
    for (const char* key : {"play", "tutorial", "options", "trophies"}) {
        TButton* button = TButton::create("menu-button-big", key, true, 0, false, false);
        ASSERT_NE(button, nullptr) << key;
        button->setScale(buttonScale());
        button->setPositionX(columnX);
        layer->m_menu->addChild(button, 0, layer->getRefAndRegisterForCompute());
        column.push_back(button);
    }
    TButton* longOne = TButton::create("menu-button-big", "A caption of 24 letters", true, 0, true, false);
    longOne->setScale(buttonScale());
    longOne->setPositionX(columnX);
    layer->m_menu->addChild(longOne, 0, layer->getRefAndRegisterForCompute());
    column.push_back(longOne);
    layer->computeRelatives(layer->m_menu, true, 0.5f, landscape ? 0.1f : 0.08f, true);
    layer->addBackButton();

    ButtonManager manager;
    manager.setLayer(layer);
    std::vector<std::unique_ptr<Button>> row;
    const char* glass[] = {"glass-button-hint", "glass-button-option", "glass-button-exit", "glass-button-reset",
                           "glass-button-arrow-left"};
    for (int i = 0; i < 5; ++i) {
        row.push_back(std::make_unique<Button>(glass[i], glass[i], layer));
        Button* b = row.back().get();
        if (landscape) {
            b->setXY(0.06f * w, h * (0.85f - 0.15f * static_cast<float>(i)));
        } else {
            b->setXY(w * (0.12f + 0.19f * static_cast<float>(i)), 0.14f * h);
        }
        b->m_callback = [](int, Button*) {};
        manager.addButton(b);
    }
    row[0]->setText("3");
    row[4]->setEnabled(false);

    g_megaphone->serviceAndRender(layer);  // the message boxes learn their screen
    g_megaphone->achievementAlert(g_text->findString("achievement18"));
    for (int i = 0; i < 80 && g_megaphone->m_boxPhase != Megaphone::kShowing; ++i) {
        g_megaphone->serviceAndRender(layer);
        manager.service(true);
        manager.render();
        step();
    }
    ASSERT_EQ(g_megaphone->m_boxPhase, Megaphone::kShowing);
    step(25);  // the fades settle
    headless().render();
    const std::string path = lookDir() + "/" + shot.file;
    ASSERT_TRUE(headless().savePng(path)) << path;
    std::cout << "look at " << path << "\n";

    for (TButton* button : column) {
        const auto* caption = dynamic_cast<const TLabel*>(button->getChildByName(TButton::kCaptionName));
        ASSERT_NE(caption, nullptr);
        const Rect outer = worldBox(button);
        const Rect text = worldBox(caption);
        SCOPED_TRACE(caption->getString());
        EXPECT_FALSE(caption->getString().starts_with("Missing"));
        // The caption's box is the button's height, lowered by one point.
        const float slack = 1.5f * buttonScale();
        EXPECT_GE(text.minX(), outer.minX());
        EXPECT_LE(text.maxX(), outer.maxX());
        EXPECT_GE(text.minY(), outer.minY() - slack);
        EXPECT_LE(text.maxY(), outer.maxY());
        EXPECT_NEAR(text.midX(), outer.midX(), 0.02f * outer.size.width) << "centred across";
        EXPECT_NEAR(text.midY(), outer.midY(), 0.02f * outer.size.height) << "centred up and down";
    }

    // The band darkens the background around the message, and the message's text is drawn.
    const TLabel* message = g_megaphone->m_entries[0].label;
    const Rect band = g_megaphone->m_box->getBoundingBox();
    const Rect text = worldBox(message);
    EXPECT_LE(text.maxY(), band.maxY());
    EXPECT_GE(text.minY(), band.minY());
    const Vec2 gap(2, band.minY() + 4);  // inside the band, left of and below the text
    const Vec2 outside(2, band.minY() - 12);
    EXPECT_LT(brightness(headless().pixelAt(gap)), brightness(headless().pixelAt(outside)));
    int yellow = 0;
    for (float y = text.minY(); y < text.maxY(); y += 2.0f) {
        for (float x = text.minX(); x < text.maxX(); x += 2.0f) {
            const Color4B c = headless().pixelAt({x, y});
            yellow += (c.r > 180 && c.g > 150 && c.b < 100) ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 100) << "the yellow text shows on its band";
}

INSTANTIATE_TEST_SUITE_P(Screens, LookTest,
                         ::testing::Values(Shot{720, 1280, "look-ui-portrait.png"},
                                           Shot{1280, 720, "look-ui-landscape.png"}),
                         [](const ::testing::TestParamInfo<Shot>& shot) {
                             return shot.param.w > shot.param.h ? std::string("Landscape") : std::string("Portrait");
                         });

}  // namespace
