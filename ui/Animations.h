// The entrance, exit and fade animations shared by TButton, TLabel and TSprite, and
// BOUNCE_DIR, the screen edge an entrance starts from or an exit goes to. Each runs engine
// actions on the node itself; the widgets' members forward here.
#pragma once

#include <cstdint>

class Node;

enum BOUNCE_DIR : int {
    BOUNCE_IN_LEFT = 0,
    BOUNCE_IN_RIGHT = 1,
    BOUNCE_IN_TOP = 2,
    BOUNCE_IN_BOTTOM = 3,
    BOUNCE_OUT_LEFT = 4,
    BOUNCE_OUT_RIGHT = 5,
    BOUNCE_OUT_TOP = 6,
    BOUNCE_OUT_BOTTOM = 7,
};

namespace Animations {

// Seconds every bounce takes.
inline constexpr float kBounceTime = 0.6f;

void fadeOut(Node* node, float t);
void fadeInFromZero(Node* node, float t);
void fadeTo(Node* node, std::uint8_t opacity, float t);
void tintTo(Node* node, std::uint8_t r, std::uint8_t g, std::uint8_t b, float t);
void fadeInFromZeroWithDelay(Node* node, float t, float delay);

// Entrances take an entrance direction (0..3) and exits an exit direction (4..7); any other
// value leaves the node alone. Bounces overshoot and settle (in) or pull back first (out), far
// from the screen; flights start just outside the edge by the node's own size.
void bounceIn(Node* node, int dir, float delay);
void bounceOut(Node* node, int dir, float delay);
void flyIn(Node* node, int dir, float t, float delay);
void flyOut(Node* node, int dir, float t, float delay);

}  // namespace Animations
