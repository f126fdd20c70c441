// The splash screen; see SplashMenu.h.
#include "screens/SplashMenu.h"

#include "services/GameExit.h"
#include "services/SpriteSheets.h"
#include "services/System.h"
#include "platform/app/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"
#include "play/PlayScene.h"
#include "progress/State.h"
#include "screens/DiffMenu.h"
#include "screens/GDPRMenuLayer.h"
#include "screens/HelloWorld.h"
#include "screens/PickerMenu.h"
#include "screens/SplashQuitLayer.h"
#include "services/WebAddresses.h"
#include "ui/FittedArt.h"
#include "ui/TButton.h"
#include "ui/SaveNotice.h"
#include "ui/TSprite.h"
#include "ui/VantleText.h"

#include <algorithm>

SplashMenu* g_SplashMenu = nullptr;

namespace {

constexpr const char* kClick = "ping2_50.mp3";
constexpr const char* kButtonFrame = "menu-button-big";
constexpr const char* kCopyright = "\u00a9 2026 Quorvel";
constexpr float kReadyHeight = 0.2f;
constexpr float kLinkSize = 0.048f;
constexpr float kLinkMargin = 5.0f;
// The copyright line's band under the picture, in link font sizes, and its most share of the
// height on a very low window.
constexpr float kFooterLines = 2.4f;
constexpr float kMostFooter = 0.15f;
// The other orientation's picture is taken only when it shows this much more of itself.
constexpr float kBetterFit = 0.05f;
constexpr std::uint8_t kDimmed = 128;
constexpr float kTransition = 0.25f;
// Above the splash's menu, so that the dialog covers the ready button.
constexpr int kDialogZ = 2;
const Color4B kLinkColour{0, 0, 255, 255};
const Color4B kLinkOutline{255, 255, 255, 230};
const Color4B kCopyrightColour{255, 255, 255, 255};
const Color4B kCopyrightOutline{0, 0, 60, 160};

void clickSound() {
    g_system->playSFX(kClick, 0, 1.0f, false);
}

// Sized from the shorter side, so the text keeps its size when the device turns: 1000 by 2000 and
// 2000 by 1000 both give 48.
float linkFontSize() {
    return kLinkSize * std::min(g_system->renderWidth(), g_system->renderHeight());
}

// A frame's size as a sprite shows it; none when the frame is not loaded.
Size frameSize(const char* frame) {
    const TSprite* probe = TSprite::create(frame);
    return probe ? probe->getContentSize() : Size{};
}

}  // namespace

// If no layer can be made, the caller still gets an empty scene and g_SplashMenu is left as it
// was.
Scene* SplashMenu::createScene() {
    Scene* scene = Scene::create();
    SplashMenu* layer = create();
    if (!layer) return scene;
    g_SplashMenu = layer;
    scene->addChild(layer);
    return scene;
}

SplashMenu* SplashMenu::create() {
    return createNode<SplashMenu>();
}

SplashMenu::~SplashMenu() {
    // The check keeps an old splash, destroyed late, from clearing the pointer of a newer one.
    if (g_SplashMenu == this) g_SplashMenu = nullptr;
}

bool SplashMenu::init() {
    render();
    return true;
}

void SplashMenu::render() {
    addPicture();
    fixButtonScale();
    addReadyButton();
    addCopyright();
    addPrivacyLink();
    m_landscape = g_system->isLandscape();
}

// The picture that fills more of the room above the copyright line, drawn at its own proportions:
// on a square or a very narrow or wide window the other orientation's picture may fit better.
// Below it, the copyright line and the privacy link stand clear of the art.
void SplashMenu::addPicture() {
    const float x0 = g_system->originX();
    const float y0 = g_system->originY();
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const float footer = std::min(kFooterLines * linkFontSize(), kMostFooter * h);
    const Rect area{x0, y0 + footer, w, h - footer};
    const auto shownArea = [&area](const char* frame) {
        const Size size = frameSize(frame);
        const float scale = FittedArt::fitScale(size, area);
        return scale * scale * size.width * size.height;
    };
    const bool landscape = g_system->isLandscape();
    const char* own = landscape ? "splash-landscape" : "splash";
    const char* other = landscape ? "splash" : "splash-landscape";
    const char* chosen = shownArea(other) > (1.0f + kBetterFit) * shownArea(own) ? other : own;
    FittedArt::add(this, chosen, area, {x0, y0, w, h});
}

