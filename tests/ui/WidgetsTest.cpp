// The animated widgets: captioned buttons, labels and sprites, their entrances, exits and
// fades, and the picker's icons.
#include "UiFixture.h"

#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/RenderTexture.h"
#include "platform/scene/Scene.h"
#include "ui/Animations.h"
#include "ui/LevelButton.h"
#include "ui/Spring.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TLayer.h"
#include "ui/TSprite.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr float kW = 720.0f;
constexpr float kH = 1280.0f;

class WidgetsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        m_layer = createNode<TLayer>();
        show(m_layer);
    }
    // A sprite on the running screen at `home`.
    TSprite* placedSprite(Vec2 home) {
        TSprite* sprite = TSprite::create("cup");
        sprite->setPosition(home);
        m_layer->addChild(sprite);
        return sprite;
    }

    TLayer* m_layer = nullptr;
};

TLabel* captionOf(TButton* button) {
    return dynamic_cast<TLabel*>(button->getChildByName(TButton::kCaptionName));
}

TEST_F(WidgetsTest, ButtonCaptionTakesItsTextSizeAndPlace) {
    std::string accented;
    for (int i = 0; i < 19; ++i) accented += "\xc3\xa9";
    struct Case {
        std::string label;
        bool literal;
        bool arial;
        float offset;
        std::string text;
        float share;
    } cases[] = {
        {std::string(19, 'x'), true, false, 0.0f, std::string(19, 'x'), 0.5f},
        {std::string(20, 'x'), true, false, 0.0f, std::string(20, 'x'), 0.3f},
        {"play", false, false, 0.1f, "", 0.5f},  // text from the table, filled in below
        {"play", true, true, -0.2f, "play", 0.5f},
        // Characters, not bytes: 19 accented letters (38 bytes) are a short caption.
        {accented, true, false, 0.0f, accented, 0.5f},
    };
    cases[2].text = g_text->findString("play");
    ASSERT_FALSE(g_text->findString("play").starts_with("Missing")) << "the text table has a play caption";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TButton* button = TButton::create("menu-button-big", c.label, true, c.offset, c.literal, c.arial);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getName(), c.text);
        TLabel* caption = captionOf(button);
        ASSERT_NE(caption, nullptr);
        const Size size = button->getContentSize();
        EXPECT_EQ(caption->getString(), c.text);
        EXPECT_FLOAT_EQ(caption->getFontSize(), size.height * c.share);
        EXPECT_EQ(caption->getFontFile(), c.arial ? "arial.ttf" : "Voruvu.riv");
        EXPECT_EQ(caption->getPosition(), Vec2(0.5f * size.width + c.offset * size.width + 2, 0.5f * size.height - 1));
        EXPECT_EQ(caption->getDimensions(), Size(0.8f * size.width, size.height));
        EXPECT_EQ(caption->getOverflow(), Label::Overflow::SHRINK);
        EXPECT_EQ(caption->getHorizontalAlignment(), Label::HAlign::CENTER);
        EXPECT_EQ(caption->getVerticalAlignment(), Label::VAlign::CENTER);
        EXPECT_EQ(caption->getTextColor(), Color4B(255, 168, 0, 255));
        EXPECT_EQ(caption->getOutlineWidth(), static_cast<int>(size.height * c.share * 0.15f));
        EXPECT_EQ(caption->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
}

TEST_F(WidgetsTest, ButtonWithoutLabelHasNoCaptionAndKeepsItsName) {
    TButton* plain = TButton::create("menu-button-small", "", false, 0.0f, false, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(captionOf(plain), nullptr);
    EXPECT_EQ(plain->getName(), "");
    EXPECT_EQ(plain->m_value, 0);
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(plain->getContentSize(), plain->getNormalImage()->getContentSize());
}

TEST_F(WidgetsTest, ButtonPressedImageIsTheHiFrameOnlyWhenAskedFor) {
    for (const bool pressed : {true, false}) {
        TButton* button = TButton::create("menu-button-big", "", pressed, 0.0f, false, false);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getNormalImage()->getName(), "menu-button-big");
        EXPECT_EQ(button->getSelectedImage()->getName(), pressed ? "menu-button-big-hi" : "menu-button-big");
    }
    EXPECT_EQ(TButton::create("no-such-frame", "x", false, 0.0f, true, false), nullptr);
}

