// A mouse listener: every registered, active mouse listener hears every mouse event in priority
// order until one stops it.
#pragma once

#include "platform/events/EventListener.h"

#include <functional>

class EventMouse;

class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();

    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;

    [[nodiscard]] EventListenerMouse* clone() const override;

private:
    EventListenerMouse() : EventListener(Type::Mouse) {}
};
