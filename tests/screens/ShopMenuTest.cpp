// The shop driven by taps: purchases against a table of credit totals with the progress file
// read back after each, the floaters, the dimmed buttons and their notes, the rewarded video
// with its wait, the reason a greyed-out video button gives, and its consent step, the credit
// grant as the activity delivers it (from another thread too, and after the shop has closed),
// leaving by button and Back key, and rotation.
#include "ShopFixture.h"

#include "platform/activity/ActivityHooks.h"
#include "platform/activity/DesktopActivity.h"
#include "platform/activity/JavaCall.h"
#include "platform/app/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Scene.h"
#include "progress/State.h"
#include "progress/StateFile.h"
#include "screens/GDPRMenuLayer.h"
#include "screens/ShopMenu.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"

#include <thread>

namespace {

constexpr const char* kEarn = "Collect gems and creatures to earn credits";
constexpr const char* kSave = "Collect more gems and creatures to save up your credits";
constexpr const char* kBoughtSound = "kerchange3.mp3";

class ShopMenuTest : public ShopFixture {
protected:
    void openShop() {
        open(ShopMenu::createScene());
        ASSERT_NE(g_ShopMenu, nullptr);
        shop = g_ShopMenu;
        static_cast<void>(takeEffects());
    }
    void setProgress(int credits, int hints, int bombs) {
        g_state->m_credits = credits;
        g_state->m_hints = hints;
        g_state->m_bombs = bombs;
        ASSERT_TRUE(g_state->writeStateFile());
    }
    [[nodiscard]] std::vector<std::string> floaterTexts() const {
        std::vector<std::string> texts;
        for (const Node* child : shop->m_floaterNode->getChildren()) {
            if (const auto* label = dynamic_cast<const Label*>(child)) texts.push_back(label->getString());
        }
        return texts;
    }
    // The desktop activity answers from here on, with the globals made again on it.
    void useDesktopActivity() {
        JavaCall::setBackend(std::make_unique<DesktopActivity>());
        restart(720, 1280);
    }
    void closeShop() {
        headless().pressKey(KeyCode::KEY_BACK);
        step(2);
        shop = nullptr;
    }