TEST_F(WidgetsTest, ButtonAvailabilityZOrderAndNormalImage) {
    TButton* button = TButton::create("menu-button-big", "Replay", true, 0.0f, true, false);
    ASSERT_NE(button, nullptr);
    button->setTAvail(false);
    EXPECT_EQ(button->getOpacity(), 90);
    button->setTAvail(true);
    EXPECT_EQ(button->getOpacity(), 255);
    button->setZOrder(201);
    EXPECT_EQ(button->getNormalImage()->getGlobalZOrder(), 201.0f);
    EXPECT_EQ(button->getSelectedImage()->getGlobalZOrder(), 201.0f);
    EXPECT_EQ(captionOf(button)->getGlobalZOrder(), 202.0f);
    button->changeNormalSprite("big-button-music");
    EXPECT_EQ(button->getNormalImage()->getName(), "big-button-music");
    EXPECT_NE(captionOf(button), nullptr) << "the caption stays";
}

TEST_F(WidgetsTest, LabelsAndSpritesRefuseWhatIsNotThere) {
    EXPECT_EQ(TLabel::createWithTTF("text", "no-such-font.ttf", 20), nullptr);
    EXPECT_EQ(TSprite::create("no-such-frame"), nullptr);
    TLabel* label = TLabel::createWithTTF("text", "Voruvu.riv", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getDimensions(), Size());
    EXPECT_EQ(label->getHorizontalAlignment(), Label::HAlign::LEFT);
    EXPECT_EQ(label->getVerticalAlignment(), Label::VAlign::TOP);
    EXPECT_FLOAT_EQ(label->getFontSize(), 20.0f);
    TSprite* sprite = TSprite::create("cup");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getName(), "cup");
}

