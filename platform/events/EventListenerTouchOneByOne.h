// A single-touch listener. onTouchBegan returns true to claim the touch: only a claiming listener
// hears that touch's moves and its end. With swallowing on, a claim also hides the touch from the
// listeners after it.
#pragma once

#include "platform/events/EventListener.h"

#include <functional>
#include <vector>

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    [[nodiscard]] bool isSwallowTouches() const { return m_swallow; }
    [[nodiscard]] EventListenerTouchOneByOne* clone() const override;

    // Touch ids this listener has claimed and not yet seen end.
    [[nodiscard]] bool hasClaimed(int touchId) const;
    void claim(int touchId);
    void unclaim(int touchId);

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool m_swallow = false;
    std::vector<int> m_claimed;
};
