// The screen base: input recording, relative layout, background, logo and back button.
#include "ui/TLayer.h"

#include "services/System.h"
#include "platform/app/Director.h"
#include "platform/events/Event.h"
#include "platform/events/EventListenerKeyboard.h"
#include "platform/events/EventListenerMouse.h"
#include "platform/events/EventListenerTouchOneByOne.h"
#include "platform/events/Touch.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "ui/Animations.h"
#include "ui/Megaphone.h"
#include "ui/TButton.h"
#include "ui/TSprite.h"
#include "ui/VantleText.h"

#include <cmath>

namespace {

float s_buttonScale = 1.0f;

constexpr int kMenuZ = 1;
// The second touch listener sits on a node this far in front, so that it hears a touch before
// any node of the screen can stop it.
constexpr float kFrontTouchZ = 1000000.0f;
constexpr float kPointerZ = 10001.0f;
constexpr float kPointerStart = 110.0f;
constexpr int kMouseListenerPriority = 1;
constexpr std::uint8_t kPointerDimmed = 64;
constexpr float kPointerFade = 0.5f;

constexpr float kButtonWidthLandscape = 0.2f;
constexpr float kButtonWidthPortrait = 0.4f;
constexpr float kButtonHeightShare = 1.0f / 9.0f;
constexpr float kLogoShare = 0.2f;
constexpr float kLogoShareBig = 0.4f;
constexpr float kBackCaptionShare = 0.6f;
constexpr float kOutlineShare = 0.15f;
// The back button's lower edge sits this many button heights above the screen's bottom.
constexpr float kBackButtonLift = 0.2f;
const Color4B kCaptionColour{255, 168, 0, 255};
const Color4B kCaptionOutline{0, 0, 100, 150};

}  // namespace

void setButtonScale(float scale) {
    s_buttonScale = scale;
}

float buttonScale() {
    return s_buttonScale;
}

float screenButtonScale(Size bigButton) {
    if (bigButton.width <= 0.0f || bigButton.height <= 0.0f) return 1.0f;
    const float share = g_system->isLandscape() ? kButtonWidthLandscape : kButtonWidthPortrait;
    const float byWidth = share * g_system->renderWidth() / bigButton.width;
    const float byHeight = kButtonHeightShare * g_system->renderHeight() / bigButton.height;
    return std::min(byWidth, byHeight);
}

TLayer::TLayer() {
    Layer::init();
    addMenu();
    m_landscape = g_system->isLandscape();
    m_builtSize = {g_system->renderWidth(), g_system->renderHeight()};
    if (g_text) m_builtLanguage = g_text->m_language;
    if (g_system->m_mousePointer) {
        addMousePointer();
        listenToMouse();
    } else {
        listenToTouches();
    }
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(makeKeyboardListener(), this);
    listenToWheel();
    scheduleUpdate();
}

TLayer::~TLayer() {
    if (m_mouseListener) Director::instance().getEventDispatcher().removeEventListener(m_mouseListener.get());
    // The message boxes on this screen die with it.
    if (g_megaphone) g_megaphone->forgetLayer(this);
    removeEverything();
}

void TLayer::addMenu() {
    m_menu = Menu::create();
    m_menu->setPosition(0.0f, 0.0f);
    addChild(m_menu, kMenuZ);
}

void TLayer::removeEverything() {
    if (m_menu) m_menu->removeAllChildren();
    removeAllChildren();
    m_menu = nullptr;
    m_pointer = nullptr;
    m_pointerNode = nullptr;
}

void TLayer::wipe() {
    // First, while the messages' labels still exist.
    if (g_megaphone) g_megaphone->clean();
    removeEverything();
    m_relatives.clear();
    m_backgroundSprite = nullptr;
    m_logo = nullptr;
    // These were children too: keeping them would leave setTiledBG and the screens holding
    // nodes that no longer exist.
    m_backButton = nullptr;
    m_tileNode = nullptr;
    m_keyFocus.forget();
    m_hover.forget();
    m_pointedAt.reset();
    m_tooltip.forget();
}

