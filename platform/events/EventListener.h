// The base of the listeners. A listener is registered with the event dispatcher either for a
// node (scene-graph priority: the node drawn in front hears first, and only while the node is
// running and not paused) or with a fixed priority (lower numbers first; negative ones before
// every scene-graph listener, positive ones after). The dispatcher retains registered listeners.
#pragma once

#include "platform/base/Ref.h"

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Mouse, Keyboard };

    [[nodiscard]] Type getType() const { return m_type; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    // A copy with the same callbacks, not registered.
    [[nodiscard]] virtual EventListener* clone() const = 0;

    // Set by the dispatcher.
    [[nodiscard]] Node* getSceneGraphNode() const { return m_node; }
    [[nodiscard]] int getFixedPriority() const { return m_fixedPriority; }
    [[nodiscard]] bool isRegistered() const { return m_registered; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    bool m_registered = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    unsigned m_order = 0;  // registration order, breaks priority ties
};
