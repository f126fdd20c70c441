// Sprites by frame name, with the shared animations.
#include "ui/TSprite.h"

#include "ui/Animations.h"

TSprite* TSprite::create(const std::string& frame) {
    TSprite* sprite = createNode<TSprite>();
    if (!sprite || !sprite->setSpriteFrame(frame)) return nullptr;
    sprite->setName(frame);
    return sprite;
}

void TSprite::fadeOut(float t) {
    Animations::fadeOut(this, t);
}

void TSprite::fadeInFromZero(float t) {
    Animations::fadeInFromZero(this, t);
}

void TSprite::fadeTo(std::uint8_t opacity, float t) {
    Animations::fadeTo(this, opacity, t);
}

void TSprite::tintTo(std::uint8_t r, std::uint8_t g, std::uint8_t b, float t) {
    Animations::tintTo(this, r, g, b, t);
}

void TSprite::fadeInFromZeroWithDelay(float t, float delay) {
    Animations::fadeInFromZeroWithDelay(this, t, delay);
}

void TSprite::bounceIn(int dir, float delay) {
    Animations::bounceIn(this, dir, delay);
}

void TSprite::bounceOut(int dir, float delay) {
    Animations::bounceOut(this, dir, delay);
}

void TSprite::flyIn(int dir, float t, float delay) {
    Animations::flyIn(this, dir, t, delay);
}

void TSprite::flyOut(int dir, float t, float delay) {
    Animations::flyOut(this, dir, t, delay);
}
