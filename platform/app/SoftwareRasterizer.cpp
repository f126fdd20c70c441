// Scanline rasterisation of affine-mapped quads.
#include "platform/app/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

inline std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Straight-alpha "over" of a source pixel with alpha `a` (already modulated).
inline std::uint32_t blend(std::uint32_t src, std::uint32_t a, std::uint32_t dst, bool opaqueTarget) {
    const std::uint32_t sr = src & 0xff, sg = (src >> 8) & 0xff, sb = (src >> 16) & 0xff;
    const std::uint32_t dr = dst & 0xff, dg = (dst >> 8) & 0xff, db = (dst >> 16) & 0xff;
    const std::uint32_t ia = 255 - a;
    if (opaqueTarget) {
        return pack(div255(sr * a + dr * ia), div255(sg * a + dg * ia), div255(sb * a + db * ia), 255);
    }
    const std::uint32_t da = dst >> 24;
    const std::uint32_t dw = div255(da * ia);  // the destination's weight
    const std::uint32_t oa = a + dw;
    if (oa == 0) {
        return 0;
    }
    return pack((sr * a + dr * dw + oa / 2) / oa, (sg * a + dg * dw + oa / 2) / oa, (sb * a + db * dw + oa / 2) / oa, oa);
}

// Solves lo <= s0 + ds * x < hi for x over [xa, xb); narrows [xa, xb).
void narrow(double s0, double ds, double& xa, double& xb) {
    if (ds == 0.0) {
        if (s0 < 0.0 || s0 >= 1.0) {
            xb = xa;  // empty
        }
        return;
    }
    double x0 = (0.0 - s0) / ds;
    double x1 = (1.0 - s0) / ds;
    if (ds < 0.0) {
        std::swap(x0, x1);
    }
    xa = std::max(xa, x0);
    xb = std::min(xb, x1);
}

// One scanline's worth of texels to paint.
struct Span {
    std::uint32_t* out;
    int x0, x1;
    std::int64_t fu, fv, dfu, dfv;  // texel position and step, 16.16 fixed point
    const std::uint32_t* texels;
    int texW;
    int u0, u1, v0, v1;  // the texel region, inclusive
};

enum class Tint { None, AlphaOnly, Full };

