// Listener ordering and delivery.
#include "platform/events/EventDispatcher.h"

#include "platform/app/Director.h"
#include "platform/events/EventListenerKeyboard.h"
#include "platform/events/EventListenerMouse.h"
#include "platform/events/EventListenerTouchOneByOne.h"
#include "platform/events/Touch.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Draw order of every node under the root: index 0 is drawn first (furthest back).
void collectOrder(Node* node, std::vector<std::pair<float, Node*>>& out) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectOrder(children[i], out);
    }
    out.emplace_back(node->getGlobalZOrder(), node);
    for (; i < children.size(); ++i) {
        collectOrder(children[i], out);
    }
}

std::unordered_map<const Node*, int> drawRanks() {
    std::unordered_map<const Node*, int> ranks;
    Scene* root = Director::instance().getRunningScene();
    if (!root) {
        return ranks;
    }
    std::vector<std::pair<float, Node*>> order;
    collectOrder(root, order);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < order.size(); ++i) {
        ranks[order[i].second] = static_cast<int>(i);
    }
    return ranks;
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::add(EventListener* listener) {
    if (!listener || listener->m_registered) {
        return;
    }
    listener->m_registered = true;
    listener->m_order = m_nextOrder++;
    m_listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        return;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        return;
    }
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    add(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->m_registered) {
        return;
    }
    listener->m_registered = false;
    listener->m_node = nullptr;
    sweep();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    for (auto& l : m_listeners) {
        if (l->m_registered && l->m_node == node) {
            l->m_registered = false;
            l->m_node = nullptr;
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
    sweep();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : m_listeners) {
        l->m_registered = false;
        l->m_node = nullptr;
    }
    sweep();
}

std::size_t EventDispatcher::listenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_listeners.begin(), m_listeners.end(), [](const auto& l) { return l->m_registered; }));
}

bool EventDispatcher::isActive(const EventListener* listener) {
    if (!listener->m_registered || !listener->isEnabled()) {
        return false;
    }
    const Node* node = listener->m_node;
    return node == nullptr || (node->isRunning() && !node->isPaused());
}

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(int type) const {
    std::vector<RefPtr<EventListener>> list;
    for (const auto& l : m_listeners) {
        if (static_cast<int>(l->getType()) == type && l->m_registered) {
            list.push_back(l);
        }
    }
    const auto ranks = drawRanks();
    auto rankOf = [&](const EventListener* l) {
        auto it = ranks.find(l->m_node);
        return it == ranks.end() ? -1 : it->second;
    };
    // Groups: 0 fixed negative, 1 scene graph, 2 fixed zero or positive.
    auto group = [](const EventListener* l) { return l->m_node ? 1 : (l->m_fixedPriority < 0 ? 0 : 2); };
    std::stable_sort(list.begin(), list.end(), [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        const int ga = group(a.get());
        const int gb = group(b.get());
        if (ga != gb) {
            return ga < gb;
        }
        if (ga == 1) {
            const int ra = rankOf(a.get());
            const int rb = rankOf(b.get());
            if (ra != rb) {
                return ra > rb;  // front-most first
            }
            return a->m_order > b->m_order;  // on one node, the later registration is in front
        }
        if (a->m_fixedPriority != b->m_fixedPriority) {
            return a->m_fixedPriority < b->m_fixedPriority;
        }
        return a->m_order < b->m_order;
    });
    return list;
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, int touchId, Vec2 location) {
    ++m_dispatching;
    EventTouch event(phase);
    auto it = m_touches.find(touchId);
    switch (phase) {
    case EventTouch::Phase::Began:
        if (it != m_touches.end()) {
            // A second begin for a live id: end the old touch first so that nothing sticks.
            RefPtr<Touch> old = it->second;
            m_touches.erase(it);
            EventTouch cancel(EventTouch::Phase::Cancelled);
            touchEnded(old.get(), cancel, true);
        }
        if (!m_blocked) {
            auto* touch = new Touch(touchId, location);
            m_touches[touchId] = touch;
            touch->release();
            touchBegan(touch, event);
        }
        break;
    case EventTouch::Phase::Moved:
        if (it != m_touches.end()) {
            RefPtr<Touch> touch = it->second;
            touch->moveTo(location);
            if (!m_blocked) {
                touchMoved(touch.get(), event);
            }
        }
        break;
    case EventTouch::Phase::Ended:
    case EventTouch::Phase::Cancelled:
        if (it != m_touches.end()) {
            RefPtr<Touch> touch = it->second;
            m_touches.erase(it);
            touch->moveTo(location);
            touchEnded(touch.get(), event, phase == EventTouch::Phase::Cancelled);
        }
        break;
    }
    --m_dispatching;
    sweep();
}