void SplashMenu::fixButtonScale() {
    TButton* measure = TButton::create(kButtonFrame, "play", false, 0.0f, false, false);
    if (!measure) return;
    setButtonScale(screenButtonScale(measure->getContentSize()));
}

void SplashMenu::addReadyButton() {
    m_readyButton = TButton::create(kButtonFrame, g_state->m_inLevel ? "continue" : "ready", true, 0.0f, false, false);
    if (!m_readyButton) return;
    m_readyButton->setName(kReadyName);
    m_readyButton->setAnchorPoint({0.5f, 0.5f});
    m_readyButton->setPosition(g_system->originX() + g_system->renderWidth() / 2.0f,
                               kReadyHeight * g_system->renderHeight());
    m_readyButton->setCallback([this](Ref* sender) { readyCallback(sender); });
    // False on a build before the sheets are loaded; a rebuild after a later turn starts with the
    // button enabled.
    m_readyButton->setEnabled(m_sheetsLoaded);
    m_readyButton->setScale(buttonScale());
    // With a loaded progress file the button shows dimmed and may open as soon as the sheets are
    // in. Without one it stays hidden until enableReadyWhenAllowed() or returnFromGDPR() shows it.
    if (g_state->m_fileLoaded) {
        m_readyButton->setOpacity(kDimmed);
        m_readyAllowed = true;
    } else {
        m_readyButton->setVisible(false);
    }
    m_menu->addChild(m_readyButton);
}

void SplashMenu::addPrivacyLink() {
    const float s = linkFontSize();
    m_privacyLabel = Label::createWithTTF(g_text->findString("privacy"), "arial.ttf", s);
    if (!m_privacyLabel) return;
    // Beside the copyright line on one line: a longer link (Russian) is drawn smaller there.
    const float copyright = m_copyrightLabel ? m_copyrightLabel->getContentSize().width : 0.0f;
    const float room = g_system->renderWidth() - 3.0f * kLinkMargin - copyright;
    if (m_privacyLabel->getContentSize().width > room && room > 0.0f) {
        m_privacyLabel->enableWrap(false);
        m_privacyLabel->setDimensions(room, m_privacyLabel->getContentSize().height);
        m_privacyLabel->setOverflow(Label::Overflow::SHRINK);
    }
    m_privacyLabel->setAnchorPoint({1.0f, 0.0f});
    m_privacyLabel->setAlignment(Label::HAlign::RIGHT, Label::VAlign::CENTER);
    m_privacyLabel->setTextColor(kLinkColour);
    // Blue on the blue picture would vanish; a light edge keeps the link readable.
    m_privacyLabel->enableOutline(kLinkOutline, std::max(1, static_cast<int>(0.1f * s)));
    m_privacyItem = MenuItemLabel::create(m_privacyLabel, [this](Ref* sender) { gdprURLCallback(sender); });
    m_privacyItem->setName("privacy");
    m_privacyItem->setAnchorPoint({1.0f, 0.0f});
    m_privacyItem->setEnabled(true);
    m_privacyItem->setPosition(g_system->renderWidth() - kLinkMargin, s);
    m_menu->addChild(m_privacyItem);
}

void SplashMenu::addCopyright() {
    const float s = linkFontSize();
    m_copyrightLabel = Label::createWithTTF(kCopyright, "arial.ttf", s);
    if (!m_copyrightLabel) return;
    m_copyrightLabel->setName("copyright");
    m_copyrightLabel->setAnchorPoint({0.0f, 0.0f});
    m_copyrightLabel->setTextColor(kCopyrightColour);
    // The thickness is cut to a whole number, so a size of 48 gives 3; below 12.5 it would become
    // 0, hence the minimum of 1.
    m_copyrightLabel->enableOutline(kCopyrightOutline, std::max(1, static_cast<int>(0.08f * s)));
    m_copyrightLabel->setPosition(g_system->originX() + kLinkMargin, s);
    addChild(m_copyrightLabel);
}