bool TLayer::takeLanguageChange() {
    const int language = g_text ? g_text->m_language : m_builtLanguage;
    if (language == m_builtLanguage) return false;
    m_builtLanguage = language;
    return true;
}

bool TLayer::takeShapeChange() {
    const Size now{g_system->renderWidth(), g_system->renderHeight()};
    const bool changed = g_system->isLandscape() != m_landscape || now.width != m_builtSize.width ||
                         now.height != m_builtSize.height;
    m_builtSize = now;
    return changed;
}

bool TLayer::rebuildIfTurned(const std::function<void()>& build) {
    const bool relabel = takeLanguageChange();
    if (!takeShapeChange() && !relabel) return false;
    g_system->m_screenChanged = false;
    wipe();
    addMenu();
    build();
    m_landscape = g_system->isLandscape();
    return true;
}

void TLayer::addMousePointer() {
    m_pointerNode = Node::create();
    addChild(m_pointerNode);
    m_pointer = TSprite::create(m_mouseStyle);
    if (!m_pointer) return;
    m_pointer->setName("pointer");
    m_pointer->setAnchorPoint({0.0f, 1.0f});
    m_pointer->setPosition(kPointerStart, kPointerStart);
    m_pointer->setGlobalZOrder(kPointerZ);
    m_pointerNode->addChild(m_pointer);
}

void TLayer::listenToTouches() {
    EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
    EventListenerTouchOneByOne* listener = makeTouchListener();
    dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
    // The handlers give the same result when both copies call them, except that a move counts
    // twice; the press counter only needs to stay non-zero.
    Node* front = Node::create();
    front->setGlobalZOrder(kFrontTouchZ);
    addChild(front);
    dispatcher.addEventListenerWithSceneGraphPriority(listener->clone(), front);
}

void TLayer::listenToMouse() {
    EventListenerMouse* listener = EventListenerMouse::create();
    listener->onMouseMove = [this](EventMouse* e) { onMouseMove(e); };
    listener->onMouseDown = [this](EventMouse* e) { onMouseDown(e); };
    listener->onMouseUp = [this](EventMouse* e) { onMouseUp(e); };
    // A fixed-priority listener is not tied to the layer, so the destructor removes it.
    m_mouseListener = listener;
    Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(listener, kMouseListenerPriority);
}

// The ring follows the pointer over the buttons a tap would press; none while a finger (the left
// button) is down, since the button then shows itself pressed, and none where the keyboard
// focus already is.
void TLayer::hoverAt(Vec2 point) {
    Menu* menu = keyMenu();
    MenuItem* item = menu && menu->isEnabled() && m_presses[0] == 0 ? menu->itemForTouch(point) : nullptr;
    m_pointedAt = item;
    if (item && item == m_keyFocus.focused()) item = nullptr;
    m_hover.point(item, this, FocusRing::kHoverColour);
    showTooltip();
}

// The pointer's button first: a player who points at one button while the focus is on another
// asks about the one pointed at.
void TLayer::showTooltip() {
    MenuItem* item = m_pointedAt ? m_pointedAt.get() : m_keyFocus.focused();
    const auto* button = dynamic_cast<const TButton*>(item);
    const Menu* menu = keyMenu();
    const bool pressable = button && button->isEnabled() && button->isVisibleInTree() && menu && menu->isEnabled();
    m_tooltip.show(pressable ? button : nullptr, pressable ? button->tooltip() : std::string(), this);
}

