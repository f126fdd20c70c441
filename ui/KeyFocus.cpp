// Keyboard focus over a menu's items; see KeyFocus.h.
#include "ui/KeyFocus.h"

#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "ui/FocusRing.h"
#include "ui/StepCost.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Above every button and caption of a screen.
constexpr float kRingZ = 1000.0f;

}  // namespace

Rect KeyFocus::boxIn(const MenuItem* item, const Node* parent) {
    const Rect world = item->getBoundingBox();
    const Node* itemParent = item->getParent();
    const Vec2 a = itemParent ? itemParent->convertToWorldSpace(world.origin) : world.origin;
    const Vec2 b = itemParent ? itemParent->convertToWorldSpace({world.maxX(), world.maxY()}) : Vec2{world.maxX(), world.maxY()};
    const Vec2 pa = parent->convertToNodeSpace(a);
    const Vec2 pb = parent->convertToNodeSpace(b);
    return {std::min(pa.x, pb.x), std::min(pa.y, pb.y), std::fabs(pb.x - pa.x), std::fabs(pb.y - pa.y)};
}

namespace {

Vec2 centreOf(const MenuItem* item) {
    const Rect box = item->getBoundingBox();
    const Node* parent = item->getParent();
    const Vec2 local{box.midX(), box.midY()};
    return parent ? parent->convertToWorldSpace(local) : local;
}

bool isFocusKey(KeyCode key) {
    switch (key) {
    case KeyCode::KEY_TAB:
    case KeyCode::KEY_LEFT_ARROW:
    case KeyCode::KEY_RIGHT_ARROW:
    case KeyCode::KEY_UP_ARROW:
    case KeyCode::KEY_DOWN_ARROW:
    case KeyCode::KEY_RETURN:
    case KeyCode::KEY_ENTER:
    case KeyCode::KEY_SPACE:
        return true;
    default:
        return false;
    }
}

// Items within a third of the smaller height of each other share a row.
bool readsBefore(const MenuItem* a, const MenuItem* b) {
    const Vec2 ca = centreOf(a);
    const Vec2 cb = centreOf(b);
    const float band = std::min(a->getBoundingBox().size.height, b->getBoundingBox().size.height) / 3.0f;
    if (std::fabs(ca.y - cb.y) > band) return ca.y > cb.y;
    return ca.x < cb.x;
}

}  // namespace

std::vector<MenuItem*> KeyFocus::pressable(Menu* menu) {
    std::vector<MenuItem*> items;
    if (!menu || !menu->isEnabled() || !menu->isVisibleInTree()) return items;
    for (Node* child : menu->getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isEnabled() && item->isVisibleInTree() && item->getDisplayedOpacity() > 0) items.push_back(item);
    }
    std::stable_sort(items.begin(), items.end(), readsBefore);
    return items;
}

bool KeyFocus::handleKey(KeyCode key, bool shift, Menu* menu, Node* ringParent) {
    if (!isFocusKey(key) || !ringParent) return false;
    const std::vector<MenuItem*> items = pressable(menu);
    if (items.empty()) return false;
    const bool press = key == KeyCode::KEY_RETURN || key == KeyCode::KEY_ENTER || key == KeyCode::KEY_SPACE;
    const bool current = m_item && std::find(items.begin(), items.end(), m_item.get()) != items.end();
    if (press) {
        // A press with nothing focused shows where the focus is instead of guessing a button.
        if (!current) {
            focus(items.front(), ringParent);
            return true;
        }
        RefPtr<MenuItem> item = m_item;  // the callback may wipe the screen and its menu
        item->selected();
        item->unselected();
        item->activate();
        return true;
    }
    focus(current ? step(items, key, shift) : items.front(), ringParent);
    return true;
}

MenuItem* KeyFocus::step(const std::vector<MenuItem*>& items, KeyCode key, bool shift) const {
    const auto at = std::find(items.begin(), items.end(), m_item.get());
    const auto index = static_cast<std::size_t>(at - items.begin());
    const std::size_t n = items.size();
    if (key == KeyCode::KEY_TAB) return items[shift ? (index + n - 1) % n : (index + 1) % n];
    // The nearest button whose centre lies that way.
    const Vec2 from = centreOf(m_item.get());
    const float dx = key == KeyCode::KEY_LEFT_ARROW ? -1.0f : (key == KeyCode::KEY_RIGHT_ARROW ? 1.0f : 0.0f);
    const float dy = key == KeyCode::KEY_DOWN_ARROW ? -1.0f : (key == KeyCode::KEY_UP_ARROW ? 1.0f : 0.0f);
    MenuItem* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (MenuItem* item : items) {
        if (item == m_item.get()) continue;
        const Vec2 to = centreOf(item);
        // A point more than a pixel that way: buttons in one row differ by rounding only.
        const float cost = stepCost(to.x - from.x, to.y - from.y, dx, dy, 1.0f);
        if (cost < 0.0f) continue;
        if (cost < bestCost) {
            bestCost = cost;
            best = item;
        }
    }
    if (best) return best;
    // Nothing that way: the arrows walk the reading order, so every button stays in reach.
    const bool forward = dx > 0.0f || dy < 0.0f;
    return items[forward ? (index + 1) % n : (index + n - 1) % n];
}

void KeyFocus::point(MenuItem* item, Node* ringParent, Color3B colour) {
    if (item == m_item.get()) return;
    if (!item) {
        if (m_ring) m_ring->setVisible(false);
        m_item.reset();
        if (m_ring) m_ring->track([](Rect&) { return false; });
        return;
    }
    focus(item, ringParent, colour);
}

void KeyFocus::focus(MenuItem* item, Node* ringParent, Color3B colour) {
    m_item = item;
    if (!m_ring || m_ring->getParent() != ringParent) {
        if (m_ring && m_ring->getParent()) m_ring->removeFromParent();
        m_ring = FocusRing::create();
        if (!m_ring) return;
        m_ring->setDrawOrder(kRingZ);
        ringParent->addChild(m_ring.get());
    }
    m_ring->setInnerColour(colour);
    // The ring follows the button as it bounces in or scrolls, and hides while it cannot be
    // pressed; it keeps the button alive for as long as it marks it.
    FocusRing* ring = m_ring.get();
    m_ring->track([item = RefPtr<MenuItem>(item), ring](Rect& box) {
        Node* parent = ring->getParent();
        if (!parent || !item->getParent() || !item->isEnabled() || !item->isVisibleInTree()) return false;
        box = boxIn(item.get(), parent);
        return true;
    });
}

void KeyFocus::forget() {
    m_item.reset();
    m_ring.reset();
}
