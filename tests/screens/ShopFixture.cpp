// The shop screens' common set-up.
#include "ShopFixture.h"

#include "platform/activity/JavaCall.h"
#include "platform/activity/JavaRegistry.h"
#include "platform/app/Director.h"
#include "platform/app/GLView.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"
#include "progress/State.h"
#include "progress/StateFile.h"
#include "ui/TButton.h"
#include "ui/TLayer.h"

#include <functional>

namespace {

constexpr const char* kActivity = JavaCall::kActivityClass;

void collectMessages(const Node* node, std::vector<std::string>& texts) {
    if (node->getName() == "megaphonelabel") {
        if (const auto* label = dynamic_cast<const Label*>(node)) texts.push_back(label->getString());
    }
    for (const Node* child : node->getChildren()) collectMessages(child, texts);
}

}  // namespace

void ShopFixture::SetUp() {
    UiFixture::SetUp();
    installActivity();
    // The globals were made with the toolkit fixture's activity; make them again with this one.
    restart(720, 1280);
}

void ShopFixture::TearDown() {
    m_bottom = nullptr;
    UiFixture::TearDown();
}

void ShopFixture::installActivity() {
    auto activity = std::make_unique<JavaRegistry>();
    activity->registerBoolean(kActivity, "hasExternalPermission", [] { return false; });
    activity->registerString(kActivity, "getInternalFileLocation", [] { return std::string(); });
    activity->registerInt(kActivity, "getBannerHeight", [] { return 0; });
    activity->registerVoid(kActivity, "showBanner", [this] { m_bannerShown = true; });
    activity->registerVoid(kActivity, "hideBanner", [this] { m_bannerShown = false; });
    activity->registerBoolean(kActivity, "isEU", [this] { return m_eu; });
    activity->registerBoolean(kActivity, "rewardReady", [this] { return m_rewardReady; });
    activity->registerBoolean(kActivity, "needsAgeSet", [this] { return m_needsAge; });
    activity->registerVoid(kActivity, "showRewardVideo", [this] { ++m_videosShown; });
    activity->registerVoidInt(kActivity, "ageSet_TriggerCMP", [this](int band) {
        m_ageBands.push_back(band);
        m_needsAge = false;
    });
    activity->registerVoid(kActivity, "setFirstBoot", [this] { ++m_firstBootCalls; });
    activity->registerVoidString(kActivity, "openURL", [this](const std::string& url) { m_urls.push_back(url); });
    JavaCall::setBackend(std::move(activity));
}

void ShopFixture::restart(int width, int height, bool render) {
    screen(width, height, render);
    // The offscreen clock counts frames from zero, whatever was set before the first step; the
    // system clock starts there too, so that millisecond waits run forward.
    g_system->m_startTime = {};
    setSplashButtonScale();
    showBottom();
}

// The button size every screen gets from the splash.
void ShopFixture::setSplashButtonScale() {
    TButton* probe = TButton::create("menu-button-big", "play", false, 0.0f, false, false);
    ASSERT_NE(probe, nullptr);
    setButtonScale(screenButtonScale(probe->getContentSize()));
}

void ShopFixture::showBottom() {
    m_bottom = createNode<TLayer>();
    show(m_bottom);
}

void ShopFixture::open(Scene* scene) {
    Director::instance().pushScene(scene);
    step(2);
}

Vec2 ShopFixture::centreOf(const Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
}

void ShopFixture::tapNode(const Node* node) {
    headless().tap(centreOf(node));
}

void ShopFixture::turn(int width, int height) {
    ASSERT_TRUE(headless().resize(width, height));
    // What start-up does when the screen size changes: the design size follows the frame.
    Director::instance().getOpenGLView()->setDesignResolutionSize(static_cast<float>(width),
                                                                  static_cast<float>(height), ResolutionPolicy::SHOW_ALL);
    g_system->m_screenChanged = true;
    step();
}

bool ShopFixture::readBack(ProgressRecord& record) const {
    std::vector<std::uint8_t> bytes;
    if (!FileUtils::instance().getData(g_state->internalStatePath(), bytes)) return false;
    return decodeStateFile(bytes.data(), bytes.size(), record).ok();
}

std::vector<std::string> ShopFixture::messages() const {
    std::vector<std::string> texts;
    if (Scene* running = Director::instance().getRunningScene()) collectMessages(running, texts);
    return texts;
}

std::size_t ShopFixture::stackSize() const {
    return Director::instance().getSceneStackSize();
}