void SplashMenu::update(float) {
    updateMousePointer();
    // Loading comes before the enabling step, so the button can open in the same frame.
    if (!m_sheetsLoaded) loadSheets();
    enableReadyWhenAllowed();
    rebuildIfTurned();
}

void SplashMenu::loadSheets() {
    loadSpriteSheetsOrStop({std::begin(kSheets), std::end(kSheets)});
    m_sheetsLoaded = true;
    if (g_system->needsAgeSet()) buildGDPR();
}

void SplashMenu::enableReadyWhenAllowed() {
    if (!m_readyButton) return;
    // A permitted button is switched on once and then left alone. When no age is needed,
    // permission does not matter and the state is simply set again each frame.
    if ((m_readyAllowed && !m_readyButton->isEnabled()) || !g_system->needsAgeSet()) {
        m_readyButton->setEnabled(true);
        m_readyButton->setVisible(true);
        m_readyButton->setOpacity(255);
    }
}

void SplashMenu::rebuildIfTurned() {
    if (!takeShapeChange()) return;
    // The dialog goes with the wipe (and clears g_GDPRLayer as it goes), so ask first.
    const bool dialogWasOpen = g_GDPRLayer != nullptr;
    g_system->m_screenChanged = false;
    wipe();
    addMenu();
    render();
    if (dialogWasOpen && g_system->needsAgeSet()) buildGDPR();
}

void SplashMenu::readyCallback(Ref*) {
    clickSound();
    // An EU player who has not consented still goes on, but without the ads being started.
    if (!g_system->isEU() || g_state->m_consent) g_system->initAds();
    if (!g_state->m_inLevel) {
        openMainMenu();
    } else {
        resumePuzzle();
    }
}

void SplashMenu::openMainMenu() {
    Scene* menu = HelloWorld::createScene();
    if (g_startMenu) g_startMenu->returnReset();
    Director::instance().pushScene(TransitionSlideInR::create(kTransition, menu));
}

void SplashMenu::resumePuzzle() {
    // Whoever backs out of the puzzle all the way comes back to a splash that reads "ready".
    if (m_readyButton) {
        if (auto* caption = m_readyButton->getChildByName<Label>(TButton::kCaptionName)) {
            caption->setString(g_text->findString("ready"));
        }
    }
    Director& director = Director::instance();
    // Stacks the screens the player would have passed through, so that backing out of the puzzle
    // leads through picker, difficulty and main menu to the splash.
    director.pushScene(HelloWorld::createScene());
    director.pushScene(DiffMenu::createScene());
    director.pushScene(PickerMenu::createScene());
    PlayScene::restoreGame();
}

void SplashMenu::gdprURLCallback(Ref*) {
    clickSound();
    g_system->launchURL(WebAddresses::kPrivacyPolicy);
}

void SplashMenu::menuCloseCallback(Ref*) {
    clickSound();
    // With a puzzle in play the player is asked first, as the play screen asks before leaving
    // one: a second back from the main menu would otherwise end the game at once.
    if (g_state->m_inLevel != 0) {
        if (Scene* question = SplashQuitLayer::createScene()) {
            Director::instance().pushScene(question);
            return;
        }
    }
    quitGame();
}

void SplashMenu::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) menuCloseCallback(this);
}

// Opened after the sheets load and again after a turn. If no dialog can be made, the button and
// the menu stay as they were.
void SplashMenu::buildGDPR() {
    Scene* dialog = GDPRMenuLayer::createScene(false);
    if (!dialog) return;
    // returnFromGDPR() finds the dialog by this name.
    dialog->setName(kGDPRName);
    if (m_readyButton) m_readyButton->setVisible(false);
    addChild(dialog, kDialogZ);
    m_menu->setEnabled(false);
}

void SplashMenu::returnFromGDPR() {
    m_readyAllowed = true;
    m_menu->setEnabled(true);
    if (m_readyButton) m_readyButton->setVisible(true);
    // The dialog calls this from its own button, so it must outlive the call: the frame's
    // autorelease pool lets it go once the touch has been handled.
    if (Node* dialog = getChildByName(kGDPRName)) {
        dialog->retain();
        dialog->autorelease();
        removeChild(dialog, true);
    }
    g_GDPRLayer = nullptr;
    noticeSaveResult(g_state->writeStateFile());
}
