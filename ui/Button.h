// One of the play screen's own buttons: a sprite positioned, hit-tested and faded by the game
// itself against its layer's polled touch state, with an optional caption and a callback that
// fires when a press is released on it. A ButtonManager services and draws them.
//
// The sprite and caption belong to the parent node they were added to; the button only points
// at them, so it must not outlive that node (the level rebuilds its buttons with its board).
#pragma once

#include <functional>
#include <string>

class Node;
class TLabel;
class TSprite;

class Button {
public:
    using Callback = std::function<void(int userValue, Button* button)>;

    // The opacity a disabled button fades down to, and the step per frame of both fades.
    static constexpr float kDisabledAlpha = 0.4f;
    static constexpr float kAlphaStep = 0.04f;
    // Presses held this many frames or longer do nothing on release.
    static constexpr int kLongPressFrames = 120;

    // A sprite of `graphic`, a tenth of the screen tall in landscape or wide in portrait, off
    // screen until placed. The pressed graphic is not drawn: a press shows no other picture.
    Button(const std::string& graphic, const std::string& pressedGraphic, Node* parent);
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;

    void setXY(float x, float y);
    void setX(float x) { m_posX = x; }
    void setY(float y) { m_posY = y; }
    // The hit box.
    void setWH(float w, float h);
    void setRenderWH(float w, float h);
    // Off: drawn at 0.4 at once and deaf to touches; on: fades back up over 15 frames.
    void setEnabled(bool on);
    // The caption, made on the first call.
    void setText(const std::string& text);
    // A count in a small disc on the button's top-right corner (the hints left), made on the
    // first call; it fades with the button.
    void setBadge(const std::string& text);
    // Draws the button displaced by (dx, dy), unless it is off screen.
    void render(float dy, float dx);

    // The per-frame opacity step.
    void service();
    // Whether a touch at (x, y) lands on the button; disabled buttons and buttons without a
    // callback are never touched.
    [[nodiscard]] bool touching(float x, float y) const;
    // The current press is over.
    void unTouching();
    // The click, unless silent, and the callback.
    void fire();
    // Removes the sprite and caption from the parent; the button is dead from then on.
    void kill();
    void resetTouchStatus() { m_pressed = false; }

    bool m_alive = true;
    float m_posX = 100000.0f;
    float m_posY = 100000.0f;
    float m_hitW = 0.0f;
    float m_hitH = 0.0f;
    float m_drawW = 0.0f;
    float m_drawH = 0.0f;
    bool m_hitAnywhere = false;
    Callback m_callback;
    int m_userValue = 0;
    bool m_onScreen = false;
    bool m_pressed = false;
    int m_pressFrames = 0;
    bool m_enabled = true;
    float m_alpha = 1.0f;
    TLabel* m_caption = nullptr;
    TSprite* m_badge = nullptr;
    TLabel* m_badgeText = nullptr;
    bool m_drawn = true;
    std::string m_graphic;
    int m_silent = 0;
    TSprite* m_sprite = nullptr;
    Node* m_parent = nullptr;
};