// Scene-graph priority, so that only the screen on top scrolls and shows a hover.
void TLayer::listenToWheel() {
    EventListenerMouse* listener = EventListenerMouse::create();
    listener->onMouseScroll = [this](EventMouse* e) { onScroll(e->getScroll().y); };
    listener->onMouseMove = [this](EventMouse* e) { hoverAt({e->getCursorX(), e->getCursorY()}); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void TLayer::recordTouch(const Touch* touch) {
    const Vec2 p = touch->getLocation();
    m_touchX = static_cast<int>(p.x);
    m_touchY = static_cast<int>(p.y);
}

bool TLayer::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    m_presses[0] = 1;
    ++m_touchSerial;
    return true;
}

void TLayer::onTouchMoved(Touch* touch, Event*) {
    m_presses[0] += 1;
    recordTouch(touch);
}

void TLayer::onTouchEnded(Touch*, Event*) {
    m_presses[0] = 0;
}

void TLayer::onTouchCancelled(Touch*, Event*) {
    m_presses[0] = 0;
}

void TLayer::onMouseMove(EventMouse* event) {
    m_touchX = static_cast<int>(event->getCursorX());
    m_touchY = static_cast<int>(event->getCursorY());
}

void TLayer::onMouseDown(EventMouse* event) {
    const int button = event->getMouseButton();
    if (button == 0 || button == 1) m_presses[button] += 1;
    if (button == 0) ++m_touchSerial;
}

void TLayer::onMouseUp(EventMouse* event) {
    const int button = event->getMouseButton();
    if (button == 0 || button == 1) m_presses[button] = 0;
}

void TLayer::resetTouches() {
    m_presses[0] = 0;
    m_presses[1] = 0;
}

void TLayer::update(float) {
    updateMousePointer();
}

void TLayer::onKeyPressed(KeyCode key, Event* event) {
    const bool shift = Director::instance().getEventDispatcher().isKeyDown(KeyCode::KEY_SHIFT);
    if (!m_keyFocus.handleKey(key, shift, keyMenu(), this)) return;
    if (event) event->stopPropagation();
    if (MenuItem* item = m_keyFocus.focused()) keepInView(item);
    showTooltip();
}

void TLayer::updateMousePointer() {
    if (m_pointer) m_pointer->setPosition(static_cast<float>(m_touchX), static_cast<float>(m_touchY));
}

void TLayer::setMouseStyle(const std::string& frame, Vec2 anchor) {
    if (frame == m_mouseStyle) return;
    m_mouseStyle = frame;
    if (!m_pointer) return;
    if (m_pointer->setSpriteFrame(frame)) m_pointer->setAnchorPoint(anchor);
}

void TLayer::downFadeMousePointer() {
    if (m_pointer) Animations::fadeTo(m_pointer, kPointerDimmed, kPointerFade);
}

void TLayer::upFadeMousePointer() {
    if (m_pointer) Animations::fadeTo(m_pointer, 255, kPointerFade);
}

int TLayer::getRefAndRegisterForCompute() {
    m_relativeCount += 1;
    m_relatives.push_back(m_relativeCount);
    return m_relativeCount;
}

void TLayer::computeRelatives(Node* menu, bool vertical, float fraction, float margin, bool centre) {
    if (m_relatives.empty()) return;
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const float ox = g_system->originX();
    const float span = (vertical ? h : w) * fraction;
    float start = vertical ? h - h * margin : (ox + w) * margin;

    std::vector<Node*> items;
    std::vector<float> sizes;
    float total = 0.0f;
    for (const int tag : m_relatives) {
        Node* item = menu->getChildByTag(tag);
        const float size = !item ? 0.0f
                           : vertical ? item->getContentSize().height
                                      : item->getScaleX() * item->getContentSize().width;
        items.push_back(item);
        sizes.push_back(size);
        total += size;
    }
    const float gap = std::trunc((span - total) / static_cast<float>(items.size()));
    if (centre) {
        // The block of items and gaps between them is span - gap long.
        if (vertical) {
            start -= 0.5f * h - 0.5f * (span - gap);
        } else {
            start += (ox + w / 2.0f) - 0.5f * (span - gap);
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (vertical) {
            if (items[i]) items[i]->setPositionY(start - 0.5f * sizes[i]);
            start -= sizes[i] + gap;
        } else {
            if (items[i]) items[i]->setPositionX(start + 0.5f * sizes[i]);
            start += sizes[i] + gap;
        }
    }
}

void TLayer::setRelativeToVerticalCentre(Node* node, int position, float gap) {
    const float half = g_system->renderWidth() / 2.0f;
    const float w = node->getScaleX() * node->getContentSize().width;
    if (position == LEFT_OF_CENTRE) {
        node->setPositionX(half - w / 2.0f - gap * w);
    } else if (position == RIGHT_OF_CENTRE) {
        node->setPositionX(half + w / 2.0f + gap * w);
    }
}

void TLayer::oneTileBackground(const std::string& frame) {
    if (m_backgroundSprite) {
        removeChild(m_backgroundSprite);
        m_backgroundSprite = nullptr;
    }
    m_backgroundSprite = TSprite::create(frame);
    if (!m_backgroundSprite) return;
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const Size size = m_backgroundSprite->getContentSize();
    m_backgroundSprite->setScale(g_system->isLandscape() ? w / size.width : h / size.height);
    m_backgroundSprite->setAnchorPoint({0.5f, 0.5f});
    m_backgroundSprite->setPosition(w / 2.0f, h / 2.0f);
    addChild(m_backgroundSprite);
}

void TLayer::setTiledBG(const std::string& frame) {
    if (m_tileNode) {
        m_tileNode->removeAllChildren();
    } else {
        m_tileNode = Node::create();
        addChild(m_tileNode, -1);
    }
    const float w = g_system->renderWidth();
    const float ox = g_system->originX();
    float x = ox;
    float y = g_system->renderHeight();
    do {
        Sprite* tile = Sprite::createWithSpriteFrameName(frame);
        // A missing or empty frame would never fill the screen.
        if (!tile || tile->getContentSize().width <= 0.0f || tile->getContentSize().height <= 0.0f) return;
        tile->setAnchorPoint({0.0f, 1.0f});
        tile->setPosition(x, y);
        tile->setName("background");
        tile->setGlobalZOrder(-1.0f);
        m_tileNode->addChild(tile);
        x += tile->getContentSize().width;
        if (x > w) {
            x = ox;
            y -= tile->getContentSize().height;
        }
    } while (y > 0.0f);
}

void TLayer::renderQVRLogo(bool small) {
    if (m_logo) {
        removeChild(m_logo);
        m_logo = nullptr;
    }
    m_logo = TSprite::create("qvr_logo");
    if (!m_logo) return;
    const float w = g_system->renderWidth();
    const float share = g_system->isLandscape() || small ? kLogoShare : kLogoShareBig;
    m_logo->setScale(share * w / m_logo->getContentSize().width);
    m_logo->setAnchorPoint({0.0f, 0.0f});
    m_logo->setPosition(g_system->originX(), 0.0f);
    addChild(m_logo);
}

void TLayer::addBackButton() {
    m_backButton = TButton::create("menu-button-small", "", true, 0.0f, false, false);
    if (!m_backButton) return;
    const float s = buttonScale();
    m_backButton->setScale(s);
    m_backButton->setName("BACK");
    const Size size = m_backButton->getContentSize();
    const float f = kBackCaptionShare * size.height;
    if (Label* caption = Label::createWithTTF(g_text->findString("back"), "Voruvu.riv", f)) {
        caption->setTag(0);
        caption->setTextColor(kCaptionColour);
        caption->enableOutline(kCaptionOutline, static_cast<int>(std::trunc(f * kOutlineShare)));
        caption->setAnchorPoint({0.5f, 0.5f});
        caption->setPosition(size.width / 2.0f, size.height / 2.0f);
        m_backButton->addChild(caption);
    }
    m_backButton->setAnchorPoint({0.5f, 0.5f});
    m_backButton->setPosition(g_system->originX() + g_system->renderWidth() / 2.0f,
                              g_system->originY() + 0.5f * s * size.height + kBackButtonLift * s * size.height);
    m_menu->addChild(m_backButton);
}

void TLayer::fadeOut(Node* node, float t) {
    Animations::fadeOut(node, t);
}

void TLayer::fadeInFromZero(Node* node, float t) {
    Animations::fadeInFromZero(node, t);
}

void TLayer::fadeTo(Node* node, std::uint8_t opacity, float t) {
    Animations::fadeTo(node, opacity, t);
}
