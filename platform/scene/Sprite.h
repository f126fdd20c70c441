// A sprite: a node that shows a sprite frame (a picture from a sheet, a whole image file, or a
// render texture's texture). Its content size is the frame's untrimmed size divided by the
// content scale factor; the anchor defaults to the middle. The sprite retains its frame and
// texture.
#pragma once

#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"
#include "platform/scene/SpriteFrame.h"

#include <string>

class Sprite : public Node {
public:
    // An empty sprite showing nothing until it gets a frame.
    static Sprite* create();
    // From an image file found through the search paths; null when it cannot be loaded.
    static Sprite* create(const std::string& imageFile);
    // From the frame cache; null (with a log line) when no such frame is loaded.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);

    bool init() override;
    // False, leaving the sprite as it was, when no such frame is loaded.
    bool setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    [[nodiscard]] SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    [[nodiscard]] Texture2D* getTexture() const { return m_frame ? m_frame->getTexture() : nullptr; }

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    [[nodiscard]] bool isFlippedX() const { return m_flippedX; }
    [[nodiscard]] bool isFlippedY() const { return m_flippedY; }

    void draw(Renderer& renderer, const AffineTransform& world, Color4B displayed) override;
    [[nodiscard]] bool drawsContent() const override { return m_frame != nullptr; }

private:
    RefPtr<SpriteFrame> m_frame;
    bool m_flippedX = false;
    bool m_flippedY = false;
};
