// The desktop activity: every method the game calls answers with the signature the game looks
// it up by, consent answers survive a restart and a settings file edited by hand, only web and
// store addresses are opened, and the simulated reward reaches the game's hook.
#include "platform/activity/ActivityHooks.h"
#include "platform/activity/DesktopActivity.h"
#include "platform/activity/JavaCall.h"
#include "platform/files/FileUtils.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<JavaMethod> method(const char* name, const char* signature) {
    return JavaCall::findStaticMethod(JavaCall::kActivityClass, name, signature);
}

bool ask(const char* name) {
    const auto m = method(name, "()Z");
    return m && m->callBoolean();
}

void tell(const char* name) {
    if (const auto m = method(name, "()V")) {
        m->callVoid();
    }
}

class DesktopActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::instance().setWritablePathOverride(m_dir.path() + "data");
        restart();
    }
    void TearDown() override {
        JavaCall::setBackend(nullptr);
        ActivityHooks::setCreditBoostHandler(nullptr);
        FileUtils::instance().setWritablePathOverride("");
    }
    // A new activity, as after the program starts again.
    DesktopActivity& restart() {
        auto activity = std::make_unique<DesktopActivity>();
        m_activity = activity.get();
        m_activity->setUrlOpener([this](const std::string& url) {
            m_opened.push_back(url);
            return true;
        });
        JavaCall::setBackend(std::move(activity));
        return *m_activity;
    }

    TempDir m_dir;
    DesktopActivity* m_activity = nullptr;
    std::vector<std::string> m_opened;
};

TEST_F(DesktopActivityTest, AnswersEveryMethodTheGameLooksUp) {
    const std::pair<const char*, const char*> methods[] = {
        {"getInternalFileLocation", "()Ljava/lang/String;"},
        {"getExternalFileLocation", "()Ljava/lang/String;"},
        {"askExternalPermission", "()V"},
        {"hasExternalPermission", "()Z"},
        {"answeredExternalPermission", "()Z"},
        {"setFirstBoot", "()V"},
        {"initAds", "()V"},
        {"showRewardVideo", "()V"},
        {"rewardReady", "()Z"},
        {"showBanner", "()V"},
        {"hideBanner", "()V"},
        {"getBannerHeight", "()I"},
        {"loadForm", "()V"},
        {"isEU", "()Z"},
        {"needsAgeSet", "()Z"},
        {"isCMPAvailable", "()Z"},
        {"ageSet_TriggerCMP", "(I)V"},
        {"openURL", "(Ljava/lang/String;)V"},
    };
    for (const auto& [name, signature] : methods) {
        EXPECT_NE(method(name, signature), nullptr) << name << " " << signature;
    }
}

TEST_F(DesktopActivityTest, StorageLocationsAreDirectoriesUnderTheWritablePath) {
    const std::string data = m_dir.path() + "data/";
    for (const char* name : {"getInternalFileLocation", "getExternalFileLocation"}) {
        const std::string location = method(name, "()Ljava/lang/String;")->callString();
        EXPECT_EQ(location.rfind(data, 0), 0u) << location;
        EXPECT_NE(location.back(), '/') << "no trailing separator";
        EXPECT_TRUE(FileUtils::instance().isDirectoryExist(location));
    }
    EXPECT_TRUE(ask("hasExternalPermission"));
    EXPECT_TRUE(ask("answeredExternalPermission"));
}

TEST_F(DesktopActivityTest, AdsWithoutAnAdNetwork) {
    EXPECT_FALSE(ask("rewardReady"));
    EXPECT_EQ(method("getBannerHeight", "()I")->callInt(), 0);
    tell("showBanner");
    EXPECT_TRUE(m_activity->bannerShown());
    tell("hideBanner");
    EXPECT_FALSE(m_activity->bannerShown());
    EXPECT_FALSE(m_activity->adsStarted());
    tell("initAds");
    EXPECT_TRUE(m_activity->adsStarted());
    EXPECT_FALSE(ask("isEU"));
    EXPECT_FALSE(ask("isCMPAvailable"));
}