    ShopMenu* shop = nullptr;
};

struct Purchase {
    const char* name;
    int credits, hints, bombs;
    bool bomb;  // which button is pressed
    int creditsAfter, hintsAfter, bombsAfter;
    const char* message;  // the message box, or null
    const char* floater;  // the floating text, or null
};

// Prices: a hint 10 credits, a bomb 50; counters stop at the progress file's limit.
const Purchase kPurchases[] = {
    {"no credits, hint", 0, 0, 0, false, 0, 0, 0, kEarn, nullptr},
    {"no credits, bomb", 0, 2, 1, true, 0, 2, 1, kEarn, nullptr},
    {"one short of a hint", 9, 0, 0, false, 9, 0, 0, kSave, nullptr},
    {"exactly a hint", 10, 0, 0, false, 0, 1, 0, nullptr, "Hint bought!"},
    {"more than a hint", 35, 4, 2, false, 25, 5, 2, nullptr, "Hint bought!"},
    {"one short of a bomb", 49, 0, 0, true, 49, 0, 0, kSave, nullptr},
    {"a hint's price, bomb", 10, 0, 0, true, 10, 0, 0, kSave, nullptr},
    {"exactly a bomb", 50, 0, 0, true, 0, 0, 1, nullptr, "Bomb bought!"},
    {"more than a bomb", 77, 1, 3, true, 27, 1, 4, nullptr, "Bomb bought!"},
    {"hints at their limit", 100, kCounterLimit, 0, false, 100, kCounterLimit, 0, nullptr, nullptr},
    {"bombs at their limit", 100, 0, kCounterLimit, true, 100, 0, kCounterLimit, nullptr, nullptr},
};

TEST_F(ShopMenuTest, PurchasesChangeTheProgressAndTheFileOrAreRefusedWithTheirMessage) {
    for (const Purchase& p : kPurchases) {
        SCOPED_TRACE(p.name);
        restart(720, 1280);
        setProgress(p.credits, p.hints, p.bombs);
        openShop();
        tapNode(p.bomb ? shop->m_bombButton : shop->m_hintButton);
        step();

        EXPECT_EQ(g_state->m_credits, p.creditsAfter);
        EXPECT_EQ(g_state->m_hints, p.hintsAfter);
        EXPECT_EQ(g_state->numBombs(), p.bombsAfter);
        ProgressRecord onDisk;
        ASSERT_TRUE(readBack(onDisk));
        EXPECT_EQ(onDisk.m_credits, p.creditsAfter);
        EXPECT_EQ(onDisk.m_hints, p.hintsAfter);
        EXPECT_EQ(onDisk.m_bombs, p.bombsAfter);

        const std::vector<std::string> shown = messages();
        if (p.message) {
            EXPECT_EQ(shown, std::vector<std::string>{p.message});
        } else {
            EXPECT_TRUE(shown.empty());
        }
        const std::vector<std::string> floating = floaterTexts();
        if (p.floater) {
            EXPECT_EQ(floating, std::vector<std::string>{p.floater});
            EXPECT_EQ(takeEffects().back(), kBoughtSound);
        } else {
            EXPECT_TRUE(floating.empty());
        }
        EXPECT_EQ(shop->m_totalLabel->getString(), "Credits: " + std::to_string(p.creditsAfter));
        EXPECT_EQ(shop->m_hintLabel->getString(), "x " + std::to_string(p.hintsAfter));
        EXPECT_EQ(shop->m_bombLabel->getString(), "x " + std::to_string(p.bombsAfter));
    }
}

TEST_F(ShopMenuTest, ASixthQuickPurchaseBuysWithoutAFloaterWhileFiveRise) {
    setProgress(60, 0, 0);
    openShop();
    for (int i = 0; i < 6; ++i) tapNode(shop->m_hintButton);
    EXPECT_EQ(g_state->m_hints, 6);
    EXPECT_EQ(g_state->m_credits, 0);
    EXPECT_EQ(floaterTexts().size(), 5u);
    // The first floater rises from just above the hint button.
    const Floater& first = shop->m_floaters[0];
    EXPECT_TRUE(first.m_active);
    EXPECT_GT(first.m_y, shop->m_hintButton->getPositionY());
    // Once they have faded the node is empty and the slots free again.
    step(400);
    EXPECT_TRUE(floaterTexts().empty());
    for (const Floater& floater : shop->m_floaters) EXPECT_FALSE(floater.m_active);
}

// A purchase the credits do not pay for looks unavailable (the bomb as well as the hint: a player
// reads a lit button as one that will buy), and its note says how many credits are still to
// collect. The button still takes a press, which tells how credits are earned (the purchase
// table above).
TEST_F(ShopMenuTest, APurchaseTheCreditsDoNotPayForLooksUnavailableAndSaysWhatIsMissing) {
    struct Case {
        int credits;
        bool hintAvailable, bombAvailable;
        const char* hintNote;
        const char* bombNote;
    };
    const Case cases[] = {
        {0, false, false, "A hint costs 10 credits: collect 10 more", "A puzzle bomb costs 50 credits: collect 50 more"},
        {9, false, false, "A hint costs 10 credits: collect 1 more", "A puzzle bomb costs 50 credits: collect 41 more"},
        {10, true, false, "A hint costs 10 credits", "A puzzle bomb costs 50 credits: collect 40 more"},
        {49, true, false, "A hint costs 10 credits", "A puzzle bomb costs 50 credits: collect 1 more"},
        {50, true, true, "A hint costs 10 credits", "A puzzle bomb costs 50 credits"},
    };
    auto note = [this](const char* name) {
        const auto* label = dynamic_cast<const Label*>(shop->getChildByName(name));
        return label ? label->getString() : std::string("(no note)");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.credits);
        restart(720, 1280);
        setProgress(c.credits, 0, 0);
        openShop();
        step();
        EXPECT_EQ(shop->m_hintButton->isTAvail(), c.hintAvailable);
        EXPECT_EQ(shop->m_bombButton->isTAvail(), c.bombAvailable);
        EXPECT_EQ(shop->m_hintButton->getOpacity(), c.hintAvailable ? 255 : 90);
        EXPECT_EQ(shop->m_bombButton->getOpacity(), c.bombAvailable ? 255 : 90);
        EXPECT_TRUE(shop->m_hintButton->isEnabled() && shop->m_bombButton->isEnabled()) << "both still take a press";
        EXPECT_EQ(note("hintNote"), c.hintNote);
        EXPECT_EQ(note("bombNote"), c.bombNote);
    }
    // Spending the last of them changes the look at once.
    restart(720, 1280);
    setProgress(10, 0, 0);
    openShop();
    tapNode(shop->m_hintButton);
    step();
    EXPECT_FALSE(shop->m_hintButton->isTAvail());
    EXPECT_EQ(note("hintNote"), "A hint costs 10 credits: collect 10 more");
}

