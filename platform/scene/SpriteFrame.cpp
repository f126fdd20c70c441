// Sprite frames.
#include "platform/scene/SpriteFrame.h"

// Makes autoreleased frames, which a caller must retain to keep; the whole-texture form passes
// create() an upright, untrimmed rectangle, of zero size when the texture is null.
SpriteFrame* SpriteFrame::create(Texture2D* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize) {
    auto* frame = new SpriteFrame(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    const float w = texture ? static_cast<float>(texture->getPixelsWide()) : 0.0f;
    const float h = texture ? static_cast<float>(texture->getPixelsHigh()) : 0.0f;
    return create(texture, Rect(0, 0, w, h), false, {}, Size(w, h));
}
