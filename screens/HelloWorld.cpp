// The main menu: its build from the render size and orientation, the trophy strip, the demo
// board that plays the demo puzzles in turn, and the buttons that open the other screens.
#include "screens/HelloWorld.h"

#include "services/Audio.h"
#include "services/GameVersion.h"
#include "services/System.h"
#include "platform/actions/CompositeActions.h"
#include "platform/actions/InstantActions.h"
#include "platform/app/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"
#include "play/Level.h"
#include "progress/State.h"
#include "screens/CreditsMenu.h"
#include "screens/DiffMenu.h"
#include "screens/OptionsMenu.h"
#include "screens/ShopMenu.h"
#include "screens/TrophyMenu.h"
#include "screens/TutorialMenu.h"
#include "ui/InfoPanel.h"
#include "ui/Megaphone.h"
#include "ui/ReadableText.h"
#include "ui/TButton.h"
#include "ui/TSprite.h"
#include "ui/VantleText.h"

#include <algorithm>
#include <string>

// Builds the main menu from the render size and then runs it frame by frame. render() lays out the
// buttons before it places the demo area, because that area and the later trophy strip are
// measured from the play button. update() rebuilds the menu when the stored orientation no longer
// matches the system's; otherwise it drives the megaphone, the demo board and the trophy tap,
// unless m_busy is set. Opening a screen sets m_busy, and returnReset() clears it after a short
// delay. The demo board's place travels through the static Level::m_demoBoardPosInfo.
HelloWorld* g_startMenu = nullptr;
Label* s_copyrightQVR = nullptr;

namespace {

constexpr const char* kClick = "ping2_50.mp3";
constexpr const char* kBigButton = "menu-button-big";
constexpr const char* kFont = "Voruvu.riv";
constexpr int kDemoCount = 7;
constexpr int kTrophyCount = 23;
constexpr int kCups = 6;
constexpr float kTransition = 0.25f;
constexpr float kWakeDelay = 0.25f;
constexpr float kLandscapeLogoShare = 0.38f;
// Screen points kept free between the logo and the button column, and above the maker's logo.
constexpr float kLogoColumnGap = 4.0f;
constexpr float kLogoGap = 4.0f;
// The landscape column: five slots over half the height, more when the buttons are tall.
constexpr float kColumnShare = 0.5f;
constexpr float kMaxColumnShare = 0.8f;
constexpr float kColumnRoom = 1.35f;
constexpr float kColumnSlots = 5.0f;
// The trophy row: each cup drawn at this share of a button's height, a little more than its
// width apart, with this gap (in button heights) either side of the cups, and kept this share
// of the width off the screen's edges.
constexpr float kCupShare = 0.8f;
constexpr float kCupPitch = 1.08f;
constexpr float kStripGap = 0.15f;
constexpr float kStripMargin = 0.02f;
const Color3B kDullCup{119, 90, 8};
const Color3B kHelpTint{106, 147, 182};

// True while a touch that is still down was seen by the per-frame update: the strip reacts
// when that touch ends, wherever it went down.
bool s_stripPressed = false;

void clickSound() {
    g_system->playSFX(kClick, 0, 1.0f, false);
}

}  // namespace

Scene* HelloWorld::createScene() {
    Scene* scene = Scene::create();
    HelloWorld* layer = create();
    // On failure the caller still gets a valid but empty scene, and g_startMenu keeps its previous
    // value.
    if (!layer) return scene;
    scene->addChild(layer);
    g_startMenu = layer;
    return scene;
}

HelloWorld* HelloWorld::create() {
    return createNode<HelloWorld>();
}

HelloWorld::~HelloWorld() {
    // The demo goes first, while m_levelNode still exists: the level's destructor takes its
    // sprites off that node.
    deleteDemo();
    if (m_trophyNode) m_trophyNode->removeAllChildren();
    // Cleared only when it still points here, so destroying an old menu cannot wipe out the
    // pointer to a newer one.
    if (g_startMenu == this) g_startMenu = nullptr;
}

bool HelloWorld::init() {
    render();
    g_audio->playMusic(0, true, 0.05f);
    return true;
}

void HelloWorld::deleteDemo() {
    delete m_demoLevel;
    m_demoLevel = nullptr;
}

