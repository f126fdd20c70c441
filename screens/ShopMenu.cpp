// The shop screen: its build from the render size, the purchases (whose prices, limits and grants
// are progress/Purchase's), the rewarded video with its consent step, the per-frame update, and
// the hand-off of the activity's credit grant to the main thread.
#include "screens/ShopMenu.h"

#include "services/Audio.h"
#include "services/System.h"
#include "platform/activity/ActivityHooks.h"
#include "platform/app/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Scene.h"
#include "progress/State.h"
#include "screens/GDPRMenuLayer.h"
#include "screens/HelloWorld.h"
#include "ui/Megaphone.h"
#include "ui/ReadableText.h"
#include "ui/SaveNotice.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TSprite.h"
#include "ui/VantleText.h"

#include <algorithm>
#include <atomic>

ShopMenu* g_ShopMenu = nullptr;

namespace {

constexpr const char* kClick = "ping2_50.mp3";
constexpr const char* kFont = "Voruvu.riv";
constexpr const char* kButtonFrame = "menu-button-big";
constexpr float kNoteWidthShare = 0.95f;
// The rows of the screen, as a share of its height.
constexpr float kRowShare = 1.0f / 6.0f;
// A note stands this share of its button's height above it, less on a low screen where the gap
// to the button above is only just its height.
constexpr float kNoteLift = 0.05f;
// The scheduler key of the per-frame drain of queued credit grants.
constexpr const char* kBoostKey = "eng_creditboost";

constexpr int kBoughtSound = 78;
constexpr float kBoughtVolume = 0.9f;
constexpr int kBoughtChannel = 4;
constexpr int kHintBoughtText = 184;
constexpr int kBombBoughtText = 183;

constexpr std::uint8_t kFaded = 128;
constexpr std::uint8_t kBehindDialog = 16;
constexpr std::uint8_t kOpaque = 255;
// The consent dialog draws above the shop's menu.
constexpr int kDialogZ = 2;

const Color4B kCountColour{243, 213, 63, 255};
const Color4B kCountOutline{0, 0, 100, 150};
const Color3B kIconTint{106, 147, 182};

// Grants asked for by the activity and not yet made; the activity may call from its own thread.
std::atomic<int> s_pendingBoosts{0};

void playClick() {
    g_system->playSFX(kClick, 0, 1.0f, false);
}

void saveProgress() {
    noticeSaveResult(g_state->writeStateFile());
}

TLabel* makeCountLabel(const std::string& text, float size) {
    TLabel* label = TLabel::createWithTTF(text, kFont, size);
    if (!label) return nullptr;
    label->setTextColor(kCountColour);
    label->enableOutline(kCountOutline, static_cast<int>(0.2f * label->getContentSize().height));
    return label;
}

void grantVideoReward() {
    if (g_ShopMenu) {
        g_ShopMenu->boostCreditsBy30();
        return;
    }
    // The shop was left before the video ended; the player still earned the credits.
    Purchase::grantVideoReward(*g_state);
    saveProgress();
}

void drainCreditBoosts(float) {
    if (!g_state) return;
    int pending = s_pendingBoosts.exchange(0);
    while (pending-- > 0) grantVideoReward();
}

}  // namespace

void eng_creditboost() {
    s_pendingBoosts.fetch_add(1);
}

void installCreditBoost() {
    ActivityHooks::setCreditBoostHandler(eng_creditboost);
    Scheduler& scheduler = Director::instance().getScheduler();
    if (!scheduler.isScheduled(kBoostKey, nullptr)) {
        scheduler.schedule(drainCreditBoosts, nullptr, kBoostKey, 0.0f, Node::kRepeatForever, 0.0f);
    }
}

Scene* ShopMenu::createScene() {
    installCreditBoost();
    Scene* scene = Scene::create();
    ShopMenu* layer = create();
    if (!layer) return scene;
    g_ShopMenu = layer;
    scene->addChild(layer);
    return scene;
}

ShopMenu* ShopMenu::create() {
    return createNode<ShopMenu>();
}

ShopMenu::~ShopMenu() {
    if (g_ShopMenu == this) g_ShopMenu = nullptr;
}

bool ShopMenu::init() {
    resetFloaters();
    m_videoReadyTime = 0.0f;
    if (!TLayer::init()) return false;
    g_system->endBannerAds();
    render();
    scheduleUpdate();
    return true;
}

// --- build ------------------------------------------------------------------------------------

