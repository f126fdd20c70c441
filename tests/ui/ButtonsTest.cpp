// The play screen's buttons: taps, presses that slide off or last two seconds, the disabled
// fade, overlapping and off-screen buttons, the hit box, the glide in from the edges, and the
// particle burst.
#include "UiFixture.h"

#include "ui/Button.h"
#include "ui/ButtonManager.h"
#include "ui/ParticleBurst.h"
#include "ui/TLabel.h"
#include "ui/TLayer.h"
#include "ui/TSprite.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <vector>

namespace {

constexpr const char* kClick = "ping2_50.mp3";

class ButtonsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        start();
    }
    // A fresh screen, manager and no buttons (after screen() the old nodes are gone).
    void start() {
        m_buttons.clear();
        m_layer = createNode<TLayer>();
        show(m_layer);
        m_manager = std::make_unique<ButtonManager>();
        m_manager->setLayer(m_layer);
        m_fired.clear();
        static_cast<void>(takeEffects());
    }
    Button* addButton(float x, float y, int userValue = 0) {
        m_buttons.push_back(std::make_unique<Button>("menu-button-small", "menu-button-small-hi", m_layer));
        Button* button = m_buttons.back().get();
        button->setXY(x, y);
        button->m_userValue = userValue;
        button->m_callback = [this](int value, Button* b) { m_fired.push_back({value, b}); };
        m_manager->addButton(button);
        return button;
    }
    // One frame as the level runs it.
    void frame(int frames = 1, bool touchEnabled = true) {
        for (int i = 0; i < frames; ++i) {
            m_manager->service(touchEnabled);
            m_manager->render();
            step();
        }
    }
    void tap(Vec2 p, int heldFrames = 1) {
        headless().touchBegan(p);
        frame(heldFrames);
        headless().touchEnded(p);
        frame();
    }

    struct Fired {
        int value;
        Button* button;
    };
    TLayer* m_layer = nullptr;
    std::unique_ptr<ButtonManager> m_manager;
    std::vector<std::unique_ptr<Button>> m_buttons;
    std::vector<Fired> m_fired;
};

TEST_F(ButtonsTest, ATapReleasedOnTheButtonFiresOnceWithTheClick) {
    Button* button = addButton(360, 640, 7);
    frame();
    tap({360, 640});
    ASSERT_EQ(m_fired.size(), 1u);
    EXPECT_EQ(m_fired[0].value, 7);
    EXPECT_EQ(m_fired[0].button, button);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{kClick});
    EXPECT_FALSE(button->m_pressed);
    EXPECT_EQ(button->m_pressFrames, 0);
    frame(5);
    EXPECT_EQ(m_fired.size(), 1u) << "a release fires once";

    button->m_silent = 1;
    tap({360, 640});
    EXPECT_EQ(m_fired.size(), 2u);
    EXPECT_TRUE(takeEffects().empty()) << "a silent button fires without the click";
}

// The level stops servicing its buttons while a piece is dragged and settles; a tap that
// begins in that time, after the drag's own touch ended unseen, still presses its button.
TEST_F(ButtonsTest, ATouchThatBeganWhileUnservicedIsANewPress) {
    addButton(360, 640, 3);
    frame();
    headless().touchBegan({100, 100});
    frame();
    headless().touchEnded({100, 100});
    step();
    headless().touchBegan({360, 640});
    step();
    frame();
    headless().touchEnded({360, 640});
    frame();
    ASSERT_EQ(m_fired.size(), 1u);
    EXPECT_EQ(m_fired[0].value, 3);
}

TEST_F(ButtonsTest, APressFiresOnlyWhenReleasedWithinTwoSeconds) {
    struct Case {
        int held;
        bool fires;
    } cases[] = {{1, true}, {119, true}, {120, false}, {200, false}};
    for (const Case& c : cases) {
        start();
        Button* button = addButton(360, 640);
        headless().touchBegan({360, 640});
        frame(c.held);
        EXPECT_TRUE(button->m_pressed);
        EXPECT_EQ(button->m_pressFrames, c.held);
        headless().touchEnded({360, 640});
        frame();
        EXPECT_EQ(m_fired.size(), c.fires ? 1u : 0u) << "held " << c.held << " frames";
        EXPECT_EQ(takeEffects().size(), c.fires ? 1u : 0u);
        EXPECT_EQ(button->m_pressFrames, 0);
    }
}

