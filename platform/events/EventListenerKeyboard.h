// A keyboard listener: every registered, active keyboard listener hears every key in priority
// order until one stops it.
#pragma once

#include "platform/events/EventListener.h"
#include "platform/events/KeyCode.h"

#include <functional>

class Event;

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    [[nodiscard]] EventListenerKeyboard* clone() const override;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};
