// A sprite made from a sprite-frame name, carrying the toolkit's entrance, exit, fade and tint
// animations. Its node name is the frame name, so screens and tests can find it by frame.
#pragma once

#include "platform/scene/Sprite.h"

#include <cstdint>
#include <string>

class TSprite : public Sprite {
public:
    // Null (with a logged reason) when no such frame is loaded.
    [[nodiscard]] static TSprite* create(const std::string& frame);

    void fadeOut(float t);
    void fadeInFromZero(float t);
    void fadeTo(std::uint8_t opacity, float t);
    void tintTo(std::uint8_t r, std::uint8_t g, std::uint8_t b, float t);
    void fadeInFromZeroWithDelay(float t, float delay);
    void bounceIn(int dir, float delay);
    void bounceOut(int dir, float delay);
    void flyIn(int dir, float t, float delay);
    void flyOut(int dir, float t, float delay);
};