TEST_F(ShopMenuTest, AnIdleShopDrawsItsTextsOnceAndAPurchaseRedrawsOnlyWhatChanged) {
    restart(720, 1280, true);
    setProgress(20, 0, 0);
    openShop();
    step(5);
    const unsigned settled = Label::totalRasterCount();
    step(60);
    EXPECT_EQ(Label::totalRasterCount(), settled);
    tapNode(shop->m_hintButton);
    step(2);
    // The total, the hint count, the new floater and the bomb's note (now 40 credits to
    // collect); the bomb count and the hint's note stay as they were.
    EXPECT_EQ(Label::totalRasterCount(), settled + 4);
}

TEST_F(ShopMenuTest, WithoutAReadyVideoTheVideoButtonWaitsAndExplains) {
    openShop();
    EXPECT_FALSE(shop->m_videoButton->isEnabled());
    EXPECT_EQ(shop->m_videoButton->getOpacity(), 128);
    ASSERT_NE(shop->m_videoInfo, nullptr);
    EXPECT_EQ(shop->m_videoInfo->getString(), "No video to watch right now");
    tapNode(shop->m_videoButton);
    EXPECT_EQ(m_videosShown, 0);

    m_rewardReady = true;
    step();
    EXPECT_TRUE(shop->m_videoButton->isEnabled());
    EXPECT_EQ(shop->m_videoButton->getOpacity(), 255);
    EXPECT_EQ(shop->m_videoInfo->getString(), "Watch a short video to earn 30 credits");
    // Once asked for, the video is under way and the button waits for the next one again.
    tapNode(shop->m_videoButton);
    EXPECT_EQ(m_videosShown, 1);
    EXPECT_EQ(shop->m_videoInfo->getString(), "No video to watch right now");
}

TEST_F(ShopMenuTest, AStartedVideoKeepsTheButtonOffForASecondAndUntilTheNextIsReady) {
    m_rewardReady = true;
    openShop();
    tapNode(shop->m_videoButton);
    EXPECT_EQ(m_videosShown, 1);
    EXPECT_FALSE(shop->m_videoButton->isEnabled());
    EXPECT_EQ(shop->m_videoButton->getOpacity(), 128);
    // The activity still reports a video ready, but the second has not passed.
    step(50);
    EXPECT_FALSE(shop->m_videoButton->isEnabled());
    tapNode(shop->m_videoButton);
    EXPECT_EQ(m_videosShown, 1);
    m_rewardReady = false;
    step(30);
    EXPECT_FALSE(shop->m_videoButton->isEnabled());
    m_rewardReady = true;
    step();
    EXPECT_TRUE(shop->m_videoButton->isEnabled());
}

TEST_F(ShopMenuTest, AnEUPlayerWithConsentAndNoVideoCannotPressIt) {
    m_eu = true;
    g_state->m_consent = 1;
    openShop();
    EXPECT_FALSE(shop->m_videoButton->isEnabled());
    EXPECT_EQ(shop->m_videoButton->getOpacity(), 128);
}

TEST_F(ShopMenuTest, TheCreditGrantArrivesThroughTheActivityOncePerCallOnTheMainThread) {
    useDesktopActivity();
    setProgress(5, 0, 0);
    openShop();
    DesktopActivity* activity = JavaCall::desktopActivity();
    ASSERT_NE(activity, nullptr);
    // The desktop has no ad network: no video is ever ready, so the button waits.
    EXPECT_FALSE(shop->m_videoButton->isEnabled());

    EXPECT_TRUE(activity->grantReward());
    step();
    EXPECT_EQ(g_state->m_credits, 35);
    EXPECT_EQ(shop->m_totalLabel->getString(), "Credits: 35");
    ProgressRecord onDisk;
    ASSERT_TRUE(readBack(onDisk));
    EXPECT_EQ(onDisk.m_credits, 35);

    // The activity's own thread: nothing changes until the main thread's next frame.
    std::thread videoThread([] {
        ActivityHooks::creditBoost();
        ActivityHooks::creditBoost();
    });
    videoThread.join();
    EXPECT_EQ(g_state->m_credits, 35);
    step();
    EXPECT_EQ(g_state->m_credits, 95);
    step(5);
    EXPECT_EQ(g_state->m_credits, 95);
    ASSERT_TRUE(readBack(onDisk));
    EXPECT_EQ(onDisk.m_credits, 95);
}

TEST_F(ShopMenuTest, ARewardAfterTheShopClosedStillPaysAndIsSaved) {
    useDesktopActivity();
    setProgress(0, 0, 0);
    openShop();
    closeShop();
    EXPECT_EQ(g_ShopMenu, nullptr);
    EXPECT_EQ(stackSize(), 1u);

    ASSERT_TRUE(JavaCall::desktopActivity()->grantReward());
    step();
    EXPECT_EQ(g_state->m_credits, 30);
    ProgressRecord onDisk;
    ASSERT_TRUE(readBack(onDisk));
    EXPECT_EQ(onDisk.m_credits, 30);
}

