// The one sprite of a gem, creature or butterfly on the board: made on first use, given the
// frame of the moment, placed, and taken off the board when its owner goes.
#pragma once

#include "platform/scene/Node.h"
#include "ui/TSprite.h"

#include <cmath>
#include <cstdint>
#include <string>

// Makes the sprite on first use, or gives it this frame; null when the frame is missing.
inline TSprite* spriteFor(TSprite*& sprite, const std::string& frame, float scale, float z, Node* board) {
    if (!sprite) {
        sprite = TSprite::create(frame);
        if (!sprite) return nullptr;
        sprite->setScale(scale);
        sprite->setAnchorPoint({0.5f, 0.5f});
        board->addChild(sprite);
    } else {
        sprite->setSpriteFrame(frame);
    }
    sprite->setGlobalZOrder(z);
    return sprite;
}

inline void dropSprite(TSprite*& sprite) {
    if (sprite) sprite->removeFromParent();
    sprite = nullptr;
}

// Shows the sprite at (x, y) turned and faded as given; nothing when there is no sprite.
inline void showSprite(TSprite* sprite, float x, float y, float rotation, float alpha) {
    if (!sprite) return;
    sprite->setPosition(x, y);
    sprite->setRotation(rotation);
    sprite->setOpacity(static_cast<std::uint8_t>(std::fmax(0.0f, std::fmin(alpha, 1.0f)) * 255.0f));
    sprite->setVisible(true);
}