TEST_F(ButtonsTest, APressThatSlidesOffIsCancelledForGood) {
    Button* button = addButton(360, 640);
    headless().touchBegan({360, 640});
    frame(3);
    headless().touchMoved({360, 900});
    frame();
    EXPECT_FALSE(button->m_pressed);
    EXPECT_EQ(button->m_pressFrames, 0);
    headless().touchMoved({360, 640});  // back on before the release
    frame(3);
    EXPECT_FALSE(button->m_pressed) << "sliding back does not re-arm the press";
    headless().touchEnded({360, 640});
    frame();
    EXPECT_TRUE(m_fired.empty());
    EXPECT_TRUE(takeEffects().empty());
    tap({360, 640});
    EXPECT_EQ(m_fired.size(), 1u) << "the next press works again";
}

TEST_F(ButtonsTest, APressStartedOffTheButtonNeverFiresIt) {
    addButton(360, 640);
    headless().touchBegan({100, 100});
    frame();
    headless().touchMoved({360, 640});
    frame(2);
    headless().touchEnded({360, 640});
    frame();
    EXPECT_TRUE(m_fired.empty());
}

TEST_F(ButtonsTest, ADisabledButtonIsDimAtOnceDeafAndFadesBackWhenEnabled) {
    Button* button = addButton(360, 640);
    frame();
    EXPECT_EQ(button->m_sprite->getOpacity(), 255);
    button->setEnabled(false);
    frame();
    EXPECT_EQ(button->m_sprite->getOpacity(), 102) << "0.4 of full at once";
    tap({360, 640});
    EXPECT_TRUE(m_fired.empty());
    EXPECT_EQ(button->m_sprite->getOpacity(), 102);
    button->setEnabled(true);
    int previous = 102;
    for (int i = 1; i <= 15; ++i) {
        frame();
        const int opacity = button->m_sprite->getOpacity();
        EXPECT_GT(opacity, previous) << "frame " << i;
        if (i < 15) {
            EXPECT_LT(opacity, 255) << "frame " << i;
        }
        previous = opacity;
    }
    EXPECT_EQ(previous, 255) << "back to full over 15 frames";
    tap({360, 640});
    EXPECT_EQ(m_fired.size(), 1u);
}

TEST_F(ButtonsTest, OfTwoOverlappingButtonsTheFirstAddedWins) {
    Button* first = addButton(360, 640, 1);
    Button* second = addButton(380, 650, 2);
    tap({370, 645});
    ASSERT_EQ(m_fired.size(), 1u);
    EXPECT_EQ(m_fired[0].button, first);
    first->m_callback = nullptr;  // a button without a callback takes no part
    tap({370, 645});
    ASSERT_EQ(m_fired.size(), 2u);
    EXPECT_EQ(m_fired[1].button, second);
}

TEST_F(ButtonsTest, TheHitBoxIsStrictAndItsTopFollowsTheOddHeight) {
    Button* button = addButton(300, 400);
    button->setWH(100, 51);  // half sizes 50 and 25: x in (250, 350), y in (375, 426)
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {{300, 400, true}, {251, 400, true}, {250, 400, false}, {349, 400, true}, {350, 400, false},
                 {300, 376, true}, {300, 375, false}, {300, 425, true}, {300, 426, false}};
    for (const Case& c : cases) {
        m_fired.clear();
        tap({static_cast<float>(c.x), static_cast<float>(c.y)});
        EXPECT_EQ(m_fired.size(), c.hit ? 1u : 0u) << c.x << "," << c.y;
    }
    button->m_hitAnywhere = true;
    m_fired.clear();
    tap({5, 5});
    EXPECT_EQ(m_fired.size(), 1u);
}

TEST_F(ButtonsTest, AButtonOffScreenIsNotDrawn) {
    Button* button = addButton(360, 640);
    const float w = button->m_hitW;
    const float h = button->m_hitH;
    struct Case {
        float x, y;
        bool on;
    } cases[] = {{360, 640, true},       {-w - 1, 640, false}, {-w + 1, 640, true},  {721, 640, false},
                 {720, 640, true},       {360, 1281, false},   {360, 1280, true},    {360, -h - 1, false},
                 {360, -h + 1, true}};
    for (const Case& c : cases) {
        button->m_sprite->setPosition(-7, -7);
        button->setXY(c.x, c.y);
        m_manager->render();
        EXPECT_EQ(button->m_onScreen, c.on) << c.x << "," << c.y;
        EXPECT_EQ(button->m_sprite->getPosition(), c.on ? Vec2(c.x, c.y) : Vec2(-7, -7));
    }
    button->m_drawn = false;
    button->m_sprite->setPosition(-7, -7);
    button->setXY(100, 100);
    m_manager->render();
    EXPECT_TRUE(button->m_onScreen);
    EXPECT_EQ(button->m_sprite->getPosition(), Vec2(-7, -7)) << "an undrawn button is only measured";
}

