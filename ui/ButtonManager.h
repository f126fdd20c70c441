// The buttons of one level: serviced once per frame against the layer's polled touch (a press
// fires its button's callback when it is released on it, unless held for two seconds or slid
// off), and drawn once per frame, gliding in from the screen edges when the level starts.
#pragma once

class Button;
class TLayer;

class ButtonManager {
public:
    static constexpr int kMaxButtons = 128;
    // Duck states: gliding out to the edges, gliding in from them, at rest.
    static constexpr int kDuckOut = 0;
    static constexpr int kDuckIn = 1;
    static constexpr int kDuckRest = 2;

    // How far the buttons glide and by how much per frame; every constructor sets them from
    // the screen's current orientation.
    static float s_BUTTON_DUCK_EXTENT;
    static float s_BUTTON_DUCK_STEP;

    ButtonManager();

    void setLayer(TLayer* layer) { m_layer = layer; }
    // Appends; a button beyond the 128th is not added. The manager never owns its buttons.
    void addButton(Button* button);
    void service(bool touchEnabled);
    void render();
    void resetButtons();

    bool m_releaseWait = false;
    int m_count = 0;
    bool m_tracking = false;
    int m_touchedIndex = 0;
    bool m_touched = false;
    Button* m_items[kMaxButtons] = {};
    float m_duckOffset = 0.0f;
    int m_duckState = kDuckRest;
    TLayer* m_layer = nullptr;
    unsigned m_trackedSerial = 0;

private:
    // The level does not service its buttons while a piece is dragged or settles, so the
    // touch being tracked may have ended unseen; a touch that began since is a new one.
    void forgetEndedTouch();
    void track(float x, float y);
    void release();
    void duck();
};
