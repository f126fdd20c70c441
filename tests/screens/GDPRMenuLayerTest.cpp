// The consent dialog on its paths: not asked outside the EU or once answered, asked by the
// splash on a first run and by the shop before a video, answered with the age band handed to
// the activity and remembered across runs, the privacy link, the Back key, and its layout
// inside the panel at every screen size.
#include "ShopFixture.h"

#include "platform/activity/DesktopActivity.h"
#include "platform/activity/JavaCall.h"
#include "platform/app/Director.h"
#include "platform/events/KeyCode.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "progress/State.h"
#include "screens/GDPRMenuLayer.h"
#include "screens/ShopMenu.h"
#include "screens/SplashMenu.h"
#include "services/WebAddresses.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"

namespace {

class GDPRMenuLayerTest : public ShopFixture {
protected:
    // The splash as start-up runs it, with its first frame (sheets, and the question if due).
    void openSplash() {
        Director::instance().replaceScene(SplashMenu::createScene());
        step(2);
        ASSERT_NE(g_SplashMenu, nullptr);
    }
    [[nodiscard]] bool splashDialogOpen() const {
        return g_SplashMenu->getChildByName(SplashMenu::kGDPRName) != nullptr;
    }
    void useDesktopActivity() {
        JavaCall::setBackend(std::make_unique<DesktopActivity>());
        JavaCall::desktopActivity()->setUrlOpener([this](const std::string& url) {
            m_opened.push_back(url);
            return true;
        });
    }