void ShopMenu::render() {
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const float x0 = g_system->originX();
    const float a = kRowShare * h;
    const float b = 1.1f * h;

    oneTileBackground(g_state->giveBackdropName());
    addBackButton();
    if (m_backButton) m_backButton->setCallback([this](Ref* sender) { menuCloseCallback(sender); });

    addTotal(b - a);
    addCounters(x0, w, b - 2.0f * a);

    m_hintButton = addShopButton("buyhint", b - 3.0f * a, &ShopMenu::buyHintCallback);
    m_bombButton = addShopButton("buybomb", b - 4.0f * a, &ShopMenu::buyBombCallback);
    m_videoButton = addShopButton("watchvideo", b - 5.0f * a, &ShopMenu::videoCallback);
    m_hintNote = addNote("hintcost", m_hintButton);
    m_bombNote = addNote("bombcost", m_bombButton);
    m_videoInfo = addNote("watchvideoinfo", m_videoButton);
    // Names for scripts and tests that read the shop.
    for (auto [label, name] : {std::pair{m_totalLabel, "total"}, std::pair{m_hintLabel, "hintCount"},
                               std::pair{m_bombLabel, "bombCount"}, std::pair{m_videoInfo, "videoInfo"},
                               std::pair{m_hintNote, "hintNote"}, std::pair{m_bombNote, "bombNote"}}) {
        if (label) label->setName(name);
    }
    applyVideoAvailability();
    showAffordability();
    showVideoState();

    m_floaterNode = Node::create();
    addChild(m_floaterNode);
}

void ShopMenu::addTotal(float y) {
    const float w = g_system->renderWidth();
    m_totalLabel = makeCountLabel(totalString(), 0.05f * g_system->renderHeight());
    if (!m_totalLabel) return;
    m_totalLabel->setDimensions(w, 0.0f);
    m_totalLabel->setAlignment(Label::HAlign::CENTER);
    m_totalLabel->setAnchorPoint({0.5f, 1.0f});
    m_totalLabel->setPosition(w / 2.0f, y);
    addChild(m_totalLabel);
}

// Both icons are sized from the bomb's width, so that the two read as a pair, and by the
// screen's shorter side: sized by the width, a landscape screen's icons would cover the total
// and the buttons.
void ShopMenu::addCounters(float x0, float w, float y) {
    const float side = std::min(w, g_system->renderHeight());
    const float margin = 0.02f * w;
    TSprite* bomb = addIcon("bomb", x0 + 0.3f * w, y);
    TSprite* hint = addIcon("question", x0 + 0.7f * w, y);
    const float bombWidth = bomb ? bomb->getContentSize().width : 0.0f;
    if (bombWidth <= 0.0f || !hint) return;
    bomb->setScale(0.2f * side / bombWidth);
    hint->setScale(2.0f * 0.14f * side / bombWidth);
    const float hintLeft = hint->getPositionX() - 0.5f * hint->getScaleX() * hint->getContentSize().width;
    m_bombLabel = addCount(bomb, bombString(), hintLeft - margin);
    m_hintLabel = addCount(hint, hintString(), x0 + w - margin);
}

TSprite* ShopMenu::addIcon(const char* frame, float x, float y) {
    TSprite* icon = TSprite::create(frame);
    if (!icon) return nullptr;
    icon->setAnchorPoint({0.5f, 0.5f});
    icon->setPosition(x, y);
    icon->setColor(kIconTint);
    addChild(icon);
    return icon;
}

// The count just right of its icon, at its height, made smaller rather than running into the
// next icon or off the screen when the number is long.
TLabel* ShopMenu::addCount(const TSprite* icon, const std::string& text, float right) {
    TLabel* label = makeCountLabel(text, 0.04f * g_system->renderHeight());
    if (!label) return nullptr;
    const float shown = icon->getScaleX() * icon->getContentSize().width;
    const float left = icon->getPositionX() + 0.55f * shown;
    label->enableWrap(false);
    label->setOverflow(Label::Overflow::SHRINK);
    label->setDimensions(std::max(1.0f, right - left), 0.0f);
    label->setAnchorPoint({0.0f, 0.5f});
    label->setPosition(left, icon->getPositionY());
    addChild(label);
    return label;
}

TButton* ShopMenu::addShopButton(const char* caption, float y, void (ShopMenu::*callback)(Ref*)) {
    TButton* button = TButton::create(kButtonFrame, caption, true, 0.0f, false, false);
    if (!button) return nullptr;
    button->setScale(buttonScale());
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(g_system->originX() + g_system->renderWidth() / 2.0f, y);
    button->setCallback([this, callback](Ref* sender) { (this->*callback)(sender); });
    m_menu->addChild(button);
    return button;
}

