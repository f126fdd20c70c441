// A sprite frame: a picture within a texture. All sizes here are in texture pixels; a sprite
// divides them by the content scale factor to get design units.
#pragma once

#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/base/Types.h"
#include "platform/scene/Texture2D.h"

class SpriteFrame : public Ref {
public:
    // `rect` is where the (trimmed) picture lies in the texture, with its size as displayed;
    // a rotated picture is stored turned 90 degrees clockwise and so covers rect.size swapped.
    // `offset` moves the trimmed picture's centre from the centre of the untrimmed `originalSize`
    // (x right, y up).
    static SpriteFrame* create(Texture2D* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);
    // The whole texture.
    static SpriteFrame* createWithTexture(Texture2D* texture);

    [[nodiscard]] Texture2D* getTexture() const { return m_texture.get(); }
    [[nodiscard]] const Rect& getRect() const { return m_rect; }
    [[nodiscard]] bool isRotated() const { return m_rotated; }
    [[nodiscard]] Vec2 getOffset() const { return m_offset; }
    [[nodiscard]] Size getOriginalSize() const { return m_originalSize; }

private:
    SpriteFrame(Texture2D* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize)
        : m_texture(texture), m_rect(rect), m_rotated(rotated), m_offset(offset), m_originalSize(originalSize) {}

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated;
    Vec2 m_offset;
    Size m_originalSize;
};
