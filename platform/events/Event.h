// Events handed to listeners. A listener may stop an event so that listeners after it in the
// dispatch order do not see it.
#pragma once

#include "platform/base/Types.h"
#include "platform/events/KeyCode.h"

class Node;

class Event {
public:
    enum class Type { Touch, Mouse, Keyboard };

    explicit Event(Type type) : m_type(type) {}
    virtual ~Event() = default;

    [[nodiscard]] Type getType() const { return m_type; }
    void stopPropagation() { m_stopped = true; }
    [[nodiscard]] bool isStopped() const { return m_stopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    [[nodiscard]] Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* node) { m_currentTarget = node; }

private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;
};

// Mouse buttons: 0 left, 1 right, 2 middle; -1 for a plain move.
class EventMouse : public Event {
public:
    enum class Kind { Down, Up, Move, Scroll };

    EventMouse(Kind kind, Vec2 location, int button) : Event(Type::Mouse), m_kind(kind), m_location(location), m_button(button) {}

    [[nodiscard]] Kind getMouseEventKind() const { return m_kind; }
    [[nodiscard]] Vec2 getLocation() const { return m_location; }
    [[nodiscard]] float getCursorX() const { return m_location.x; }
    [[nodiscard]] float getCursorY() const { return m_location.y; }
    [[nodiscard]] int getMouseButton() const { return m_button; }
    void setScroll(float x, float y) { m_scroll = {x, y}; }
    [[nodiscard]] Vec2 getScroll() const { return m_scroll; }

private:
    Kind m_kind;
    Vec2 m_location;
    int m_button;
    Vec2 m_scroll;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), m_key(key), m_pressed(pressed) {}

    [[nodiscard]] KeyCode getKeyCode() const { return m_key; }
    [[nodiscard]] bool isPressed() const { return m_pressed; }

private:
    KeyCode m_key;
    bool m_pressed;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    explicit EventTouch(Phase phase) : Event(Type::Touch), m_phase(phase) {}
    [[nodiscard]] Phase getPhase() const { return m_phase; }

private:
    Phase m_phase;
};