void EventDispatcher::touchBegan(Touch* touch, EventTouch& event) {
    for (auto& l : ordered(static_cast<int>(EventListener::Type::TouchOneByOne))) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!isActive(listener) || !listener->onTouchBegan) {
            continue;
        }
        event.setCurrentTarget(listener->getSceneGraphNode());
        auto began = listener->onTouchBegan;  // a copy: the handler may replace itself
        if (began(touch, &event)) {
            listener->claim(touch->getId());
            if (listener->isSwallowTouches()) {
                break;
            }
        }
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::touchMoved(Touch* touch, EventTouch& event) {
    for (auto& l : ordered(static_cast<int>(EventListener::Type::TouchOneByOne))) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!listener->hasClaimed(touch->getId()) || !isActive(listener)) {
            continue;
        }
        event.setCurrentTarget(listener->getSceneGraphNode());
        if (auto moved = listener->onTouchMoved) {
            moved(touch, &event);
        }
        if (listener->isSwallowTouches() || event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::touchEnded(Touch* touch, EventTouch& event, bool cancelled) {
    for (auto& l : ordered(static_cast<int>(EventListener::Type::TouchOneByOne))) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!listener->hasClaimed(touch->getId())) {
            continue;
        }
        listener->unclaim(touch->getId());
        if (!listener->m_registered) {
            continue;
        }
        event.setCurrentTarget(listener->getSceneGraphNode());
        // A listener whose node left the screen while the finger was down (another screen was
        // pushed over it, or replaced it) hears a cancel: what it pressed is not there to be
        // released on, and a button of a screen no longer shown must not fire.
        auto handler = cancelled || !isActive(listener) ? listener->onTouchCancelled : listener->onTouchEnded;
        if (handler) {
            handler(touch, &event);
        }
    }
}

void EventDispatcher::cancelAllTouches() {
    std::vector<int> ids;
    for (const auto& [id, touch] : m_touches) {
        ids.push_back(id);
    }
    for (int id : ids) {
        auto it = m_touches.find(id);
        if (it != m_touches.end()) {
            dispatchTouch(EventTouch::Phase::Cancelled, id, it->second->getLocation());
        }
    }
}

void EventDispatcher::dispatchMouse(EventMouse::Kind kind, Vec2 location, int button, Vec2 scroll) {
    if (m_blocked && kind != EventMouse::Kind::Up) {
        return;
    }
    ++m_dispatching;
    EventMouse event(kind, location, button);
    event.setScroll(scroll.x, scroll.y);
    for (auto& l : ordered(static_cast<int>(EventListener::Type::Mouse))) {
        auto* listener = static_cast<EventListenerMouse*>(l.get());
        if (!isActive(listener)) {
            continue;
        }
        event.setCurrentTarget(listener->getSceneGraphNode());
        std::function<void(EventMouse*)> handler;
        switch (kind) {
        case EventMouse::Kind::Down: handler = listener->onMouseDown; break;
        case EventMouse::Kind::Up: handler = listener->onMouseUp; break;
        case EventMouse::Kind::Move: handler = listener->onMouseMove; break;
        case EventMouse::Kind::Scroll: handler = listener->onMouseScroll; break;
        }
        if (handler) {
            handler(&event);
        }
        if (event.isStopped()) {
            break;
        }
    }
    --m_dispatching;
    sweep();
}

bool EventDispatcher::isKeyDown(KeyCode key) const {
    return m_keysDown.count(static_cast<int>(key)) != 0;
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    // Held keys are known even while input is blocked, so that a Shift released during a
    // transition does not stay down.
    if (pressed) {
        m_keysDown.insert(static_cast<int>(key));
    } else {
        m_keysDown.erase(static_cast<int>(key));
    }
    if (m_blocked) {
        return;
    }
    ++m_dispatching;
    EventKeyboard event(key, pressed);
    for (auto& l : ordered(static_cast<int>(EventListener::Type::Keyboard))) {
        auto* listener = static_cast<EventListenerKeyboard*>(l.get());
        if (!isActive(listener)) {
            continue;
        }
        event.setCurrentTarget(listener->getSceneGraphNode());
        auto handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) {
            handler(key, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
    --m_dispatching;
    sweep();
}

void EventDispatcher::sweep() {
    if (m_dispatching > 0) {
        return;
    }
    std::vector<RefPtr<EventListener>> removed;
    std::vector<RefPtr<EventListener>> kept;
    for (auto& l : m_listeners) {
        (l->m_registered ? kept : removed).push_back(std::move(l));
    }
    m_listeners.swap(kept);
    removed.clear();
}