TEST_F(ButtonsTest, ButtonsAreSizedToTheScreenAndCaptionedBesideOrBelow) {
    for (const bool landscape : {false, true}) {
        screen(landscape ? 1280 : 720, landscape ? 720 : 1280);
        start();
        Button* button = addButton(400, 300);
        if (landscape) {
            EXPECT_FLOAT_EQ(button->m_hitH, 72.0f) << "a tenth of the height";
        } else {
            EXPECT_FLOAT_EQ(button->m_hitW, 72.0f) << "a tenth of the width";
        }
        EXPECT_FLOAT_EQ(button->m_drawW, button->m_hitW);
        EXPECT_FLOAT_EQ(button->m_drawH, button->m_hitH);
        EXPECT_EQ(button->m_sprite->getGlobalZOrder(), 100.0f);
        EXPECT_EQ(button->m_sprite->getParent(), m_layer);
        button->setText("12");
        button->setText("13");
        ASSERT_NE(button->m_caption, nullptr);
        EXPECT_EQ(button->m_caption->getString(), "13");
        EXPECT_FLOAT_EQ(button->m_caption->getFontSize(), 0.5f * button->m_hitW);
        EXPECT_EQ(button->m_caption->getOutlineWidth(), 2);
        m_manager->render();
        const Vec2 expected = landscape ? Vec2(400 + 0.8f * button->m_hitW, 300) : Vec2(400, 300 - 0.8f * button->m_hitH);
        EXPECT_EQ(button->m_caption->getPosition(), expected);
        button->kill();
        EXPECT_FALSE(button->m_alive);
        EXPECT_EQ(button->m_sprite, nullptr);
        EXPECT_EQ(m_layer->getChildByName("menu-button-small"), nullptr);
        m_manager->render();  // a dead button is skipped
    }
}

TEST_F(ButtonsTest, ButtonsGlideInFromTheNearestEdgeAndIgnoreTouchesMeanwhile) {
    struct Case {
        int w, h;
        float extent;
        int frames;
    } cases[] = {{720, 1280, 0.12f * 1280, 30}, {1280, 720, 0.18f * 1280, 45}};
    for (const Case& c : cases) {
        screen(c.w, c.h);
        start();
        SCOPED_TRACE(c.w);
        EXPECT_FLOAT_EQ(ButtonManager::s_BUTTON_DUCK_EXTENT, c.extent);
        const bool landscape = c.w > c.h;
        Button* low = addButton(landscape ? 300 : 360, landscape ? 360 : 300);
        Button* high = addButton(landscape ? 900 : 360, landscape ? 360 : 900);
        m_manager->m_duckOffset = ButtonManager::s_BUTTON_DUCK_EXTENT;
        m_manager->m_duckState = ButtonManager::kDuckIn;
        m_manager->render();
        const Vec2 push = landscape ? Vec2(c.extent, 0) : Vec2(0, c.extent);
        EXPECT_EQ(low->m_sprite->getPosition(), Vec2(low->m_posX, low->m_posY) - push);
        EXPECT_EQ(high->m_sprite->getPosition(), Vec2(high->m_posX, high->m_posY) + push);
        headless().touchBegan({high->m_posX, high->m_posY});
        int frames = 0;
        while (m_manager->m_duckState != ButtonManager::kDuckRest && frames < 1000) {
            frame();
            ++frames;
            EXPECT_FALSE(high->m_pressed) << "no tracking while gliding";
        }
        // One step per frame, then at rest; the sum of the steps may fall a hair short of the
        // extent, which takes one more (short) step.
        EXPECT_GE(frames, c.frames + 1);
        EXPECT_LE(frames, c.frames + 2);
        EXPECT_EQ(m_manager->m_duckOffset, 0.0f);
        m_manager->render();
        EXPECT_EQ(low->m_sprite->getPosition(), Vec2(low->m_posX, low->m_posY));
        EXPECT_EQ(high->m_sprite->getPosition(), Vec2(high->m_posX, high->m_posY));
        headless().touchEnded({high->m_posX, high->m_posY});
        frame();
        EXPECT_TRUE(m_fired.empty());
        tap({high->m_posX, high->m_posY});
        EXPECT_EQ(m_fired.size(), 1u) << "at rest the buttons work";
    }
}

TEST_F(ButtonsTest, ButtonsGlideOutToTheExtent) {
    Button* low = addButton(360, 300);
    m_manager->m_duckState = ButtonManager::kDuckOut;
    frame(40);
    EXPECT_EQ(m_manager->m_duckState, ButtonManager::kDuckRest);
    EXPECT_GE(m_manager->m_duckOffset, ButtonManager::s_BUTTON_DUCK_EXTENT);
    EXPECT_FLOAT_EQ(low->m_sprite->getPositionY(), 300 - m_manager->m_duckOffset);
}