// Adds a full set of nodes without removing earlier ones, so a second build must wipe the layer
// and make a new m_menu first, as rebuildForOrientation() does. The trophy strip is not part of
// it; makeTropies() adds that separately.
void HelloWorld::render() {
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const bool landscape = g_system->isLandscape();
    oneTileBackground(g_state->giveBackdropName());
    renderQVRLogo(!landscape);
    m_logoSprite = TSprite::create("logo");
    if (m_logoSprite) {
        const Size size = m_logoSprite->getContentSize();
        // Our logo stands on two lines; across a wide screen it would reach down into the button
        // column, so in landscape it is also held to a share of the height.
        float scale = 0.9f * w / size.width;
        // With a 1600 by 900 screen and a 1000 by 400 logo, the width rule gives 1.44 and the
        // height rule 0.38 * 900 / 400 = 0.855, so landscape uses 0.855.
        if (landscape) scale = std::min(scale, kLandscapeLogoShare * h / size.height);
        m_logoSprite->setScale(scale);
        m_logoSprite->setAnchorPoint({0.5f, 1.0f});
        m_logoSprite->setPosition(g_system->originX() + w / 2.0f, h - 10.0f);
        m_logoSprite->setGlobalZOrder(2);
        addChild(m_logoSprite);
    }
    addSmiley();
    addVersionLabel();
    addBigButtons();
    if (landscape) {
        layOutLandscape();
        keepLogoLeftOfColumn();
    } else {
        layOutPortrait();
    }
    // Must follow the layout and any narrowing of the logo, since it reads the final scale and
    // position of both the logo and the play button.
    placeDemoArea();
    m_levelNode = Node::create();
    m_levelNode->setName("levelNode");
    addChild(m_levelNode);
    // Records the orientation this build was made for. update() compares it with the system's, so
    // storing it here is what stops the rebuild from repeating each frame.
    m_landscape = landscape;
}

void HelloWorld::addSmiley() {
    TButton* smiley = TButton::create("smilie", "", false, 0.0f, false, false);
    if (!smiley) return;
    const float w = g_system->renderWidth();
    const Size size = smiley->getContentSize();
    smiley->setScale(0.07f * w / size.width);
    smiley->setAnchorPoint({1.0f, 0.5f});
    smiley->setOpacity(32);
    smiley->setPosition(g_system->originX() + w - 0.05f * size.width, g_system->renderHeight() / 2.0f);
    smiley->setCallback([this](Ref* sender) { creditsCallback(sender); });
    smiley->setName("smiley");
    // The faint face does not say where it leads; pointed at on the desktop, it tells.
    smiley->setTooltip(g_text->findString("smileytip"));
    m_menu->addChild(smiley);
}

void HelloWorld::addVersionLabel() {
    const std::string text = std::string("v") + kGameVersion + " ";
    s_copyrightQVR = Label::createWithTTF(text, kFont, ReadableText::atLeastReadable(0.02f * g_system->renderHeight()));
    if (!s_copyrightQVR) return;
    s_copyrightQVR->setName("version");
    ReadableText::addRim(s_copyrightQVR);
    const float s = buttonScale();
    s_copyrightQVR->setAnchorPoint({1.0f, 0.0f});
    s_copyrightQVR->setPosition(g_system->renderWidth() - 8.0f * s, g_system->originY() + 8.0f * s);
    addChild(s_copyrightQVR);
    fadeInFromZero(s_copyrightQVR, 0.25f);
}

void HelloWorld::addBigButtons() {
    struct Entry {
        const char* key;
        void (HelloWorld::*callback)(Ref*);
    };
    // Landscape spaces the column in this order.
    const Entry entries[] = {{"play", &HelloWorld::playCallback},
                             {"tutorial", &HelloWorld::tutorialCallback},
                             {"options", &HelloWorld::optionsCallback},
                             {"buy", &HelloWorld::shopCallback}};
    const bool landscape = g_system->isLandscape();
    for (const Entry& entry : entries) {
        TButton* button = TButton::create(kBigButton, entry.key, true, 0.0f, false, false);
        // A button that could not be made is simply left out; the layouts look buttons up by name
        // and skip the absent ones.
        if (!button) continue;
        button->setScale(buttonScale());
        const auto callback = entry.callback;
        button->setCallback([this, callback](Ref* sender) { (this->*callback)(sender); });
        button->setName(entry.key);
        // In landscape the button is registered for computeRelatives(), which spaces the column
        // afterwards; portrait gives fixed positions and needs no registration.
        m_menu->addChild(button, 0, landscape ? getRefAndRegisterForCompute() : 0);
        // The play button is kept because its shown size and position are the yardstick for the
        // column share, the logo limit, the demo area and the trophy strip.
        if (callback == &HelloWorld::playCallback) m_playButton = button;
    }
}

