// The difficulty menu: a title over five difficulty buttons, the lock rule that opens each
// difficulty after twenty solves in the one before it, and what a locked one says when tapped.
#include "screens/DiffMenu.h"

#include "services/System.h"
#include "platform/app/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"
#include "progress/State.h"
#include "screens/HelloWorld.h"
#include "screens/PickerMenu.h"
#include "ui/Megaphone.h"
#include "ui/ReadableText.h"
#include "ui/TButton.h"
#include "ui/TSprite.h"
#include "ui/VantleText.h"

#include <algorithm>
#include <string>

DiffMenu* g_diffMenu = nullptr;

namespace {

constexpr const char* kClick = "ping2_50.mp3";
constexpr const char* kCaptionKeys[DiffMenu::kDifficulties] = {"diff_novice", "diff_easy", "diff_medium",
                                                               "diff_hard", "diff_diff"};
// What a locked difficulty says when the one before it is still locked too (by difficulty).
constexpr const char* kUnlockFirstKeys[DiffMenu::kDifficulties] = {"", "", "unlock_easy", "unlock_medium",
                                                                   "unlock_hard"};
constexpr float kTransition = 0.25f;
constexpr float kColumnShare = 0.6f;
constexpr float kMaxColumnShare = 0.8f;
constexpr float kColumnRoom = 1.2f;
constexpr std::uint8_t kLockedOpacity = 128;
const Color4B kTitleColour{255, 168, 0, 255};
// The least room kept above the title.
constexpr float kTitleTopGap = 10.0f;
// The title keeps this share of the width free at each side.
constexpr float kTitleSideGap = 0.03f;

void clickSound() {
    g_system->playSFX(kClick, 0, 1.0f, false);
}

std::string padlockName(int b) {
    return "padlock" + std::to_string(b);
}

}  // namespace

Scene* DiffMenu::createScene() {
    Scene* scene = Scene::create();
    DiffMenu* layer = create();
    if (!layer) return scene;
    g_diffMenu = layer;
    scene->addChild(layer);
    return scene;
}

DiffMenu* DiffMenu::create() {
    return createNode<DiffMenu>();
}

DiffMenu::~DiffMenu() {
    if (g_diffMenu == this) g_diffMenu = nullptr;
}

bool DiffMenu::init() {
    render();
    return true;
}

void DiffMenu::render() {
    oneTileBackground(g_state->giveBackdropName());
    // The small logo, as on the options screen: the big one reaches the back button upright.
    renderQVRLogo(true);
    addBackButton();
    if (m_backButton) m_backButton->setCallback([this](Ref* sender) { menuCloseCallback(sender); });
    addTitle();
    addChoices();
    computeRelatives(m_menu, true, columnShare(), 0.0f, true);
    centreTitle();
    computeLocked();
    m_landscape = g_system->isLandscape();
}

void DiffMenu::addTitle() {
    const float h = g_system->renderHeight();
    Label* title = Label::createWithTTF(g_text->findString("choose_diff"), "Voruvu.riv",
                                        ReadableText::atLeastReadable(0.03f * h));
    if (!title) return;
    title->setName("title");
    title->setTextColor(kTitleColour);
    ReadableText::fitWidth(title, (1.0f - 2.0f * kTitleSideGap) * g_system->renderWidth());
    ReadableText::addRim(title);
    title->setAnchorPoint({0.5f, 1.0f});
    title->setPosition(g_system->originX() + g_system->renderWidth() / 2.0f, h - kTitleTopGap);
    title->setGlobalZOrder(10);
    addChild(title);
}

// The title sits in the middle of the room between the top of the screen and the first
// choice, rather than against the top edge with a wide gap under it.
void DiffMenu::centreTitle() {
    auto* title = getChildByName("title");
    const TButton* first = m_choices[0];
    if (!title || !first) return;
    const float h = g_system->renderHeight();
    const float firstTop = first->getPositionY() + 0.5f * first->getScaleY() * first->getContentSize().height;
    const float height = title->getContentSize().height;
    const float top = 0.5f * (h + firstTop) + 0.5f * height;
    title->setPositionY(std::min(h - kTitleTopGap, std::max(top, firstTop + height)));
}