// Blends `a`-weighted src over dst for an opaque target, two channels per multiply.
inline std::uint32_t blendOpaque(std::uint32_t src, std::uint32_t a, std::uint32_t dst) {
    const std::uint32_t ia = 255 - a;
    std::uint32_t rb = (src & 0xff00ffu) * a + (dst & 0xff00ffu) * ia;
    std::uint32_t g = (src & 0x00ff00u) * a + (dst & 0x00ff00u) * ia;
    rb = ((rb + 0x800080u + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    g = ((g + 0x008000u + ((g >> 8) & 0x00ff00u)) >> 8) & 0x00ff00u;
    return rb | g | 0xff000000u;
}

template <Tint kTint, bool kClamp, bool kOpaqueTarget>
void paintSpan(const Span& s, std::uint32_t mr, std::uint32_t mg, std::uint32_t mb, std::uint32_t ma) {
    std::int64_t fu = s.fu;
    std::int64_t fv = s.fv;
    for (int x = s.x0; x < s.x1; ++x, fu += s.dfu, fv += s.dfv) {
        int tu = static_cast<int>(fu >> 16);
        int tv = static_cast<int>(fv >> 16);
        if constexpr (kClamp) {
            tu = std::clamp(tu, s.u0, s.u1);
            tv = std::clamp(tv, s.v0, s.v1);
        }
        std::uint32_t src = s.texels[static_cast<std::ptrdiff_t>(tv) * s.texW + tu];
        std::uint32_t a = src >> 24;
        if constexpr (kTint == Tint::AlphaOnly) {
            a = div255(a * ma);
        } else if constexpr (kTint == Tint::Full) {
            a = div255(a * ma);
            src = pack(div255((src & 0xff) * mr), div255(((src >> 8) & 0xff) * mg), div255(((src >> 16) & 0xff) * mb), a);
        }
        if (a == 0) {
            continue;
        }
        if constexpr (kOpaqueTarget) {
            s.out[x] = a == 255 ? (src | 0xff000000u) : blendOpaque(src, a, s.out[x]);
        } else {
            s.out[x] = a == 255 ? ((src & 0x00ffffffu) | 0xff000000u) : blend(src & 0x00ffffffu, a, s.out[x], false);
        }
    }
}

template <Tint kTint>
void runSpan(const Span& s, bool inside, std::uint32_t mr, std::uint32_t mg, std::uint32_t mb, std::uint32_t ma,
             bool opaqueTarget) {
    if (opaqueTarget) {
        inside ? paintSpan<kTint, false, true>(s, mr, mg, mb, ma) : paintSpan<kTint, true, true>(s, mr, mg, mb, ma);
    } else {
        inside ? paintSpan<kTint, false, false>(s, mr, mg, mb, ma) : paintSpan<kTint, true, false>(s, mr, mg, mb, ma);
    }
}

}  // namespace

void SoftwareRasterizer::drawQuad(const PixelBuffer& target, const ClipRect& clip, const std::uint32_t* texels,
                                  int texW, int texH, bool textureOpaque, const Vec2 corners[4], const Vec2 uv[4],
                                  Color4B color) {
    if (!texels || texW <= 0 || texH <= 0 || color.a == 0) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) {
            return;  // a node scaled or moved to infinity draws nothing rather than garbage
        }
    }
    // p = P0 + s * (P1 - P0) + t * (P2 - P0); invert that to get (s, t) for a pixel.
    const double ex = corners[1].x - corners[0].x, ey = corners[1].y - corners[0].y;
    const double fx = corners[2].x - corners[0].x, fy = corners[2].y - corners[0].y;
    const double det = ex * fy - ey * fx;
    if (std::abs(det) < 1e-9) {
        return;
    }
    const double inv = 1.0 / det;
    // s = ( fy * dx - fx * dy) / det,  t = (-ey * dx + ex * dy) / det
    const double sdx = fy * inv, sdy = -fx * inv;
    const double tdx = -ey * inv, tdy = ex * inv;

    // Texel coordinates as affine functions of (s, t).
    const double u0 = uv[0].x * texW, v0 = uv[0].y * texH;
    const double us = (uv[1].x - uv[0].x) * texW, vs = (uv[1].y - uv[0].y) * texH;
    const double ut = (uv[2].x - uv[0].x) * texW, vt = (uv[2].y - uv[0].y) * texH;
    // Texels are clamped to the quad's own region so rounding can never read outside it.
    const double minU = std::min({uv[0].x, uv[1].x, uv[2].x, uv[3].x}) * texW;
    const double maxU = std::max({uv[0].x, uv[1].x, uv[2].x, uv[3].x}) * texW;
    const double minV = std::min({uv[0].y, uv[1].y, uv[2].y, uv[3].y}) * texH;
    const double maxV = std::max({uv[0].y, uv[1].y, uv[2].y, uv[3].y}) * texH;
    const int clampU0 = std::clamp(static_cast<int>(std::floor(minU)), 0, texW - 1);
    const int clampU1 = std::clamp(static_cast<int>(std::ceil(maxU)) - 1, clampU0, texW - 1);
    const int clampV0 = std::clamp(static_cast<int>(std::floor(minV)), 0, texH - 1);
    const int clampV1 = std::clamp(static_cast<int>(std::ceil(maxV)) - 1, clampV0, texH - 1);

    float minY = corners[0].y, maxY = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    const int yStart = std::max(clip.y0, static_cast<int>(std::floor(minY)));
    const int yEnd = std::min(clip.y1, static_cast<int>(std::ceil(maxY)));

    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    const bool copyOpaque = plain && textureOpaque && target.opaque;
    const std::uint32_t mr = color.r, mg = color.g, mb = color.b, ma = color.a;

    for (int y = yStart; y < yEnd; ++y) {
        const double py = y + 0.5 - corners[0].y;
        // At pixel centre x + 0.5: s = sRow + sdx * x, t = tRow + tdx * x.
        const double sRow = sdx * (0.5 - corners[0].x) + sdy * py;
        const double tRow = tdx * (0.5 - corners[0].x) + tdy * py;
        double xa = clip.x0;
        double xb = clip.x1;
        narrow(sRow, sdx, xa, xb);
        narrow(tRow, tdx, xa, xb);
        const int x0 = static_cast<int>(std::ceil(xa - 1e-9));
        const int x1 = static_cast<int>(std::ceil(xb - 1e-9));
        if (x0 >= x1) {
            continue;
        }
        // Texel position along the span in 16.16 fixed point.
        const double s = sRow + sdx * x0;
        const double t = tRow + tdx * x0;
        const double su = u0 + us * s + ut * t;
        const double sv = v0 + vs * s + vt * t;
        const double du = us * sdx + ut * tdx;
        const double dv = vs * sdx + vt * tdx;
        std::int64_t fu = static_cast<std::int64_t>(su * 65536.0);
        std::int64_t fv = static_cast<std::int64_t>(sv * 65536.0);
        const std::int64_t dfu = static_cast<std::int64_t>(du * 65536.0);
        const std::int64_t dfv = static_cast<std::int64_t>(dv * 65536.0);
        std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
        const bool rowAligned = dfv == 0 && dfu == 65536;
        if (copyOpaque && rowAligned) {
            const int tu = std::clamp(static_cast<int>(fu >> 16), clampU0, clampU1);
            const int tv = std::clamp(static_cast<int>(fv >> 16), clampV0, clampV1);
            const int n = std::min(x1 - x0, clampU1 - tu + 1);
            std::memcpy(out + x0, texels + static_cast<std::ptrdiff_t>(tv) * texW + tu, sizeof(std::uint32_t) * n);
            continue;
        }
        const std::int64_t lastU = (fu + dfu * (x1 - x0 - 1)) >> 16;
        const std::int64_t lastV = (fv + dfv * (x1 - x0 - 1)) >> 16;
        // Texel coordinates are linear along the span: when both ends lie in the region, every
        // texel between does too and the per-pixel clamping can go.
        const bool inside = (fu >> 16) >= clampU0 && (fu >> 16) <= clampU1 && lastU >= clampU0 && lastU <= clampU1 &&
                            (fv >> 16) >= clampV0 && (fv >> 16) <= clampV1 && lastV >= clampV0 && lastV <= clampV1;
        const Span span{out, x0, x1, fu, fv, dfu, dfv, texels, texW, clampU0, clampU1, clampV0, clampV1};
        if (plain) {
            runSpan<Tint::None>(span, inside, 255, 255, 255, 255, target.opaque);
        } else if (mr == 255 && mg == 255 && mb == 255) {
            runSpan<Tint::AlphaOnly>(span, inside, 255, 255, 255, ma, target.opaque);
        } else {
            runSpan<Tint::Full>(span, inside, mr, mg, mb, ma, target.opaque);
        }
    }
}

void SoftwareRasterizer::fillRect(const PixelBuffer& target, const ClipRect& clip, const Rect& rect, Color4B color) {
    const int x0 = std::max(clip.x0, static_cast<int>(std::lround(rect.minX())));
    const int x1 = std::min(clip.x1, static_cast<int>(std::lround(rect.maxX())));
    const int y0 = std::max(clip.y0, static_cast<int>(std::lround(rect.minY())));
    const int y1 = std::min(clip.y1, static_cast<int>(std::lround(rect.maxY())));
    const std::uint32_t src = pack(color.r, color.g, color.b, color.a);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
        for (int x = x0; x < x1; ++x) {
            out[x] = color.a == 255 ? src : blend(src, color.a, out[x], target.opaque);
        }
    }
}

void SoftwareRasterizer::clear(const PixelBuffer& target, Color4B color) {
    const std::uint32_t value = pack(color.r, color.g, color.b, color.a);
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
        std::fill(out, out + target.width, value);
    }
}