void HelloWorld::layOutLandscape() {
    const float x = g_system->originX() + 0.8f * g_system->renderWidth();
    for (const char* key : {"play", "tutorial", "options", "buy"}) {
        if (Node* button = m_menu->getChildByName(key)) {
            button->setAnchorPoint({0.5f, 0.5f});
            button->setPosition(x, 0.0f);
        }
    }
    // An invisible, disabled fifth button that reserves the last slot of the column. makeTropies()
    // reads its height on the screen to put the trophy strip there.
    m_spacerButton = TButton::create(kBigButton, "Replay", true, 0.0f, true, false);
    if (m_spacerButton) {
        m_spacerButton->setName("spacer");
        m_spacerButton->setScale(buttonScale());
        m_spacerButton->setAnchorPoint({0.5f, 0.5f});
        m_spacerButton->setPosition(x, 0.0f);
        m_spacerButton->setEnabled(false);
        m_spacerButton->setVisible(false);
        m_menu->addChild(m_spacerButton, 0, getRefAndRegisterForCompute());
    }
    // Until this call the buttons share y = 0 and only their x is final, so nothing may read their
    // height on the screen before it.
    computeRelatives(m_menu, true, landscapeColumnShare(), 0.1f, true);
}

// On a squarish screen the logo, held only to a share of the height, is wide enough to reach
// the top of the button column beside it: it is narrowed to end where the column starts.
void HelloWorld::keepLogoLeftOfColumn() {
    if (!m_logoSprite || !m_playButton || !m_menu) return;
    // Both x values are taken to world space because the button lives in the menu and the logo in
    // this layer.
    const float columnLeft = m_menu->convertToWorldSpace(m_playButton->getBoundingBox().origin).x;
    const float centre = convertToWorldSpace(m_logoSprite->getPosition()).x;
    const float room = columnLeft - centre - kLogoColumnGap;
    const float half = m_logoSprite->getScaleX() * m_logoSprite->getContentSize().width / 2.0f;
    // With the column starting at 704 and the logo centred at 500, the room is 200; a half width
    // of 250 scales the logo by 0.8 so that it ends 4 points before the column. Without positive
    // room the scale is left alone, as it would become zero or negative.
    if (room > 0.0f && half > room) m_logoSprite->setScale(m_logoSprite->getScaleX() * room / half);
}

float HelloWorld::landscapeColumnShare() const {
    // The buttons are sized by the screen's width: on a wide screen five of them need more than
    // half its height, or they would touch.
    if (!m_playButton) return kColumnShare;
    const float shown = m_playButton->getScaleY() * m_playButton->getContentSize().height;
    // On a height of 1000, buttons shown 100 high need 1.35 * 5 * 100 / 1000 = 0.675 of it.
    // Buttons 60 high would need 0.405 and get the minimum 0.5; buttons 150 high would need 1.01
    // and are held to 0.8.
    const float needed = kColumnRoom * kColumnSlots * shown / g_system->renderHeight();
    return std::clamp(needed, kColumnShare, kMaxColumnShare);
}

void HelloWorld::layOutPortrait() {
    m_spacerButton = nullptr;
    if (!m_playButton) return;
    const Size size = m_playButton->getContentSize();
    const float cx = g_system->originX() + g_system->renderWidth() / 2.0f;
    // On a squarish screen the lower row, sized by the width, would reach down over the maker's
    // logo in the corner: the block then stands on the logo's top.
    const float rowHeight = m_playButton->getScaleY() * size.height;
    const float logoTop = m_logo ? m_logo->getPositionY() + m_logo->getScaleY() * m_logo->getContentSize().height : 0.0f;
    const float seam =
        std::max(0.12f * g_system->renderHeight(), logoTop + kLogoGap + rowHeight + 0.05f * size.height);
    struct Place {
        const char* key;
        Vec2 anchor;
        Vec2 position;
    };
    const Place places[] = {
        {"play", {1.0f, 0.0f}, {cx - 0.05f * size.width, seam}},
        {"buy", {0.0f, 0.0f}, {cx + 0.05f * size.width, seam}},
        {"tutorial", {1.0f, 1.0f}, {cx - 0.05f * size.width, seam - 0.05f * size.height}},
        {"options", {0.0f, 1.0f}, {cx + 0.05f * size.width, seam - 0.05f * size.height}},
    };
    for (const Place& place : places) {
        if (Node* button = m_menu->getChildByName(place.key)) {
            button->setAnchorPoint(place.anchor);
            button->setPosition(place.position);
        }
    }
}