    std::vector<std::string> m_opened;
};

TEST_F(GDPRMenuLayerTest, TheSplashDoesNotAskWhenTheActivityNeedsNoAge) {
    m_needsAge = false;
    openSplash();
    EXPECT_EQ(g_GDPRLayer, nullptr);
    EXPECT_FALSE(splashDialogOpen());
    EXPECT_TRUE(g_SplashMenu->m_readyButton->isEnabled());
    EXPECT_TRUE(g_SplashMenu->m_readyButton->isVisible());
}

TEST_F(GDPRMenuLayerTest, AFirstRunAnswersTheAgeOnTheSplashAndTheProgressIsWritten) {
    m_eu = true;
    m_needsAge = true;
    ASSERT_FALSE(FileUtils::instance().isFileExist(g_state->internalStatePath()));
    openSplash();
    ASSERT_NE(g_GDPRLayer, nullptr);
    EXPECT_TRUE(splashDialogOpen());
    EXPECT_FALSE(g_GDPRLayer->m_fromShop);
    EXPECT_FALSE(g_SplashMenu->m_readyButton->isVisible());
    EXPECT_FALSE(g_SplashMenu->m_menu->isEnabled());

    tapNode(g_GDPRLayer->m_middleButton);
    step();
    EXPECT_EQ(m_ageBands, std::vector<int>{2});
    EXPECT_EQ(m_firstBootCalls, 1);
    EXPECT_EQ(g_GDPRLayer, nullptr);
    EXPECT_FALSE(splashDialogOpen());
    EXPECT_TRUE(g_SplashMenu->m_menu->isEnabled());
    EXPECT_TRUE(g_SplashMenu->m_readyButton->isVisible());
    EXPECT_TRUE(g_SplashMenu->m_readyButton->isEnabled());
    EXPECT_EQ(g_SplashMenu->m_readyButton->getOpacity(), 255);
    EXPECT_TRUE(FileUtils::instance().isFileExist(g_state->internalStatePath()));
    EXPECT_EQ(takeEffects().front(), "ping2_50.mp3");
}

// The whole game plays from the keyboard, its first question too: Tab brings the focus onto the
// answers, an arrow moves it and Enter gives the answer. Before, the keys went to the screen's
// empty menu and a player without a mouse could not get past the first start.
TEST_F(GDPRMenuLayerTest, TheAgeIsAnsweredFromTheKeyboard) {
    m_needsAge = true;
    openSplash();
    ASSERT_NE(g_GDPRLayer, nullptr);
    headless().pressKey(KeyCode::KEY_TAB);
    step();
    EXPECT_EQ(g_GDPRLayer->m_keyFocus.focused(), g_GDPRLayer->m_leftButton) << "Tab starts at the first answer";
    headless().pressKey(KeyCode::KEY_DOWN_ARROW);
    step();
    EXPECT_EQ(g_GDPRLayer->m_keyFocus.focused(), g_GDPRLayer->m_middleButton);
    headless().pressKey(KeyCode::KEY_ENTER);
    step();
    EXPECT_EQ(m_ageBands, std::vector<int>{2});
    EXPECT_EQ(g_GDPRLayer, nullptr);
    EXPECT_TRUE(g_SplashMenu->m_readyButton->isEnabled());
}

TEST_F(GDPRMenuLayerTest, EachAgeButtonHandsOverItsBand) {
    struct Case {
        const char* name;
        int band;
    };
    for (const Case c : {Case{"left", 1}, Case{"middle", 2}, Case{"right", 3}}) {
        SCOPED_TRACE(c.name);
        restart(720, 1280);
        m_ageBands.clear();
        m_needsAge = true;
        openSplash();
        ASSERT_NE(g_GDPRLayer, nullptr);
        const Node* button = g_GDPRLayer->m_dialogMenu->getChildByName(c.name);
        ASSERT_NE(button, nullptr);
        tapNode(button);
        step();
        EXPECT_EQ(m_ageBands, std::vector<int>{c.band});
        EXPECT_EQ(g_GDPRLayer, nullptr);
    }
}

TEST_F(GDPRMenuLayerTest, TheAnswerIsRememberedAndNotAskedAgainNextRun) {
    useDesktopActivity();
    restart(720, 1280);
    openSplash();
    ASSERT_NE(g_GDPRLayer, nullptr);
    tapNode(g_GDPRLayer->m_rightButton);
    step();
    EXPECT_EQ(JavaCall::desktopActivity()->ageBand(), 3);
    EXPECT_TRUE(JavaCall::desktopActivity()->firstBootDone());

    // A new run: a fresh activity reads what the last one kept.
    useDesktopActivity();
    restart(720, 1280);
    openSplash();
    EXPECT_EQ(g_GDPRLayer, nullptr);
    EXPECT_FALSE(splashDialogOpen());
}

TEST_F(GDPRMenuLayerTest, TheDialogOverTheShopReturnsToTheShopNotTheSplash) {
    m_eu = true;
    openSplash();
    open(ShopMenu::createScene());
    ASSERT_NE(g_ShopMenu, nullptr);
    const bool splashReadyAllowed = g_SplashMenu->m_readyAllowed;
    tapNode(g_ShopMenu->m_videoButton);
    ASSERT_NE(g_GDPRLayer, nullptr);
    EXPECT_TRUE(g_GDPRLayer->m_fromShop);

    tapNode(g_GDPRLayer->m_leftButton);
    step();
    EXPECT_EQ(m_ageBands, std::vector<int>{1});
    EXPECT_EQ(g_GDPRLayer, nullptr);
    EXPECT_EQ(g_ShopMenu->getChildByName(ShopMenu::kGDPRName), nullptr);
    EXPECT_TRUE(g_ShopMenu->m_menu->isEnabled());
    EXPECT_EQ(g_SplashMenu->m_readyAllowed, splashReadyAllowed);
    EXPECT_FALSE(splashDialogOpen());
}

TEST_F(GDPRMenuLayerTest, AnEUPlayerWithConsentWatchesWithoutTheQuestion) {
    m_eu = true;
    m_rewardReady = true;
    g_state->m_consent = 1;
    open(ShopMenu::createScene());
    tapNode(g_ShopMenu->m_videoButton);
    EXPECT_EQ(g_GDPRLayer, nullptr);
    EXPECT_EQ(m_videosShown, 1);
}

TEST_F(GDPRMenuLayerTest, ThePrivacyLinkOpensTheConfiguredAddressThroughTheActivity) {
    useDesktopActivity();
    restart(720, 1280);
    openSplash();
    ASSERT_NE(g_GDPRLayer, nullptr);
    ASSERT_NE(g_GDPRLayer->m_privacyItem, nullptr);
    tapNode(g_GDPRLayer->m_privacyItem);
    EXPECT_EQ(m_opened, std::vector<std::string>{WebAddresses::kPrivacyPolicy});
    // The link leaves the question open.
    EXPECT_NE(g_GDPRLayer, nullptr);
}

TEST_F(GDPRMenuLayerTest, TheBackKeyDoesNotCloseTheDialog) {
    m_eu = true;
    open(ShopMenu::createScene());
    tapNode(g_ShopMenu->m_videoButton);
    ASSERT_NE(g_GDPRLayer, nullptr);
    headless().pressKey(KeyCode::KEY_BACK);
    step();
    EXPECT_NE(g_GDPRLayer, nullptr);
    EXPECT_TRUE(m_ageBands.empty());
}

TEST_F(GDPRMenuLayerTest, EverythingSitsInsideThePanelAtEverySize) {
    struct Size2 {
        int w, h;
    };
    for (const Size2 size : {Size2{720, 1280}, Size2{1280, 720}, Size2{1080, 2400}, Size2{2400, 1080},
                             Size2{2048, 1536}, Size2{1536, 2048}, Size2{800, 600}, Size2{600, 800}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        restart(size.w, size.h);
        m_eu = true;
        open(ShopMenu::createScene());
        tapNode(g_ShopMenu->m_videoButton);
        const GDPRMenuLayer* dialog = g_GDPRLayer;
        ASSERT_NE(dialog, nullptr);
        const Rect panel(dialog->m_panelLeft, dialog->m_panelBottom, dialog->m_panelWidth, dialog->m_panelHeight);
        const Node* items[] = {dialog->m_question, dialog->m_leftButton, dialog->m_middleButton, dialog->m_rightButton,
                               dialog->m_privacyItem};
        float previousBottom = panel.origin.y + panel.size.height;
        for (const Node* item : items) {
            ASSERT_NE(item, nullptr);
            const Vec2 low = item->convertToWorldSpace({0.0f, 0.0f});
            const Vec2 high = item->convertToWorldSpace({item->getContentSize().width, item->getContentSize().height});
            EXPECT_GE(low.x, panel.origin.x) << item->getName();
            EXPECT_LE(high.x, panel.origin.x + panel.size.width) << item->getName();
            EXPECT_GE(low.y, panel.origin.y) << item->getName();
            // Top to bottom without overlapping.
            EXPECT_LE(high.y, previousBottom + 0.5f) << item->getName();
            previousBottom = low.y;
        }
    }
}

}  // namespace
