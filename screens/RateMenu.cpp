// The rate prompt: its build from the render size, the three answers and the way back to the
// level end screen.
#include "screens/RateMenu.h"

#include "services/System.h"
#include "platform/app/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"
#include "progress/State.h"
#include "progress/StateFile.h"
#include "screens/EndMenu.h"
#include "services/WebAddresses.h"
#include "ui/SaveNotice.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TSprite.h"
#include "ui/VantleText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kClick = "ping2_50.mp3";
constexpr const char* kFont = "Voruvu.riv";
constexpr const char* kButtonFrame = "menu-button-big";
constexpr float kSlideSeconds = 0.25f;
// The title's most font size as a share of the width, and the room it keeps under the top edge.
constexpr float kTitleWidthShare = 0.07f;
constexpr float kTitleEdgeGap = 4.0f;

const Color4B kTitleColour{243, 213, 63, 255};
const Color4B kTitleOutline{0, 0, 100, 150};

void saveProgress() {
    noticeSaveResult(g_state->writeStateFile());
}

}  // namespace

Scene* RateMenu::createScene() {
    Scene* scene = Scene::create();
    if (RateMenu* layer = create()) scene->addChild(layer);
    return scene;
}

RateMenu* RateMenu::create() {
    return createNode<RateMenu>();
}

RateMenu::~RateMenu() = default;

bool RateMenu::init() {
    if (!TLayer::init()) return false;
    render();
    return true;
}

// --- build ------------------------------------------------------------------------------------

void RateMenu::render() {
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const float x = g_system->originX() + w / 2.0f;
    const float u = h / 7.0f;

    oneTileBackground(g_state->giveBackdropName());
    addBackButton();
    if (m_backButton) m_backButton->setCallback([this](Ref* sender) { menuCloseCallback(sender); });

    // Sized by the height, but on a narrow screen also by the width, or its many lines would
    // stand taller than the room above the smile.
    const float titleSize = std::min(0.03f * h, kTitleWidthShare * w);
    if (TLabel* title = TLabel::createWithTTF(g_text->findString("rate"), kFont, titleSize)) {
        title->setDimensions(0.9f * w, 0.0f);
        title->setAlignment(Label::HAlign::CENTER);
        title->setTextColor(kTitleColour);
        title->enableOutline(kTitleOutline, static_cast<int>(std::trunc(0.1f * title->getContentSize().height)));
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(x, std::min(h - u, h - 0.5f * title->getContentSize().height - kTitleEdgeGap));
        addChild(title);
    }

    if (TSprite* smile = TSprite::create("smile"); smile && m_backButton && smile->getContentSize().width > 0.0f) {
        const float backHeight = m_backButton->getScaleY() * m_backButton->getContentSize().height;
        smile->setScale(2.0f * backHeight / smile->getContentSize().width);
        smile->setAnchorPoint({0.5f, 0.5f});
        smile->setPosition(x, h - 2.0f * u);
        addChild(smile);
    }

    addAnswer("rateYes", h - 3.0f * u, &RateMenu::rateCallback);
    addAnswer("rateNo", h - 4.0f * u, &RateMenu::neverCallback);
    addAnswer("rateLater", h - 5.0f * u, &RateMenu::laterCallback);
}

void RateMenu::addAnswer(const char* caption, float y, void (RateMenu::*callback)(Ref*)) {
    TButton* button = TButton::create(kButtonFrame, caption, true, 0.0f, false, false);
    if (!button) return;
    button->setScale(buttonScale());
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(g_system->originX() + g_system->renderWidth() / 2.0f, y);
    button->setCallback([this, callback](Ref* sender) { (this->*callback)(sender); });
    m_menu->addChild(button);
}

// --- per frame ----------------------------------------------------------------------------------

void RateMenu::update(float) {
    updateMousePointer();
    rebuildIfTurned([this] { render(); });
}

// --- answers ------------------------------------------------------------------------------------

void RateMenu::rateCallback(Ref*) {
    if (m_leaving) return;
    // Rating pays once for good: a prompt shown again (an old file, a second press) opens the
    // store page but pays nothing more.
    if (!g_state->m_rated) {
        g_state->m_rated = 1;
        // Credits stop at the progress file's limit, beyond which they would not be read back.
        g_state->m_credits += std::min(kRateReward, kCounterLimit - std::min(g_state->m_credits, kCounterLimit));
    }
    g_system->launchURL(WebAddresses::storeLink());
    saveProgress();
    if (g_levelEndMenu) g_levelEndMenu->updateCredits();
    leave();
}

void RateMenu::neverCallback(Ref*) {
    if (m_leaving) return;
    g_state->m_rateCountdown = kNeverCountdown;
    saveProgress();
    leave();
}

void RateMenu::laterCallback(Ref*) {
    if (m_leaving) return;
    // The countdown was restarted when the prompt was decided on; only the file is behind.
    saveProgress();
    leave();
}

void RateMenu::menuCloseCallback(Ref*) {
    if (m_leaving) return;
    // Back is "later": the countdown restarted when the prompt was decided on must reach the
    // file too, or the prompt comes back at the next start.
    saveProgress();
    leave();
}

void RateMenu::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) menuCloseCallback(nullptr);
}

void RateMenu::leave() {
    // Every way out runs once: a second answer in the same frame would pop the end screen too.
    m_leaving = true;
    m_menu->setEnabled(false);
    g_system->playSFX(kClick, 0, 1.0f, false);
    if (g_levelEndMenu) g_levelEndMenu->returnFromRate();
    Director::instance().popSceneWithTransition<TransitionSlideInL>(kSlideSeconds);
}
