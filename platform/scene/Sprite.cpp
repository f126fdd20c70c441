// Sprites: frame geometry and drawing.
#include "platform/scene/Sprite.h"

#include "platform/app/Director.h"
#include "platform/app/Renderer.h"
#include "platform/base/Log.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"

#include <utility>

// Turns a sprite frame into a textured quad. The factories that take a file, a frame name or a
// texture all end in createWithSpriteFrame(), which makes an empty sprite and gives it the frame.
// Setting a frame fixes the content size, and draw() works out corners and texture coordinates
// afresh from the frame on each call.
Sprite* Sprite::create() {
    return createNode<Sprite>();
}

Sprite* Sprite::create(const std::string& imageFile) {
    Texture2D* texture = TextureCache::instance().addImage(imageFile);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        Log::error("sprite frame \"%s\" is not loaded", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return nullptr;
    }
    Sprite* sprite = create();
    if (sprite) {
        sprite->setSpriteFrame(frame);
    }
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return texture ? createWithSpriteFrame(SpriteFrame::createWithTexture(texture)) : nullptr;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        Log::error("sprite frame \"%s\" is not loaded", frameName.c_str());
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    m_frame = frame;
    const float scale = Director::instance().getContentScaleFactor();
    // Frame sizes are in pixels: 200 x 100 at a content scale of 2 becomes 100 x 50 units. A null
    // frame empties the sprite and gives it the default size.
    setContentSize(frame ? frame->getOriginalSize() * (1.0f / scale) : Size());
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, Color4B displayed) {
    Texture2D* texture = getTexture();
    // getTexture() is null without a frame, so m_frame can be dereferenced below; the size checks
    // keep the divisions by tw and th away from zero.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
        return;
    }
    const float inv = 1.0f / Director::instance().getContentScaleFactor();
    const Rect& r = m_frame->getRect();
    const Size original = m_frame->getOriginalSize();
    const Vec2 offset = m_frame->getOffset();
    // The trimmed picture, placed within the untrimmed area by the offset of its centre.
    const float w = r.size.width * inv;
    const float h = r.size.height * inv;
    // Half the trimmed margin plus the offset, in units: an original width of 100, a trimmed width
    // of 60, an offset of 5 and a scale of 2 give (20 + 5) / 2 = 12.5.
    const float x0 = ((original.width - r.size.width) * 0.5f + offset.x) * inv;
    const float y0 = ((original.height - r.size.height) * 0.5f + offset.y) * inv;
    const Vec2 corners[4] = {world.apply({x0, y0}), world.apply({x0 + w, y0}), world.apply({x0, y0 + h}),
                             world.apply({x0 + w, y0 + h})};

    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    // Texture coordinates of the picture's bottom-left, bottom-right, top-left, top-right.
    Vec2 uv[4];
    // The rectangle's size is as displayed, so width and height trade places in the texture: a 30
    // x 50 picture covers a region 50 wide and 30 high, and its bottom-left corner is found at the
    // region's top left.
    if (m_frame->isRotated()) {
        // Stored turned 90 degrees clockwise: the picture's top edge runs down the region's right.
        const float u0 = r.origin.x / tw, u1 = (r.origin.x + r.size.height) / tw;
        const float v0 = r.origin.y / th, v1 = (r.origin.y + r.size.width) / th;
        uv[0] = {u0, v0};
        uv[1] = {u0, v1};
        uv[2] = {u1, v0};
        uv[3] = {u1, v1};
    } else {
        const float u0 = r.origin.x / tw, u1 = (r.origin.x + r.size.width) / tw;
        const float v0 = r.origin.y / th, v1 = (r.origin.y + r.size.height) / th;
        // Node y runs up but texture rows run down, so the bottom corners take the larger v.
        uv[0] = {u0, v1};
        uv[1] = {u1, v1};
        uv[2] = {u0, v0};
        uv[3] = {u1, v0};
    }
    // The coordinates are ordered by the picture's own corners, so the same swaps serve rotated
    // and upright frames. The quad itself does not move; both flips together turn the picture by
    // 180 degrees.
    if (m_flippedX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (m_flippedY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    renderer.drawQuad(texture, corners, uv, displayed, m_frame->isRotated());
}