void HelloWorld::placeDemoArea() {
    if (!m_logoSprite || !m_playButton) return;
    const float ly = m_logoSprite->getPositionY();
    const float lsy = m_logoSprite->getScaleY();
    const float lh = m_logoSprite->getContentSize().height;
    const Vec2 p = m_playButton->getPosition();
    const float psx = m_playButton->getScaleX();
    const float psy = m_playButton->getScaleY();
    const Size ps = m_playButton->getContentSize();
    TDemoBoardPos& area = Level::m_demoBoardPosInfo;
    if (g_system->isLandscape()) {
        // The room below the logo as it is shown: the logo is scaled, so its unscaled height
        // would size the board for a logo of another size.
        area.size = ly - lsy * lh;
        // The logo hangs from its top edge, so ly - lsy * lh is its lower edge and the board is
        // centred between that and the bottom. A lower edge at 400 gives size 400 and y 200.
        area.y = (ly - lsy * lh) * 0.5f;
        // Halfway between x = 0 and the left edge of the play button, which is anchored at its
        // centre in landscape: centre 800 and shown width 300 give 650 / 2 = 325.
        area.x = (p.x - 0.5f * psx * ps.width) * 0.5f;
    } else {
        // In portrait p.y is the play button's lower edge, so the area starts one button height
        // above its top. With p.y 120, shown height 80 and the logo ending at 900, it runs from
        // 280 to 900: size 620, centre 590.
        area.size = (ly - lsy * lh) - (p.y + 2.0f * psy * ps.height);
        area.y = p.y + 2.0f * psy * ps.height + 0.5f * area.size;
    }
}

void HelloWorld::makeTropies() {
    if (m_trophyNode) removeChild(m_trophyNode);
    m_trophyNode = Node::create();
    m_trophyNode->setName("trophies");
    addChild(m_trophyNode);
    if (m_helpIcon) {
        // Each strip brings its own help icon; the old one would otherwise stay in the menu.
        m_menu->removeChild(m_helpIcon);
        m_helpIcon = nullptr;
    }
    if (!m_playButton) return;
    const float shownHeight = m_playButton->getScaleY() * m_playButton->getContentSize().height;
    float y = 0.0f;
    float centre = 0.0f;
    float room = 0.0f;
    const float x0 = g_system->originX();
    const float w = g_system->renderWidth();
    if (m_landscape && m_spacerButton) {
        y = m_spacerButton->getPositionY();
        centre = m_playButton->getPositionX();
        room = 2.0f * (x0 + w - centre) - 2.0f * kStripMargin * w;
    } else {
        y = m_playButton->getPositionY() + 2.0f * shownHeight;
        centre = x0 + w / 2.0f;
        room = (1.0f - 2.0f * kStripMargin) * w;
    }
    Label* label = Label::createWithTTF(trophyCount(), kFont, ReadableText::atLeastReadable(0.02f * g_system->renderHeight()));
    if (label) {
        label->setName("trophyCount");
        ReadableText::addRim(label);
        label->setAlignment(Label::HAlign::CENTER);
        label->setAnchorPoint({1.0f, 0.5f});
        m_trophyNode->addChild(label);
    }
    m_helpIcon = TButton::create("question", "", false, 0.0f, false, false);
    layOutStrip(addCups(y), label, centre, y, room, shownHeight);
}

std::string HelloWorld::trophyCount() {
    return std::to_string(g_state->foundAchievements()) + " \\ " + std::to_string(kTrophyCount);
}