// Every entrance and exit of both families on a sprite at (100, 200): where it is right after
// the call and where it ends, with the time the move takes.
TEST_F(WidgetsTest, EntrancesAndExitsStartAndEndOnTheirLines) {
    const Vec2 home(100, 200);
    const Size own = TSprite::create("cup")->getContentSize();
    struct Case {
        const char* what;
        std::function<void(TSprite*)> run;
        Vec2 start, end;
        int frames;
    } cases[] = {
        {"bounce in left", [](TSprite* s) { s->bounceIn(BOUNCE_IN_LEFT, 0); }, {-1.5f * kW, 200}, home, 36},
        {"bounce in right", [](TSprite* s) { s->bounceIn(BOUNCE_IN_RIGHT, 0); }, {1.5f * kW, 200}, home, 36},
        {"bounce in top", [](TSprite* s) { s->bounceIn(BOUNCE_IN_TOP, 0); }, {100, 1.1f * kH}, home, 36},
        {"bounce in bottom", [](TSprite* s) { s->bounceIn(BOUNCE_IN_BOTTOM, 0); }, {100, -1.1f * kH}, home, 36},
        {"bounce out left", [](TSprite* s) { s->bounceOut(BOUNCE_OUT_LEFT, 0); }, home, {-0.5f * kW, 200}, 36},
        {"bounce out right", [](TSprite* s) { s->bounceOut(BOUNCE_OUT_RIGHT, 0); }, home, {1.5f * kW, 200}, 36},
        {"bounce out top", [](TSprite* s) { s->bounceOut(BOUNCE_OUT_TOP, 0); }, home, {100, 1.2f * kH}, 36},
        {"bounce out bottom", [](TSprite* s) { s->bounceOut(BOUNCE_OUT_BOTTOM, 0); }, home, {100, -1.2f * kH}, 36},
        {"fly in left", [](TSprite* s) { s->flyIn(BOUNCE_IN_LEFT, 0.5f, 0); }, {-own.width, 200}, home, 30},
        {"fly in right", [](TSprite* s) { s->flyIn(BOUNCE_IN_RIGHT, 0.5f, 0); }, {kW + own.width, 200}, home, 30},
        {"fly in top", [](TSprite* s) { s->flyIn(BOUNCE_IN_TOP, 0.5f, 0); }, {100, kH + own.height}, home, 30},
        {"fly in bottom", [](TSprite* s) { s->flyIn(BOUNCE_IN_BOTTOM, 0.5f, 0); }, {100, -own.height}, home, 30},
        {"fly out left", [](TSprite* s) { s->flyOut(BOUNCE_OUT_LEFT, 0.5f, 0); }, home, {-0.5f * kW, 200}, 30},
        {"fly out right", [](TSprite* s) { s->flyOut(BOUNCE_OUT_RIGHT, 0.5f, 0); }, home, {1.5f * kW, 200}, 30},
        {"fly out top", [](TSprite* s) { s->flyOut(BOUNCE_OUT_TOP, 0.5f, 0); }, home, {100, 1.1f * kH}, 30},
        {"fly out bottom", [](TSprite* s) { s->flyOut(BOUNCE_OUT_BOTTOM, 0.5f, 0); }, home, {100, -own.height}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSprite* sprite = placedSprite(home);
        sprite->setScale(3.0f);  // flights go by the unscaled size
        c.run(sprite);
        EXPECT_EQ(sprite->getPosition(), c.start);
        step(c.frames - 1);
        EXPECT_NE(sprite->getPosition(), c.end) << "still on its way a frame before the end";
        step();
        EXPECT_EQ(sprite->getPosition(), c.end);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(WidgetsTest, AnEntranceWithAnExitDirectionAndTheReverseDoNothing) {
    TSprite* sprite = placedSprite({100, 200});
    TLabel* label = TLabel::createWithTTF("x", "Voruvu.riv", 20);
    TButton* button = TButton::create("menu-button-big", "", false, 0.0f, false, false);
    m_layer->addChild(label);
    m_layer->m_menu->addChild(button);
    for (Node* node : {static_cast<Node*>(sprite), static_cast<Node*>(label), static_cast<Node*>(button)}) {
        node->setPosition(100, 200);
        for (const int dir : {-1, 4, 5, 6, 7, 8}) {
            Animations::bounceIn(node, dir, 0);
            Animations::flyIn(node, dir, 0.5f, 0);
        }
        for (const int dir : {-1, 0, 1, 2, 3, 8}) {
            Animations::bounceOut(node, dir, 0);
            Animations::flyOut(node, dir, 0.5f, 0);
        }
    }
    sprite->bounceIn(BOUNCE_OUT_LEFT, 0);
    label->bounceOut(BOUNCE_IN_LEFT, 0);
    button->bounceIn(BOUNCE_OUT_RIGHT, 0);
    step();
    for (Node* node : {static_cast<Node*>(sprite), static_cast<Node*>(label), static_cast<Node*>(button)}) {
        EXPECT_EQ(node->getPosition(), Vec2(100, 200));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(WidgetsTest, ADelayedBounceWaitsThenOvershootsAndSettles) {
    TButton* button = TButton::create("menu-button-big", "Play", true, 0.0f, true, false);
    button->setPosition(300, 500);
    m_layer->m_menu->addChild(button);
    button->bounceIn(BOUNCE_IN_RIGHT, 0.5f);
    EXPECT_EQ(button->getPosition(), Vec2(1.5f * kW, 500));
    step(29);
    EXPECT_EQ(button->getPosition(), Vec2(1.5f * kW, 500)) << "half a second of waiting";
    step();
    EXPECT_NEAR(button->getPositionX(), 1.5f * kW, 1.0f);
    float leftmost = button->getPositionX();
    for (int i = 0; i < 35; ++i) {
        step();
        leftmost = std::min(leftmost, button->getPositionX());
    }
    EXPECT_LT(leftmost, 300.0f) << "the back-out ease overshoots its place";
    step();
    EXPECT_EQ(button->getPosition(), Vec2(300, 500));
}

TEST_F(WidgetsTest, ABounceOutPullsBackFirst) {
    TSprite* sprite = placedSprite({100, 200});
    sprite->bounceOut(BOUNCE_OUT_LEFT, 0);
    float rightmost = 100.0f;
    for (int i = 0; i < 12; ++i) {
        step();
        rightmost = std::max(rightmost, sprite->getPositionX());
    }
    EXPECT_GT(rightmost, 100.0f);
}

TEST_F(WidgetsTest, FlightsInDecelerateAndFlightsOutKeepTheirSpeed) {
    TSprite* in = placedSprite({360, 200});
    TSprite* out = placedSprite({360, 200});
    in->flyIn(BOUNCE_IN_TOP, 1.0f, 0);
    out->flyOut(BOUNCE_OUT_TOP, 1.0f, 0);
    const float inStart = in->getPositionY();
    step(6);  // a tenth of the flight
    const float inDone = (inStart - in->getPositionY()) / (inStart - 200.0f);
    EXPECT_GT(inDone, 0.7f) << "0.1 ^ 0.1 of the way after a tenth of the time";
    const float outDone = (out->getPositionY() - 200.0f) / (1.1f * kH - 200.0f);
    EXPECT_NEAR(outDone, 0.1f, 0.01f);
    step(24);
    EXPECT_NEAR((out->getPositionY() - 200.0f) / (1.1f * kH - 200.0f), 0.5f, 0.01f);
}

TEST_F(WidgetsTest, FadesOfAllThreeWidgets) {
    TSprite* sprite = placedSprite({100, 100});
    TLabel* label = TLabel::createWithTTF("fade", "Voruvu.riv", 20);
    TButton* button = TButton::create("menu-button-big", "", false, 0.0f, false, false);
    m_layer->addChild(label);
    m_layer->m_menu->addChild(button);
    sprite->fadeInFromZero(0.5f);
    label->fadeInFromZeroWithDelay(0.5f, 1.0f);
    button->fadeOut(0.25f);
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_EQ(label->getOpacity(), 0);
    step(15);
    EXPECT_EQ(button->getOpacity(), 0);
    EXPECT_GT(sprite->getOpacity(), 0);
    step(15);
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_EQ(label->getOpacity(), 0) << "still waiting";
    step(60);
    EXPECT_EQ(label->getOpacity(), 255);
    button->fadeTo(128, 0.25f);
    label->tintTo(0, 255, 0, 0.25f);
    sprite->tintTo(255, 0, 0, 0.25f);
    step(15);
    EXPECT_EQ(button->getOpacity(), 128);
    EXPECT_EQ(label->getColor(), Color3B(0, 255, 0));
    EXPECT_EQ(sprite->getColor(), Color3B(255, 0, 0));
    m_layer->fadeTo(sprite, 10, 0.25f);
    m_layer->fadeOut(label, 0.25f);
    step(15);
    EXPECT_EQ(sprite->getOpacity(), 10);
    EXPECT_EQ(label->getOpacity(), 0);
    m_layer->fadeInFromZero(label, 0.25f);
    EXPECT_EQ(label->getOpacity(), 0);
    step(15);
    EXPECT_EQ(label->getOpacity(), 255);
}

TEST_F(WidgetsTest, LevelButtonShowsItsIconCentredAndScrolls) {
    RenderTexture* icon = RenderTexture::create(120, 80);
    ASSERT_NE(icon, nullptr);
    LevelButton* button = LevelButton::create(icon);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(120, 80));
    EXPECT_EQ(button->getSelectedImage(), nullptr);
    EXPECT_TRUE(button->hasCallback());
    EXPECT_FLOAT_EQ(button->getPositionX(), kW / 2.0f);
    EXPECT_TRUE(button->m_available);
    EXPECT_FLOAT_EQ(button->m_opacityFactor, 1.0f);
    button->setInitialY(900.0f);
    button->updateY(250.0f);
    EXPECT_FLOAT_EQ(button->getPositionY(), 650.0f);
    button->updateY(-40.0f);
    EXPECT_FLOAT_EQ(button->getPositionY(), 940.0f);
    m_layer->m_menu->addChild(button);
    button->activate();  // the empty callback is harmless
    EXPECT_EQ(LevelButton::create(nullptr), nullptr);
}

TEST_F(WidgetsTest, SpringReadsItsLayersFinger) {
    Spring spring;
    spring.m_extent = 3 * kH;
    spring.serviceSpring(1 / 60.0f);
    EXPECT_EQ(spring.m_state, Spring::kIdle) << "without a layer no finger is down";
    spring.setLayer(m_layer);
    headless().touchBegan({360, 800});
    spring.serviceSpring(1 / 60.0f);
    EXPECT_EQ(spring.m_state, Spring::kPressed);
    headless().touchMoved({360, 700});
    spring.serviceSpring(1 / 60.0f);
    spring.serviceSpring(1 / 60.0f);
    EXPECT_EQ(spring.m_position, 35.0f) << "pulled 100 points past the top";
    headless().touchEnded({360, 700});
    for (int i = 0; i < 100; ++i) spring.serviceSpring(1 / 60.0f);
    EXPECT_EQ(spring.m_position, 0.0f);
    EXPECT_FALSE(spring.springBusy());
}

}  // namespace
