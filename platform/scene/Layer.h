// A layer: the base of a screen's content, as large as the visible area, anchored at the bottom
// left. It declares the touch and key handlers screens override; a screen binds them to the
// listeners it registers (see bindTouchListener and bindKeyboardListener).
#pragma once

#include "platform/events/KeyCode.h"
#include "platform/scene/Node.h"

class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onKeyPressed(KeyCode key, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);

    // A one-by-one touch listener whose callbacks are this layer's touch handlers (not yet
    // registered; the caller registers it, usually with scene-graph priority on this layer).
    [[nodiscard]] EventListenerTouchOneByOne* makeTouchListener();
    // The same for the key handlers.
    [[nodiscard]] EventListenerKeyboard* makeKeyboardListener();
};
