// Menus: touch handling for their items.
#include "platform/scene/Menu.h"

#include "platform/app/Director.h"
#include "platform/events/EventListenerTouchOneByOne.h"
#include "platform/events/Touch.h"
#include "platform/scene/MenuItem.h"

Menu* Menu::create() {
    return createNode<Menu>();
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    if (menu) {
        for (MenuItem* item : items) {
            menu->addChild(item);
        }
    }
    return menu;
}

Menu::~Menu() {
    if (m_listener) {
        Director::instance().getEventDispatcher().removeEventListener(m_listener.get());
    }
}

bool Menu::init() {
    setAnchorPoint({0, 0});
    setPosition(0, 0);
    setContentSize(Director::instance().getVisibleSize());
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    m_listener = EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t->getLocation()); };
    m_listener->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t->getLocation()); };
    m_listener->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t->getLocation()); };
    m_listener->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    return true;
}

void Menu::onEnter() {
    Node::onEnter();
    // Registered on entering so that a menu cleaned up and added again still hears touches.
    if (!m_listener->isRegistered()) {
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(m_listener.get(), this);
    }
}

MenuItem* Menu::itemForTouch(Vec2 worldPoint) const {
    const auto& children = getChildren();
    // Front to back: the last child in draw order is on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(Vec2 location) {
    if (!m_enabled || !isVisibleInTree() || m_selected) {
        return false;
    }
    MenuItem* item = itemForTouch(location);
    if (!item) {
        return false;
    }
    m_selected = item;
    item->selected();
    return true;
}

void Menu::touchMoved(Vec2 location) {
    MenuItem* item = itemForTouch(location);
    if (item == m_selected.get()) {
        return;
    }
    // Sliding onto another item moves the selection to it, as a finger expects.
    if (m_selected) {
        m_selected->unselected();
    }
    m_selected = item;
    if (item) {
        item->selected();
    }
}

void Menu::touchEnded(Vec2 location) {
    RefPtr<Menu> keep(this);  // the item's callback may remove this menu
    RefPtr<MenuItem> item = m_selected;
    m_selected.reset();
    if (!item) {
        return;
    }
    item->unselected();
    // The item must still be ours, enabled and under the finger when the touch ends.
    if (item->getParent() == this && m_enabled && item->isEnabled() && item->hitTest(location)) {
        item->activate();
    }
}

void Menu::touchCancelled() {
    if (m_selected) {
        m_selected->unselected();
        m_selected.reset();
    }
}
