// A TrueType text label carrying the toolkit's entrance, exit, fade and tint animations.
#pragma once

#include "platform/scene/Label.h"

#include <cstdint>
#include <string>

class TLabel : public Label {
public:
    // A label of that text, font file and size, as large as its text, aligned left and top;
    // null when the font cannot be used.
    [[nodiscard]] static TLabel* createWithTTF(const std::string& text, const std::string& font, float size);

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
