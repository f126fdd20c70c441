// The help panel: a darkened screen with the key lines of the text table, centred and shrunk to
// fit any screen shape.
#include "ui/KeyHelp.h"

#include "platform/app/Director.h"
#include "platform/base/RefPtr.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListenerTouchOneByOne.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"
#include "ui/InfoPanel.h"
#include "ui/VantleText.h"

#include <algorithm>

namespace {

constexpr const char* kLines[] = {"keys_menus", "keys_pieces", "keys_controls", "keys_answers", "keys_gamepad",
                                  "keys_window"};
// Above everything a screen draws, message boxes included.
constexpr float kPanelZ = 5000.0f;
constexpr std::uint8_t kShadeOpacity = 235;
// Fixed priorities below zero come before every screen's listeners.
constexpr int kTouchPriority = -2;

RefPtr<Node> s_panel;
KeyCode s_pressTaken = KeyCode::KEY_NONE;

std::string textOf(const char* key) {
    return g_text ? g_text->findString(key) : std::string(key);
}

Label* addLine(Node* panel, const std::string& text, float size, float y, float width, Color4B colour) {
    Label* label = InfoPanel::centredLine(text, size, width, colour, kPanelZ + 1.0f);
    if (!label) return nullptr;
    label->setPosition(0.5f * Director::instance().getVisibleSize().width, y);
    panel->addChild(label);
    return label;
}

void show() {
    Scene* scene = Director::instance().getRunningScene();
    Texture2D* white = Texture2D::createWhite(4);
    if (!scene || !white) return;
    const Size screen = Director::instance().getVisibleSize();
    Node* panel = Node::create();
    Sprite* shade = Sprite::createWithTexture(white);
    shade->setAnchorPoint({0, 0});
    shade->setScaleX(screen.width / 4.0f);
    shade->setScaleY(screen.height / 4.0f);
    shade->setColor(InfoPanel::kPanelColour);
    shade->setOpacity(kShadeOpacity);
    shade->setGlobalZOrder(kPanelZ);
    panel->addChild(shade);
    // Sized by the shorter side, so that the lines fit both a tall phone and a wide window.
    const float unit = std::min(screen.width, screen.height);
    const float size = std::clamp(0.042f * unit, 13.0f, 40.0f);
    const float width = 0.9f * screen.width;
    float y = screen.height - 0.06f * screen.height;
    if (Label* title = addLine(panel, textOf("keys_title"), 1.5f * size, y, width, {255, 236, 64, 255})) {
        y -= title->getContentSize().height + size;
    }
    for (const char* key : kLines) {
        if (Label* line = addLine(panel, textOf(key), size, y, width, {255, 255, 255, 255})) {
            y -= line->getContentSize().height + 0.6f * size;
        }
    }
    addLine(panel, textOf("keys_close"), 0.8f * size, y - 0.5f * size, width, {200, 200, 220, 255});
    scene->addChild(panel);
    s_panel = panel;
}

void hide() {
    if (s_panel && s_panel->getParent()) s_panel->removeFromParent();
    s_panel.reset();
}

bool isModifier(KeyCode key) {
    return key == KeyCode::KEY_SHIFT || key == KeyCode::KEY_CTRL || key == KeyCode::KEY_ALT;
}

}  // namespace

namespace KeyHelp {

bool isShown() {
    return s_panel && s_panel->getParent() && s_panel->isRunning();
}

bool handleKey(KeyCode key) {
    const bool helpKey = key == KeyCode::KEY_F1 || key == KeyCode::KEY_QUESTION;
    if (isShown()) {
        if (isModifier(key)) return false;
        hide();
        s_pressTaken = key;
        return true;
    }
    hide();  // a panel left on a screen that has gone
    if (!helpKey) return false;
    show();
    s_pressTaken = key;
    return true;
}

void listenToTouches() {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    // Claimed and swallowed, the touch's moves and end reach no screen either.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) {
        if (!isShown()) return false;
        hide();
        return true;
    };
    Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(listener, kTouchPriority);
}

bool takesRelease(KeyCode key) {
    if (key != s_pressTaken || key == KeyCode::KEY_NONE) return false;
    s_pressTaken = KeyCode::KEY_NONE;
    return true;
}

}  // namespace KeyHelp