std::vector<TSprite*> HelloWorld::addCups(float y) {
    float lit = static_cast<float>(g_state->achievementPercent()) / 16.666666f;
    if (lit < 1.0f && g_state->foundAchievements() != 0) lit = 1.0f;
    int dull = kCups - static_cast<int>(lit);
    std::vector<TSprite*> cups;
    for (int i = 0; i < kCups; ++i) {
        TSprite* cup = TSprite::create("cup");
        if (!cup) continue;
        cup->setAnchorPoint({0.5f, 0.5f});
        cup->setPositionY(y);
        // Placed right to left, so that the dull ones are the rightmost.
        if (dull > 0) {
            cup->setColor(kDullCup);
            --dull;
        }
        if (cups.empty()) {
            m_trophyTop = y + 0.5f * cup->getContentSize().height;
            m_trophyBottom = y - 0.5f * cup->getContentSize().height;
        }
        m_trophyNode->addChild(cup);
        cups.push_back(cup);
    }
    return cups;
}

// The count, six cups side by side and the help icon, in one row centred on `centre`: each cup
// gets room of its own (cups drawn closer than their width run together into one blob), and a
// row wider than `room` has its cups and icon drawn smaller; the count keeps its font size.
void HelloWorld::layOutStrip(const std::vector<TSprite*>& cups, Label* label, float centre, float y, float room,
                             float shownHeight) {
    const float labelWidth = label ? label->getContentSize().width : 0.0f;
    const float cupsSpan = (static_cast<float>(kCups - 1) * kCupPitch + 1.0f) * kCupShare;
    // The row but the count, in button heights: the cups, a gap either side and the icon.
    const float rest = cupsSpan + 2.0f * kStripGap + 1.0f;
    const float unit = std::min(shownHeight, std::max(0.0f, room - labelWidth) / rest);
    const float cupWidth = kCupShare * unit;
    const float gap = kStripGap * unit;
    const float left = centre - 0.5f * (labelWidth + rest * unit);
    if (label) label->setPosition(left + labelWidth, y);
    m_trophyLeft = left;
    const float cupsLeft = left + labelWidth + gap;
    for (std::size_t i = 0; i < cups.size(); ++i) {
        const float fromLeft = static_cast<float>(kCups - 1 - static_cast<int>(i));
        cups[i]->setScale(cupWidth / cups[i]->getContentSize().width);
        cups[i]->setPositionX(cupsLeft + 0.5f * cupWidth + fromLeft * kCupPitch * cupWidth);
    }
    const float cupsRight = cupsLeft + cupsSpan * unit;
    if (!m_helpIcon) {
        m_trophyRight = cupsRight;
        return;
    }
    m_helpIcon->setName("question");
    m_helpIcon->setScale(unit / m_helpIcon->getContentSize().width);
    m_helpIcon->setAnchorPoint({0.5f, 0.5f});
    m_helpIcon->setPosition(cupsRight + gap + 0.5f * unit, y);
    m_helpIcon->setColor(kHelpTint);
    m_helpIcon->setCallback([this](Ref* sender) { trophyHelpCallback(sender); });
    m_menu->addChild(m_helpIcon);
    // The "?" explains the trophies itself, so the strip's box ends where it begins.
    m_trophyRight = m_helpIcon->getPositionX() - 0.5f * m_helpIcon->getScaleX() * m_helpIcon->getContentSize().width;
}

void HelloWorld::returnReset() {
    HelloWorld* menu = this;
    runAction(Sequence::create(DelayTime::create(kWakeDelay), CallFunc::create([menu] { menu->unpause(); })));
    // After a turn of the screen the old layout is about to be discarded, so the strip is left to
    // the rebuild in update().
    if (m_landscape == g_system->isLandscape()) makeTropies();
}

void HelloWorld::unpause() {
    m_busy = false;
    // A press seen before the menu went to sleep was the one that opened the screen above it
    // (a button may lie inside the strip's box): its release must not open the trophies now.
    s_stripPressed = false;
}

void HelloWorld::resetDemoLevel() {
    // m_demoIndex is kept, so serviceDemo() starts the same puzzle afresh.
    deleteDemo();
}

void HelloWorld::openFromButton() {
    clickSound();
    g_megaphone->clean();
    // Stops the frame work and taps on the strip until the opened screen calls returnReset().
    m_busy = true;
}

void HelloWorld::playCallback(Ref*) {
    openFromButton();
    Director::instance().pushScene(TransitionSlideInR::create(kTransition, DiffMenu::createScene()));
}

void HelloWorld::shopCallback(Ref*) {
    openFromButton();
    Director::instance().pushScene(ShopMenu::createScene());
}

void HelloWorld::tutorialCallback(Ref*) {
    openFromButton();
    Director::instance().pushScene(TutorialMenu::createScene());
}

