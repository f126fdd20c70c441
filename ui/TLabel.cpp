// Text labels with the shared animations.
#include "ui/TLabel.h"

#include "ui/Animations.h"

TLabel* TLabel::createWithTTF(const std::string& text, const std::string& font, float size) {
    TLabel* label = createNode<TLabel>();
    if (!label || !label->setFontFile(font)) return nullptr;
    label->setString(text);
    label->setFontSize(size);
    label->setAlignment(HAlign::LEFT, VAlign::TOP);
    return label;
}

void TLabel::fadeOut(float t) {
    Animations::fadeOut(this, t);
}

void TLabel::fadeInFromZero(float t) {
    Animations::fadeInFromZero(this, t);
}

void TLabel::fadeTo(std::uint8_t opacity, float t) {
    Animations::fadeTo(this, opacity, t);
}

void TLabel::tintTo(std::uint8_t r, std::uint8_t g, std::uint8_t b, float t) {
    Animations::tintTo(this, r, g, b, t);
}

void TLabel::fadeInFromZeroWithDelay(float t, float delay) {
    Animations::fadeInFromZeroWithDelay(this, t, delay);
}

void TLabel::bounceIn(int dir, float delay) {
    Animations::bounceIn(this, dir, delay);
}

void TLabel::bounceOut(int dir, float delay) {
    Animations::bounceOut(this, dir, delay);
}

void TLabel::flyIn(int dir, float t, float delay) {
    Animations::flyIn(this, dir, t, delay);
}

void TLabel::flyOut(int dir, float t, float delay) {
    Animations::flyOut(this, dir, t, delay);
}
