// A render texture: an offscreen picture that nodes are drawn into, then shown like any sprite
// (its own child sprite, or Sprite::createWithTexture(getTexture()) elsewhere). Between begin()
// and end(), node->visit() draws into it; its area is `width` x `height` design units with the
// origin at the bottom left, stored at the content scale factor's pixel density. Its contents
// survive the graphics device resetting render targets.
#pragma once

#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"
#include "platform/scene/Texture2D.h"

#include <vector>

class Sprite;

class RenderTexture : public Node {
public:
    // Null when there is no renderer or the size is not positive.
    static RenderTexture* create(int width, int height);
    bool init() override;

    void begin();
    void beginWithClear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    void end();
    // Clears to a colour outside begin/end.
    void clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

    [[nodiscard]] Texture2D* getTexture() const { return m_texture.get(); }
    [[nodiscard]] Sprite* getSprite() const { return m_sprite; }
    // The pixels, top row first.
    [[nodiscard]] bool readPixels(std::vector<Color4B>& out) const;
    [[nodiscard]] bool saveToFile(const std::string& path) const;

private:
    int m_width = 0;
    int m_height = 0;
    RefPtr<Texture2D> m_texture;
    Sprite* m_sprite = nullptr;
    bool m_drawing = false;

};
