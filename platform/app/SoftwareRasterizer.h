// The CPU rasteriser of the offscreen backend: textured parallelograms (any affine transform of a
// sprite) with colour modulation and straight-alpha blending, nearest-texel sampling, into a
// 32-bit RGBA buffer. Much faster than a general triangle rasteriser for the game's sprites, and
// exact: every pixel whose centre lies inside a quad is painted once.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>

// A view on RGBA pixels (bytes R, G, B, A; as a 32-bit word A<<24 | B<<16 | G<<8 | R).
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // in pixels
    // An opaque buffer (the frame) keeps alpha at 255; a transparent one (a render texture)
    // composes alpha too.
    bool opaque = true;
};

struct ClipRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
};

// How drawQuad paints a span: through the shortcuts (plain copies, four pixels blended at once,
// constant alpha for opaque textures), or one texel at a time through the general blend. Both
// give the same pixels; the general path is the reference the shortcuts are checked against.
enum class QuadPath { Fast, General };

class SoftwareRasterizer {
public:
    // corners: bottom-left, bottom-right, top-left, top-right in buffer pixels; uv the texture
    // coordinates (0..1) at those corners. `textureOpaque` (every texel has alpha 255) allows
    // plain copies where the colour is white and fully opaque.
    static void drawQuad(const PixelBuffer& target, const ClipRect& clip, const std::uint32_t* texels, int texW,
                         int texH, bool textureOpaque, const Vec2 corners[4], const Vec2 uv[4], Color4B color,
                         QuadPath path = QuadPath::Fast);
    // Whether every pixel of `area` has its centre inside the quad, so that drawQuad would paint
    // all of them (within a clip holding `area`).
    [[nodiscard]] static bool quadCovers(const ClipRect& area, int texW, int texH, const Vec2 corners[4],
                                         const Vec2 uv[4]);
    static void fillRect(const PixelBuffer& target, const ClipRect& clip, const Rect& rect, Color4B color);
    static void clear(const PixelBuffer& target, Color4B color);
};
