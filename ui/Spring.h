// The level picker's vertical drag-scroll controller: follows the finger while it drags, pulls
// back like a rubber band past either end of the content, coasts after a flick and springs
// back into range. It also tells a tap on an icon from the start of a drag.
#pragma once

class TLayer;

class Spring {
public:
    // The states of serviceSpring. 6 was never used and is kept free so the values stay stable.
    enum State {
        kIdle = 0,
        kWaitRelease = 1,
        kPressed = 2,
        kDragging = 3,
        kReturnTop = 4,
        kReturnBottom = 5,
        kCoasting = 7,
    };

    Spring();

    // The layer whose touch state moves the content: the picker. Without one no finger is down.
    void setLayer(const TLayer* layer) { m_layer = layer; }
    // One step of dt seconds, reading the layer's touch.
    void serviceSpring(float dt);
    // The same step with the touch given: down and the touch's y in points.
    void serviceSpring(float dt, bool down, float touchY);
    // A drag, a coast or a return is in progress, or a press was taken as a tap or a long
    // press and waits for its release; icon presses are ignored meanwhile.
    [[nodiscard]] bool springBusy() const;

    float m_position = 0.0f;
    float m_extent = 0.0f;
    float m_grabPosition = 0.0f;
    int m_grabY = 0;
    float m_holdTime = 0.0f;
    int m_state = kIdle;
    float m_prevPosition = 0.0f;
    float m_velocity = 0.0f;
    float m_lastDelta = 0.0f;

private:
    void grab(float h, float touchY);
    void press(float dt, bool down, float h, float touchY);
    void drag(float h, float touchY);
    void release(float h);
    void returnTop();
    void returnBottom(float h);
    void coast(bool down, float h, float touchY);

    const TLayer* m_layer = nullptr;
};
