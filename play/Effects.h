// The board's small decorations, each a fixed pool inside the level: finger bobs (the fading
// glow of a dragged piece), sparkles (twinkles on pieces and around a gem) and floaters.
#pragma once

#include "play/Floater.h"

class Level;
class Node;
class TSprite;

constexpr int kFingerBobs = 32;      // one per shape index
constexpr int kSparklesPerPool = 32;
constexpr int kLevelFloaters = 5;

struct FingerBob {
    static constexpr float kFadeStep = 0.04f;

    void startFingerBob(int shape);
    void service();

    float m_alpha = 0.0f;
    bool m_active = false;
};

struct Sparkle {
    static constexpr float kStartScale = 0.2f;
    static constexpr float kStartStep = 0.055f;
    static constexpr float kTinyScale = 0.1f;
    static constexpr float kTinyStep = 0.03f;
    static constexpr int kGrowFrames = 10;

    // Starts on engine shape `shape` (0 for a gem sparkle) at offsets (x, y) from the shape's
    // top-left cell corner or the gem, with its sprite added to `node`.
    void startSparkle(int shape, float x, float y, Node* node);
    void setDouble();
    void setTiny();
    // One frame at the board's left and top (x, y) or the gem's position; a sparkle whose scale
    // has run out is hidden and becomes inactive.
    void render(float x, float y, float cell, Level* level);
    // Ends the sparkle; its sprite stays where it is, hidden, for the next start.
    void kill();
    // Ends the sparkle and takes its sprite off `node` for good (the node is about to go).
    void release(Node* node);

    float m_rotation = 0.0f;
    float m_spin = 0.0f;
    int m_shape = 0;
    bool m_active = false;
    float m_x = 0.0f;
    float m_y = 0.0f;
    int m_age = 0;
    float m_scale = 0.0f;
    float m_scaleStep = 0.0f;
    bool m_shrinking = false;
    bool m_double = false;
    bool m_reverse = false;
    bool m_tacklo = false;
    TSprite* m_sprite = nullptr;  // a child of the node given to startSparkle, shown while active
};
