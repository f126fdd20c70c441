// The fitted picture and its edge fill: see FittedArt.h.
#include "ui/FittedArt.h"

#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"
#include "ui/TSprite.h"

#include <algorithm>

namespace FittedArt {

namespace {

// The fill pieces' node name: not the picture's, so that what looks for the picture by its
// frame name finds the picture alone.
constexpr const char* kEdgeName = "edge";

// A piece of the picture's frame, in texels of its sheet, as a sprite of its own.
Sprite* slice(const SpriteFrame& frame, float x, float y, float width, float height) {
    SpriteFrame* piece = SpriteFrame::create(frame.getTexture(), {x, y, width, height}, false, {0.0f, 0.0f},
                                             {width, height});
    return piece ? Sprite::createWithSpriteFrame(piece) : nullptr;
}

// Stretches the piece over `box` of the parent's space; a box of no area takes nothing.
void cover(Node* parent, Sprite* piece, const Rect& box) {
    if (!piece) return;
    const Size size = piece->getContentSize();
    if (box.size.width <= 0.0f || box.size.height <= 0.0f || size.width <= 0.0f || size.height <= 0.0f) return;
    piece->setName(kEdgeName);
    piece->setAnchorPoint({0.0f, 0.0f});
    piece->setPosition(box.origin);
    piece->setScale(box.size.width / size.width, box.size.height / size.height);
    parent->addChild(piece);
}

// Only a picture stored upright and untrimmed has its edges at the rectangle's edges.
bool sliceable(const SpriteFrame* frame) {
    if (!frame || !frame->getTexture() || frame->isRotated()) return false;
    const Rect& r = frame->getRect();
    const Size original = frame->getOriginalSize();
    return r.size.width >= 3.0f && r.size.height >= 3.0f && original.width == r.size.width &&
           original.height == r.size.height && frame->getOffset().x == 0.0f && frame->getOffset().y == 0.0f;
}

void addEdges(Node* parent, const SpriteFrame& frame, const Rect& art, const Rect& screen) {
    const Rect& r = frame.getRect();
    // One texel in from each edge, so that a smoothing draw never reaches past the picture.
    const float left = r.minX() + 1.0f;
    const float right = r.maxX() - 2.0f;
    const float top = r.minY() + 1.0f;
    const float bottom = r.maxY() - 2.0f;
    const float x0 = screen.minX(), x1 = art.minX(), x2 = art.maxX(), x3 = screen.maxX();
    const float y0 = screen.minY(), y1 = art.minY(), y2 = art.maxY(), y3 = screen.maxY();
    // Sheet rows run downwards, the screen's y upwards: the picture's top row fills above it.
    cover(parent, slice(frame, r.minX(), top, r.size.width, 1.0f), {x1, y2, x2 - x1, y3 - y2});
    cover(parent, slice(frame, r.minX(), bottom, r.size.width, 1.0f), {x1, y0, x2 - x1, y1 - y0});
    cover(parent, slice(frame, left, r.minY(), 1.0f, r.size.height), {x0, y1, x1 - x0, y2 - y1});
    cover(parent, slice(frame, right, r.minY(), 1.0f, r.size.height), {x2, y1, x3 - x2, y2 - y1});
    cover(parent, slice(frame, left, top, 1.0f, 1.0f), {x0, y2, x1 - x0, y3 - y2});
    cover(parent, slice(frame, right, top, 1.0f, 1.0f), {x2, y2, x3 - x2, y3 - y2});
    cover(parent, slice(frame, left, bottom, 1.0f, 1.0f), {x0, y0, x1 - x0, y1 - y0});
    cover(parent, slice(frame, right, bottom, 1.0f, 1.0f), {x2, y0, x3 - x2, y1 - y0});
}

}  // namespace

float fitScale(const Size& size, const Rect& area) {
    if (size.width <= 0.0f || size.height <= 0.0f) return 1.0f;
    return std::min(area.size.width / size.width, area.size.height / size.height);
}

TSprite* add(Node* parent, const std::string& frame, const Rect& area, const Rect& screen) {
    TSprite* picture = TSprite::create(frame);
    if (!picture || !parent) return nullptr;
    const Size size = picture->getContentSize();
    const float scale = fitScale(size, area);
    picture->setScale(scale);
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(area.midX(), area.midY());
    const Rect shown{area.midX() - 0.5f * scale * size.width, area.midY() - 0.5f * scale * size.height,
                     scale * size.width, scale * size.height};
    if (sliceable(picture->getSpriteFrame())) addEdges(parent, *picture->getSpriteFrame(), shown, screen);
    parent->addChild(picture);
    return picture;
}

}  // namespace FittedArt