void DiffMenu::addChoices() {
    const float x = g_system->originX() + g_system->renderWidth() / 2.0f;
    for (int d = 0; d < kDifficulties; ++d) {
        TButton* button = TButton::create("menu-button-big", kCaptionKeys[d], true, 0.0f, false, false);
        m_choices[d] = button;
        if (!button) continue;
        button->setScale(buttonScale());
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(x, 0.0f);
        button->m_value = d;
        button->setCallback([this](Ref* sender) { callback(sender); });
        m_menu->addChild(button, 0, getRefAndRegisterForCompute());
    }
}

float DiffMenu::columnShare() const {
    // The buttons are sized by the screen's width: on a wide screen five of them need more than
    // the usual share of its height, or they would touch.
    if (!m_choices[0]) return kColumnShare;
    const float shown = m_choices[0]->getScaleY() * m_choices[0]->getContentSize().height;
    const float needed = kColumnRoom * static_cast<float>(kDifficulties) * shown / g_system->renderHeight();
    return std::clamp(needed, kColumnShare, kMaxColumnShare);
}

void DiffMenu::computeLocked() {
    m_openUpTo = 0;
    m_needed = kUnlockAfter - g_state->giveTotalCompletedOfDifficulty(0);
    for (int b = 0; b + 1 < kDifficulties; ++b) {
        if (m_choices[b + 1]) computeLockedForButton(m_choices[b + 1], b);
    }
}

void DiffMenu::computeLockedForButton(TButton* button, int b) {
    // Removed by name first, so that a check after a rotation or a return never stacks them.
    while (Node* old = button->getChildByName(padlockName(b))) button->removeChild(old);
    if (g_state->giveTotalCompletedOfDifficulty(b) >= kUnlockAfter) {
        button->setCallback([this](Ref* sender) { callback(sender); });
        button->setOpacity(255);
        m_openUpTo = b + 1;
        m_needed = kUnlockAfter - g_state->giveTotalCompletedOfDifficulty(b + 1);
        return;
    }
    button->setCallback([this](Ref* sender) { lockedCallback(sender); });
    button->setOpacity(kLockedOpacity);
    TSprite* padlock = TSprite::create("padlock");
    if (!padlock) return;
    padlock->setName(padlockName(b));
    const Size lock = padlock->getContentSize();
    const Size size = button->getContentSize();
    padlock->setAnchorPoint({0.5f, 0.5f});
    padlock->setPosition(-lock.width, 0.6f * size.height);
    padlock->setScale(size.height / lock.width);
    button->addChild(padlock);
}

void DiffMenu::callback(Ref* sender) {
    clickSound();
    g_megaphone->clean();
    const int d = static_cast<TButton*>(sender)->m_value;
    g_state->m_curDifficulty = d;
    g_state->setNagDifficulty(d);
    Director::instance().pushScene(TransitionSlideInR::create(kTransition, PickerMenu::createScene()));
}

void DiffMenu::lockedCallback(Ref* sender) {
    clickSound();
    const int a = static_cast<TButton*>(sender)->m_value;
    if (a - 2 < m_openUpTo) {
        g_megaphone->rawAlert(std::string(giveASCII(2)) + std::to_string(m_needed) + giveASCII(4));
    } else {
        g_megaphone->rawAlert(g_text->findString(kUnlockFirstKeys[a]));
    }
}

void DiffMenu::menuCloseCallback(Ref*) {
    close();
}

void DiffMenu::close() {
    // A second press in the same frame would pop the main menu as well.
    if (m_leaving) return;
    m_leaving = true;
    if (m_menu) m_menu->setEnabled(false);
    clickSound();
    if (g_startMenu) g_startMenu->returnReset();
    Director::instance().popSceneWithTransition<TransitionSlideInL>(kTransition);
}

void DiffMenu::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) close();
}

void DiffMenu::update(float) {
    updateMousePointer();
    rebuildIfTurned([this] {
        for (TButton*& choice : m_choices) choice = nullptr;
        render();
    });
    g_megaphone->serviceAndRender(this);
}