TEST_F(ShopMenuTest, CreditsStopAtTheFileLimit) {
    setProgress(kCounterLimit - 10, 0, 0);
    openShop();
    eng_creditboost();
    step();
    EXPECT_EQ(g_state->m_credits, kCounterLimit);
    ProgressRecord onDisk;
    ASSERT_TRUE(readBack(onDisk));
    EXPECT_EQ(onDisk.m_credits, kCounterLimit);
}

TEST_F(ShopMenuTest, BackButtonAndBackKeyLeaveOnceToTheScreenBelow) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "Back key" : "back button");
        restart(720, 1280);
        openShop();
        ASSERT_EQ(stackSize(), 2u);
        if (key) {
            // Two presses before the frame ends must not pop the screen below as well.
            headless().keyReleased(KeyCode::KEY_BACK);
            headless().keyReleased(KeyCode::KEY_BACK);
            step();
        } else {
            tapNode(shop->m_backButton);
        }
        step();
        EXPECT_EQ(stackSize(), 1u);
        EXPECT_EQ(Director::instance().getRunningScene(), m_bottom->getScene());
        EXPECT_EQ(g_ShopMenu, nullptr);
        EXPECT_EQ(takeEffects(), std::vector<std::string>{"ping2_50.mp3"});
    }
}

TEST_F(ShopMenuTest, LeavingToAPuzzleInPlayBringsBackTheBanner) {
    g_state->m_inLevel = 1;
    openShop();
    EXPECT_FALSE(m_bannerShown);
    closeShop();
    EXPECT_TRUE(m_bannerShown);
}

TEST_F(ShopMenuTest, AnEUPlayerWithoutConsentAnswersTheAgeQuestionFirst) {
    m_eu = true;
    m_rewardReady = true;
    openShop();
    tapNode(shop->m_videoButton);
    step();
    EXPECT_EQ(m_videosShown, 0);
    ASSERT_NE(g_GDPRLayer, nullptr);
    EXPECT_NE(shop->getChildByName(ShopMenu::kGDPRName), nullptr);
    EXPECT_FALSE(shop->m_menu->isEnabled());
    for (const TButton* button : {shop->m_videoButton, shop->m_bombButton, shop->m_hintButton}) {
        EXPECT_EQ(button->getOpacity(), 16);
    }
    // The shop's Back key waits for the answer too.
    headless().pressKey(KeyCode::KEY_BACK);
    step();
    EXPECT_EQ(stackSize(), 2u);

    tapNode(g_GDPRLayer->m_rightButton);
    step();
    EXPECT_EQ(m_ageBands, std::vector<int>{3});
    EXPECT_EQ(g_GDPRLayer, nullptr);
    EXPECT_EQ(shop->getChildByName(ShopMenu::kGDPRName), nullptr);
    EXPECT_TRUE(shop->m_menu->isEnabled());
    EXPECT_TRUE(shop->m_videoButton->isEnabled());
    EXPECT_EQ(shop->m_videoButton->getOpacity(), 255);
    // After the dialog the purchases work again.
    tapNode(shop->m_hintButton);
    EXPECT_EQ(g_state->m_hints, 1);
}

TEST_F(ShopMenuTest, TurningRebuildsTheShopAndKeepsAnOpenQuestion) {
    setProgress(30, 0, 0);
    m_eu = true;
    openShop();
    tapNode(shop->m_hintButton);
    ASSERT_TRUE(shop->m_floaters[0].m_active);
    tapNode(shop->m_videoButton);
    ASSERT_NE(g_GDPRLayer, nullptr);

    turn(1280, 720);
    EXPECT_TRUE(shop->m_landscape);
    for (const Floater& floater : shop->m_floaters) EXPECT_FALSE(floater.m_active);
    EXPECT_EQ(shop->m_totalLabel->getString(), "Credits: 20");
    ASSERT_NE(g_GDPRLayer, nullptr);
    EXPECT_NE(shop->getChildByName(ShopMenu::kGDPRName), nullptr);
    EXPECT_FALSE(shop->m_menu->isEnabled());
    // The new dialog is laid out for the new shape.
    EXPECT_FLOAT_EQ(g_GDPRLayer->m_panelWidth, 640.0f);

    tapNode(g_GDPRLayer->m_leftButton);
    step();
    EXPECT_EQ(m_ageBands, std::vector<int>{1});
    EXPECT_TRUE(shop->m_menu->isEnabled());
    turn(720, 1280);
    EXPECT_FALSE(shop->m_landscape);
    EXPECT_EQ(g_GDPRLayer, nullptr);
}

}  // namespace