void HelloWorld::optionsCallback(Ref*) {
    openFromButton();
    Director::instance().pushScene(OptionsMenu::createScene());
}

void HelloWorld::creditsCallback(Ref*) {
    openFromButton();
    Director::instance().pushScene(CreditsMenu::createScene());
}

void HelloWorld::trophyHelpCallback(Ref*) {
    clickSound();
    openTrophyHelp();
}

// What the trophies are for, over the menu; the menu's buttons wait under it.
void HelloWorld::openTrophyHelp() {
    closeTrophyHelp();
    m_trophyHelp = InfoPanel::open(this, g_text->findString("trophies"), g_text->findString("trophyhelp"),
                                   g_text->findString("tapclose"));
    if (!m_trophyHelp) return;
    m_menu->setEnabled(false);
    m_helpPressed = false;
    s_stripPressed = false;
}

void HelloWorld::closeTrophyHelp() {
    if (!m_trophyHelp) return;
    removeChild(m_trophyHelp);
    m_trophyHelp = nullptr;
    m_menu->setEnabled(true);
    // The tap that closed the panel was on it, not on the strip or a button below.
    s_stripPressed = false;
}

// The panel closes when a touch that began while it was open ends, wherever it is.
void HelloWorld::serviceTrophyHelp() {
    if (m_presses[0] != 0) {
        m_helpPressed = true;
    } else if (m_helpPressed) {
        clickSound();
        closeTrophyHelp();
    }
}

void HelloWorld::menuCloseCallback(Ref*) {
    clickSound();
    Director::instance().popScene();
}

void HelloWorld::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK && m_trophyHelp) {
        clickSound();
        closeTrophyHelp();
    } else if (key == KeyCode::KEY_BACK) {
        menuCloseCallback(nullptr);
    } else if (static_cast<int>(key) == 136) {
        m_landscape = !m_landscape;
    }
}

void HelloWorld::rebuildForOrientation() {
    const bool helpOpen = m_trophyHelp != nullptr;
    m_trophyHelp = nullptr;
    m_busy = true;
    g_system->m_screenChanged = false;
    // Before the wipe: the level's destructor removes its sprites from the board node.
    deleteDemo();
    wipe();
    addMenu();
    m_playButton = nullptr;
    m_spacerButton = nullptr;
    m_logoSprite = nullptr;
    m_trophyNode = nullptr;
    m_helpIcon = nullptr;
    s_copyrightQVR = nullptr;
    render();
    makeTropies();
    // The panel went with the wipe; it is laid out again for the new shape.
    if (helpOpen) openTrophyHelp();
    m_busy = false;
}

void HelloWorld::update(float) {
    updateMousePointer();
    const bool relabel = takeLanguageChange();
    if (takeShapeChange() || relabel) {
        rebuildForOrientation();
    } else if (m_busy) {
        return;
    }
    g_megaphone->serviceAndRender(this);
    serviceDemo();
    if (m_trophyHelp) {
        serviceTrophyHelp();
    } else {
        checkTrophyTap();
    }
}

void HelloWorld::serviceDemo() {
    if (!m_demoLevel) {
        m_demoLevel = new Level(this, m_levelNode, 0, m_demoIndex, false, LEVEL_DEMO);
    } else if (m_demoLevel->playLevel() == 1) {
        deleteDemo();
        m_demoIndex = (m_demoIndex + 1) % kDemoCount;
        m_demoLevel = new Level(this, m_levelNode, 0, m_demoIndex, false, LEVEL_DEMO);
    }
    // A level exists by now in either case, so a newly made board is drawn in the frame that
    // creates it.
    m_demoLevel->renderLevel();
}

void HelloWorld::checkTrophyTap() {
    if (m_presses[0] != 0) {
        s_stripPressed = true;
        return;
    }
    if (!s_stripPressed) return;
    s_stripPressed = false;
    const float x = static_cast<float>(m_touchX);
    const float y = static_cast<float>(m_touchY);
    // Tests where the touch ended, with the borders excluded. The flag was cleared above, so one
    // release opens the trophy screen at most once.
    if (m_trophyLeft < x && x < m_trophyRight && m_trophyBottom < y && y < m_trophyTop) {
        m_busy = true;
        Director::instance().pushScene(TransitionSlideInR::create(kTransition, TrophyMenu::createScene()));
    }
}