// The small note just above a button: its price, or what the video gives.
TLabel* ShopMenu::addNote(const char* key, const TButton* button) {
    if (!button) return nullptr;
    TLabel* note = TLabel::createWithTTF(g_text->findString(key), kFont,
                                        ReadableText::atLeastReadable(0.02f * g_system->renderHeight()));
    if (!note) return nullptr;
    ReadableText::addRim(note);
    // One line between two buttons, across the screen at most: a longer note (as Russian ones
    // are) is drawn smaller to fit there rather than running off the edges.
    note->setDimensions(kNoteWidthShare * g_system->renderWidth(), note->getContentSize().height);
    note->setOverflow(Label::Overflow::SHRINK);
    note->setAlignment(Label::HAlign::CENTER, Label::VAlign::CENTER);
    note->setAnchorPoint({0.5f, 0.0f});
    const float shown = button->getContentSize().height * button->getScaleY();
    const float gap = kRowShare * g_system->renderHeight() - shown - note->getContentSize().height;
    const float lift = std::min(kNoteLift * shown, std::max(0.0f, 0.5f * gap));
    note->setPosition(button->getPositionX(), button->getPositionY() + 0.5f * shown + lift);
    addChild(note);
    return note;
}

// Without a rewarded video ready there is nothing to watch, so the button waits (dimmed) until
// the activity reports one; a player who still has to give consent may press it for the
// consent dialog.
void ShopMenu::applyVideoAvailability() {
    if (!m_videoButton) return;
    const bool mayWatch = !g_system->isEU() || g_state->m_consent != 0;
    if (mayWatch && !g_system->rewardReady()) {
        m_videoButton->setEnabled(false);
        m_videoButton->setOpacity(kFaded);
    }
}

// An item the credits do not pay for looks unavailable, and its note says how many credits are
// still to collect. Its button still works: pressed, it tells how credits are earned.
void ShopMenu::showAffordability() {
    const std::pair<Purchase::Item, TButton*> buttons[] = {{Purchase::Item::Hint, m_hintButton},
                                                           {Purchase::Item::Bomb, m_bombButton}};
    for (const auto& [item, button] : buttons) {
        if (button) button->setTAvail(Purchase::canAfford(*g_state, item));
    }
    if (m_hintNote) m_hintNote->setString(noteFor(Purchase::Item::Hint));
    if (m_bombNote) m_bombNote->setString(noteFor(Purchase::Item::Bomb));
}

std::string ShopMenu::noteFor(Purchase::Item item) const {
    const bool bomb = item == Purchase::Item::Bomb;
    const int missing = Purchase::creditsShort(*g_state, item);
    if (missing == 0) return g_text->findString(bomb ? "bombcost" : "hintcost");
    return g_text->findStringWith(bomb ? "bombcostshort" : "hintcostshort", {{"more", std::to_string(missing)}});
}

// A greyed-out video button says why above it; once a video can be watched, what it earns.
void ShopMenu::showVideoState() {
    if (!m_videoInfo || !m_videoButton) return;
    m_videoInfo->setString(g_text->findString(m_videoButton->isEnabled() ? "watchvideoinfo" : "novideo"));
}

std::string ShopMenu::totalString() const {
    return g_text->findString("ASCII_CREDITS") + " " + std::to_string(g_state->m_credits);
}

std::string ShopMenu::bombString() const {
    return "x " + std::to_string(g_state->numBombs());
}

std::string ShopMenu::hintString() const {
    return "x " + std::to_string(g_state->m_hints);
}

// --- purchases ----------------------------------------------------------------------------------

void ShopMenu::buyHintCallback(Ref*) {
    buy(Purchase::Item::Hint, kHintBoughtText, m_hintButton);
}

void ShopMenu::buyBombCallback(Ref*) {
    buy(Purchase::Item::Bomb, kBombBoughtText, m_bombButton);
}

void ShopMenu::buy(Purchase::Item item, int textIndex, TButton* button) {
    playClick();
    switch (Purchase::buy(*g_state, item)) {
    case Purchase::Outcome::NoCredits: g_megaphone->infoAlert(INFO_EARN_CREDITS, false); return;
    case Purchase::Outcome::TooFewCredits: g_megaphone->infoAlert(INFO_SAVE_CREDITS, false); return;
    case Purchase::Outcome::AtLimit: return;
    case Purchase::Outcome::Bought: break;
    }
    if (button) {
        initFloater(button->getPositionX(), button->getPositionY() + button->getContentSize().height, textIndex);
    }
    refreshLabels();
    g_audio->playSFX(kBoughtSound, kBoughtVolume, kBoughtChannel);
    saveProgress();
}

void ShopMenu::refreshLabels() {
    if (m_hintLabel) m_hintLabel->setString(hintString());
    if (m_bombLabel) m_bombLabel->setString(bombString());
    if (m_totalLabel) m_totalLabel->setString(totalString());
}

void ShopMenu::boostCreditsBy30() {
    Purchase::grantVideoReward(*g_state);
    if (m_totalLabel) m_totalLabel->setString(totalString());
    saveProgress();
}