TEST_F(DesktopActivityTest, TheAgeIsAskedOnceAndRememberedAcrossRestarts) {
    EXPECT_TRUE(ask("needsAgeSet"));
    method("ageSet_TriggerCMP", "(I)V")->callVoid(9);
    EXPECT_TRUE(ask("needsAgeSet")) << "an impossible band is no answer";
    method("ageSet_TriggerCMP", "(I)V")->callVoid(2);
    tell("setFirstBoot");
    EXPECT_FALSE(ask("needsAgeSet"));

    DesktopActivity& again = restart();
    EXPECT_FALSE(ask("needsAgeSet"));
    EXPECT_EQ(again.ageBand(), 2);
    EXPECT_TRUE(again.firstBootDone());
}

// A settings file edited by hand on another system keeps its answers: Windows line ends, old Mac
// ones, a byte-order mark, spaces around the sign, no newline at the end.
TEST_F(DesktopActivityTest, ASettingsFileEditedElsewhereKeepsItsAnswers) {
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"as the game writes it", "ageBand=3\nfirstBootDone=1\n"},
        {"CR LF", "ageBand=3\r\nfirstBootDone=1\r\n"},
        {"CR LF, no end of line", "ageBand=3\r\nfirstBootDone=1"},
        {"CR alone", "ageBand=3\rfirstBootDone=1\r"},
        {"byte-order mark and CR LF", "\xEF\xBB\xBF" "ageBand=3\r\nfirstBootDone=1\r\n"},
        {"spaces and a blank line", "  ageBand = 3 \r\n\r\n\tfirstBootDone= 1\t\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_dir.write(std::string("data/") + DesktopActivity::kSettingsFile, c.text);
        DesktopActivity& activity = restart();
        EXPECT_EQ(activity.ageBand(), 3);
        EXPECT_TRUE(activity.firstBootDone());
        EXPECT_FALSE(ask("needsAgeSet"));
    }
}

TEST_F(DesktopActivityTest, ADamagedSettingsFileAsksAgain) {
    m_dir.write(std::string("data/") + DesktopActivity::kSettingsFile, "ageBand=7\nfirstBootDone=yes\n\x01\x02");
    DesktopActivity& activity = restart();
    EXPECT_TRUE(ask("needsAgeSet"));
    EXPECT_FALSE(activity.firstBootDone());
}

TEST_F(DesktopActivityTest, OnlyWebAndStoreAddressesAreOpened) {
    m_activity->setStoreWebPage("https://store.example/app");
    struct Case {
        const char* requested;
        const char* opened;  // empty: refused
    };
    const Case cases[] = {
        {"https://example.org/privacy", "https://example.org/privacy"},
        {"http://example.org", "http://example.org"},
        {"HTTPS://example.org", "HTTPS://example.org"},
        {"market://details?id=org.quorvel.tacklo", "https://store.example/app?id=org.quorvel.tacklo"},
        {"market://details?", ""},
        {"market://search?q=tacklo", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"https://example.org/a b", ""},
        {"https://example.org/\n--new-window", ""},
        {"; rm -rf ~", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        m_opened.clear();
        method("openURL", "(Ljava/lang/String;)V")->callVoid(std::string(c.requested));
        const std::vector<std::string> expected =
            *c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{};
        EXPECT_EQ(m_opened, expected) << c.requested;
    }
}

TEST_F(DesktopActivityTest, SimulatedRewardReachesTheGamesHook) {
    EXPECT_FALSE(m_activity->grantReward()) << "no handler yet: dropped";
    int grants = 0;
    ActivityHooks::setCreditBoostHandler([&] { ++grants; });
    EXPECT_TRUE(m_activity->grantReward());
    EXPECT_EQ(grants, 1);
    tell("showRewardVideo");
    EXPECT_EQ(grants, 1) << "no ad network: showing a video grants nothing";
}

}  // namespace