TEST_F(ButtonsTest, TouchesOffOrAReleaseWaitKeepButtonsUnpressed) {
    Button* button = addButton(360, 640);
    headless().touchBegan({360, 640});
    frame(3, false);
    EXPECT_FALSE(button->m_pressed) << "touches switched off";
    headless().touchEnded({360, 640});
    frame();
    m_manager->m_releaseWait = true;
    headless().touchBegan({360, 640});
    frame(3);
    EXPECT_FALSE(button->m_pressed) << "waiting for the finger that opened the screen to lift";
    EXPECT_TRUE(m_manager->m_releaseWait);
    headless().touchEnded({360, 640});
    frame();
    EXPECT_FALSE(m_manager->m_releaseWait);
    EXPECT_TRUE(m_fired.empty());
    tap({360, 640});
    EXPECT_EQ(m_fired.size(), 1u);
}

TEST_F(ButtonsTest, TheManagerHoldsAtMost128Buttons) {
    for (int i = 0; i < 130; ++i) addButton(10, 10);
    EXPECT_EQ(m_manager->m_count, ButtonManager::kMaxButtons);
    EXPECT_EQ(m_manager->m_items[127], m_buttons[127].get());
    m_buttons[0]->m_pressed = true;
    m_manager->resetButtons();
    EXPECT_FALSE(m_buttons[0]->m_pressed);
}

TEST_F(ButtonsTest, ABurstOfParticlesFadesOutEachAtItsOwnPace) {
    // TACKLO_SEED replays a run.
    const char* given = std::getenv("TACKLO_SEED");
    const auto seed = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                            : static_cast<unsigned>(std::time(nullptr));
    std::cout << "particle seed " << seed << " (TACKLO_SEED=" << seed << " replays it)\n";
    std::srand(seed);
    setButtonScale(2.0f);
    _spectrum burst;
    const std::size_t before = m_layer->getChildrenCount();
    burst.setup(m_layer, "cup", 22, 300, 500);
    EXPECT_EQ(m_layer->getChildrenCount(), before + 22);
    std::vector<int> lifetime(22);
    for (int i = 0; i < 22; ++i) {
        const _spectrum::Particle& p = burst.m_particles[i];
        ASSERT_TRUE(p.active);
        EXPECT_EQ(p.alpha, 255);
        EXPECT_GE(p.alphaStep, 1);
        EXPECT_LE(p.alphaStep, 6);
        EXPECT_GE(p.speed, 6);
        EXPECT_LE(p.speed, 11);
        EXPECT_EQ(p.sprite->getScale(), 1.0f) << "half the button scale";
        EXPECT_EQ(p.sprite->getGlobalZOrder(), 3.0f);
        lifetime[i] = (255 + p.alphaStep - 1) / p.alphaStep;
    }
    EXPECT_FALSE(burst.m_particles[22].active);
    const _spectrum::Particle first = burst.m_particles[0];
    burst.ServiceAndRender();
    const float radians = first.angle * 3.14159265f / 180.0f;
    EXPECT_NEAR(burst.m_particles[0].x, 300 + std::sin(radians) * static_cast<float>(first.speed), 1e-3);
    EXPECT_NEAR(burst.m_particles[0].y, 500 + std::cos(radians) * static_cast<float>(first.speed), 1e-3);
    EXPECT_EQ(burst.m_particles[0].sprite->getOpacity(), 255 - first.alphaStep);
    EXPECT_FLOAT_EQ(burst.m_particles[0].sprite->getRotation(), static_cast<float>(first.speed));
    int frames = 1;
    for (; frames < 300; ++frames) {
        for (int i = 0; i < 22; ++i) {
            EXPECT_EQ(burst.m_particles[i].active, frames < lifetime[i]) << "particle " << i << " frame " << frames;
        }
        bool any = false;
        for (const auto& p : burst.m_particles) any = any || p.active;
        if (!any) break;
        burst.ServiceAndRender();
    }
    EXPECT_GE(frames, 43);
    EXPECT_LE(frames, 255);
    EXPECT_EQ(m_layer->getChildrenCount(), before) << "every faded particle left the layer";

    burst.setup(m_layer, "cup", 40, 0, 0);
    int active = 0;
    for (const auto& p : burst.m_particles) active += p.active ? 1 : 0;
    EXPECT_EQ(active, 32);
    burst.reset();
    burst.ServiceAndRender();
    for (const auto& p : burst.m_particles) EXPECT_FALSE(p.active);
    EXPECT_EQ(m_layer->getChildrenCount(), before + 32) << "a reset leaves the sprites where they are";
}

}  // namespace