// --- rewarded video and consent -----------------------------------------------------------------

void ShopMenu::videoCallback(Ref*) {
    if (g_system->isEU() && g_state->m_consent == 0) {
        openGDPR();
        return;
    }
    m_videoButton->setEnabled(false);
    m_videoButton->setOpacity(kFaded);
    m_videoReadyTime = static_cast<float>(g_system->getMillis() + kVideoWaitMillis);
    playClick();
    g_system->startRewardVideo();
    if (m_totalLabel) m_totalLabel->setString(totalString());
}

void ShopMenu::openGDPR() {
    Scene* dialog = GDPRMenuLayer::createScene(true);
    dialog->setName(kGDPRName);
    addChild(dialog, kDialogZ);
    m_menu->setEnabled(false);
    for (TButton* button : {m_videoButton, m_bombButton, m_hintButton}) {
        if (!button) continue;
        button->setEnabled(false);
        button->setOpacity(kBehindDialog);
    }
}

void ShopMenu::returnFromGDPR() {
    m_menu->setEnabled(true);
    // The dialog calls this from its own button: it must outlive the call, so the frame's
    // autorelease pool lets it go once the touch has been handled.
    if (Node* dialog = getChildByName(kGDPRName)) {
        dialog->retain();
        dialog->autorelease();
        removeChild(dialog, true);
    }
    g_GDPRLayer = nullptr;
    // The purchase buttons were switched off with the dialog; the update sets their shade.
    for (TButton* button : {m_bombButton, m_hintButton}) {
        if (!button) continue;
        button->setEnabled(true);
        button->setOpacity(kOpaque);
    }
    if (!m_videoButton) return;
    const bool consent = g_state->m_consent != 0;
    m_videoButton->setEnabled(!consent);
    m_videoButton->setOpacity(consent ? kFaded : kOpaque);
}

// --- floaters -----------------------------------------------------------------------------------

void ShopMenu::initFloater(float x, float y, int text) {
    for (Floater& floater : m_floaters) {
        if (!floater.m_active) {
            floater.init(x, y, text, m_floaterNode);
            // The text is sized by the screen width; in landscape that would span the screen.
            const float w = g_system->renderWidth();
            const float h = g_system->renderHeight();
            if (floater.m_label && h < w) floater.m_label->setScale(h / w);
            return;
        }
    }
}

void ShopMenu::serviveAndRenderFloaters() {
    for (Floater& floater : m_floaters) {
        if (floater.m_active) floater.serviveAndRender(m_floaterNode);
    }
}

void ShopMenu::resetFloaters() {
    for (Floater& floater : m_floaters) floater.m_active = false;
}

// --- per frame ----------------------------------------------------------------------------------

void ShopMenu::update(float) {
    updateMousePointer();
    // Behind the consent dialog the buttons keep the dialog's shade.
    if (m_menu->isEnabled()) showAffordability();
    serviveAndRenderFloaters();
    g_megaphone->serviceAndRender(this);
    if (m_videoButton && !g_GDPRLayer && g_system->rewardReady() &&
        static_cast<float>(g_system->getMillis()) > m_videoReadyTime) {
        m_videoButton->setEnabled(true);
        m_videoButton->setOpacity(kOpaque);
    }
    if (!g_GDPRLayer) showVideoState();
    if (takeShapeChange()) rebuildForOrientation();
}

void ShopMenu::rebuildForOrientation() {
    const bool dialogOpen = getChildByName(kGDPRName) != nullptr;
    g_system->m_screenChanged = false;
    // The floaters' labels go with the wipe; the floaters must not keep them.
    for (Floater& floater : m_floaters) {
        if (floater.m_active) floater.end();
    }
    wipe();
    addMenu();
    render();
    m_landscape = g_system->isLandscape();
    // The dialog went with the wipe, but the question is still open: ask it again, laid out
    // for the new orientation.
    if (dialogOpen) openGDPR();
}

// --- leaving ------------------------------------------------------------------------------------

void ShopMenu::menuCloseCallback(Ref*) {
    leave();
}

void ShopMenu::onKeyReleased(KeyCode key, Event*) {
    // The Back key is the back button, and like it does nothing while the consent dialog is up.
    if (key == KeyCode::KEY_BACK && m_menu->isEnabled()) leave();
}

void ShopMenu::leave() {
    // A second press in the same frame would pop the screen below as well.
    m_menu->setEnabled(false);
    playClick();
    if (g_state->m_inLevel && g_system->hasAds()) {
        g_system->startBannerAds();
    } else if (g_startMenu) {
        g_startMenu->returnReset();
    }
    Director::instance().popScene();
}
