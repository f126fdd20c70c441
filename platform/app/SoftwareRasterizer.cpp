// Scanline rasterisation of affine-mapped quads.
#include "platform/app/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define TACKLO_RASTER_AVX2 1
#endif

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
inline void narrow(double s0, double ds, double& xa, double& xb) {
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

// The general path: every texel through paintSpan, on any target.
void paintGeneral(const Span& span, bool inside, Color4B color, bool opaqueTarget) {
    const std::uint32_t mr = color.r, mg = color.g, mb = color.b, ma = color.a;
    if (mr == 255 && mg == 255 && mb == 255 && ma == 255) {
        runSpan<Tint::None>(span, inside, 255, 255, 255, 255, opaqueTarget);
    } else if (mr == 255 && mg == 255 && mb == 255) {
        runSpan<Tint::AlphaOnly>(span, inside, 255, 255, 255, ma, opaqueTarget);
    } else {
        runSpan<Tint::Full>(span, inside, mr, mg, mb, ma, opaqueTarget);
    }
}

// Spans are read and blended in chunks of this many pixels, which fit a buffer on the stack.
constexpr int kChunk = 128;

// The texels under `n` pixels of a span from texel position (fu, fv): straight from the texture
// where a row is read texel by texel, gathered into `buf` otherwise. Stepping the fixed-point
// position by whole multiples lands on the same texels as the general path's running sum.
template <bool kClamp>
const std::uint32_t* gather(const Span& s, std::int64_t fu, std::int64_t fv, int n, std::uint32_t* buf) {
    // Locals, so that the stores into buf need not reload the span each time.
    const std::uint32_t* texels = s.texels;
    const std::ptrdiff_t texW = s.texW;
    const std::int64_t dfu = s.dfu, dfv = s.dfv;
    if constexpr (!kClamp) {
        if (dfv == 0) {
            const std::uint32_t* row = texels + (fv >> 16) * texW;
            if (dfu == 65536) {
                return row + (fu >> 16);
            }
            for (int i = 0; i < n; ++i, fu += dfu) {
                buf[i] = row[fu >> 16];
            }
            return buf;
        }
    }
    for (int i = 0; i < n; ++i, fu += dfu, fv += dfv) {
        std::int64_t tu = fu >> 16;
        std::int64_t tv = fv >> 16;
        if constexpr (kClamp) {
            tu = std::clamp<std::int64_t>(tu, s.u0, s.u1);
            tv = std::clamp<std::int64_t>(tv, s.v0, s.v1);
        }
        buf[i] = texels[tv * texW + tu];
    }
    return buf;
}

// What the fast path does with a run of texels over an opaque target.
enum class Blend {
    Copy,        // opaque texture, white, fully opaque: the texels themselves
    ConstAlpha,  // opaque texture, white, translucent: one weight for the whole quad
    TexelAlpha,  // texture with alpha, white, fully opaque: each texel's own weight
    Tinted,      // anything else: texels multiplied by the colour first
};

#if defined(__SSE2__)

// Four pixels at a time in 16-bit lanes (r, g, b, a of two pixels per register). Every step is the
// scalar formula lane by lane: sums stay below 65536, so no lane overflows.

// blendOpaque's rounding: (x + 128 + (x >> 8)) >> 8.
inline __m128i mixRound(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_srli_epi16(x, 8)), 8);
}

// div255's rounding: t = x + 128, (t + (t >> 8)) >> 8.
inline __m128i tintRound(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i mix(__m128i src, __m128i dst, __m128i a) {
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return mixRound(_mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(dst, ia)));
}

// Each pixel's alpha lane copied to its four lanes.
inline __m128i spreadAlpha(__m128i px) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// `param`: the weight in every lane (ConstAlpha) or the colour r, g, b, a twice (Tinted).
template <Blend kBlend>
inline __m128i blendHalf(__m128i src, __m128i dst, __m128i param) {
    if constexpr (kBlend == Blend::Tinted) {
        src = tintRound(_mm_mullo_epi16(src, param));
    }
    const __m128i a = kBlend == Blend::ConstAlpha ? param : spreadAlpha(src);
    return mix(src, dst, a);
}

template <Blend kBlend>
inline __m128i blendFour(__m128i src, __m128i dst, __m128i param) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = blendHalf<kBlend>(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), param);
    const __m128i hi = blendHalf<kBlend>(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), param);
    return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xff000000u)));
}

// Four texels onto four pixels. A texel with alpha 0 leaves its pixel as it is either way (the
// frame's alpha is always 255), so a group of four such texels is simply skipped.
template <Blend kBlend>
inline void paintFour(std::uint32_t* out, __m128i src, __m128i param) {
    if constexpr (kBlend == Blend::Copy) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), src);
        return;
    }
    if constexpr (kBlend == Blend::TexelAlpha || kBlend == Blend::Tinted) {
        const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
        const __m128i alpha = _mm_and_si128(src, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xffff) {
            return;
        }
        if (kBlend == Blend::TexelAlpha && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), src);
            return;
        }
    }
    auto* where = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(where, blendFour<kBlend>(src, _mm_loadu_si128(where), param));
}

template <Blend kBlend>
void blendRun(std::uint32_t* out, const std::uint32_t* src, int n, __m128i param) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        paintFour<kBlend>(out + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), param);
    }
    if (i < n) {
        // The last one to three pixels go through the same four-wide code on a copy.
        alignas(16) std::uint32_t s[4] = {0, 0, 0, 0};
        alignas(16) std::uint32_t d[4] = {0, 0, 0, 0};
        const int rest = n - i;
        std::memcpy(s, src + i, sizeof(std::uint32_t) * rest);
        std::memcpy(d, out + i, sizeof(std::uint32_t) * rest);
        paintFour<kBlend>(d, _mm_load_si128(reinterpret_cast<const __m128i*>(s)), param);
        std::memcpy(out + i, d, sizeof(std::uint32_t) * rest);
    }
}

#if defined(TACKLO_RASTER_AVX2)

// The same blends eight pixels at a time where the processor has AVX2, chosen when the program
// runs. The 256-bit unpacks and packs work within each 128-bit half, so the pixel order holds.

#define TACKLO_AVX2 __attribute__((target("avx2")))

TACKLO_AVX2 inline __m256i mixRound8(__m256i x) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_srli_epi16(x, 8)), 8);
}

TACKLO_AVX2 inline __m256i tintRound8(__m256i x) {
    const __m256i t = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

template <Blend kBlend>
TACKLO_AVX2 inline __m256i blendHalf8(__m256i src, __m256i dst, __m256i param) {
    if constexpr (kBlend == Blend::Tinted) {
        src = tintRound8(_mm256_mullo_epi16(src, param));
    }
    const __m256i a = kBlend == Blend::ConstAlpha
                          ? param
                          : _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return mixRound8(_mm256_add_epi16(_mm256_mullo_epi16(src, a), _mm256_mullo_epi16(dst, ia)));
}

template <Blend kBlend>
TACKLO_AVX2 inline void paintEight(std::uint32_t* out, __m256i src, __m256i param) {
    auto* where = reinterpret_cast<__m256i*>(out);
    if constexpr (kBlend == Blend::Copy) {
        _mm256_storeu_si256(where, src);
        return;
    }
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    if constexpr (kBlend == Blend::TexelAlpha || kBlend == Blend::Tinted) {
        const __m256i alpha = _mm256_and_si256(src, alphaMask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_setzero_si256())) == -1) {
            return;
        }
        if (kBlend == Blend::TexelAlpha && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)) == -1) {
            _mm256_storeu_si256(where, src);
            return;
        }
    }
    const __m256i dst = _mm256_loadu_si256(where);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = blendHalf8<kBlend>(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero), param);
    const __m256i hi = blendHalf8<kBlend>(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero), param);
    _mm256_storeu_si256(where, _mm256_or_si256(_mm256_packus_epi16(lo, hi), alphaMask));
}

// Eight at a time, then the last up to seven pixels four-wide.
template <Blend kBlend>
TACKLO_AVX2 void blendRunAvx2(std::uint32_t* out, const std::uint32_t* src, int n, __m128i param) {
    const __m256i wide = _mm256_broadcastsi128_si256(param);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        paintEight<kBlend>(out + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), wide);
    }
    blendRun<kBlend>(out + i, src + i, n - i, param);
}

// Eight texels per gather instruction, for spans that read across the texture's rows (turned
// quads). Positions are worked out in 32-bit lanes: every position of an unclamped span lies in
// the texture, so it fits (see wideGatherFits) and wrapping lane arithmetic still lands on it.
TACKLO_AVX2 const std::uint32_t* gatherAvx2(const Span& s, std::int64_t fu, std::int64_t fv, int n,
                                            std::uint32_t* buf) {
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i du = _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int>(s.dfu)));
    const __m256i dv = _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int>(s.dfv)));
    const __m256i width = _mm256_set1_epi32(s.texW);
    const auto* texels = reinterpret_cast<const int*>(s.texels);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const auto u = static_cast<int>(fu + s.dfu * i);
        const auto v = static_cast<int>(fv + s.dfv * i);
        const __m256i tu = _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(u), du), 16);
        const __m256i tv = _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(v), dv), 16);
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(tv, width), tu);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(buf + i), _mm256_i32gather_epi32(texels, index, 4));
    }
    for (std::int64_t u = fu + s.dfu * i, v = fv + s.dfv * i; i < n; ++i, u += s.dfu, v += s.dfv) {
        buf[i] = s.texels[(v >> 16) * s.texW + (u >> 16)];
    }
    return buf;
}

// Spans along one texel row that step at most two (or four) texels per pixel, sprites drawn at
// any size down to a half (or a quarter), mirrored or not: the texels of eight pixels all lie
// within the 16 (or 32) from the lowest of them, so those are read with two (or four) wide loads
// and the eight picked out in registers. Reading whole cache lines rather than one texel at a
// time keeps many more of them on their way from memory at once, which is what such spans wait
// on. Positions are worked out in 32-bit lanes (see rowGatherFits).
template <int kLoads>
TACKLO_AVX2 const std::uint32_t* gatherRowAvx2(const Span& s, std::int64_t fu, std::int64_t fv, int n,
                                               std::uint32_t* buf) {
    const std::int64_t rowStart = (fv >> 16) * s.texW;
    const std::uint32_t* row = s.texels + rowStart;
    // Texels up to the end of the region's last row are there to read: the wide loads stop short
    // of it, as far into this row as texels remain.
    const std::int64_t readable = std::int64_t{s.v1 + 1} * s.texW - rowStart;
    const __m256i steps = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                             _mm256_set1_epi32(static_cast<int>(s.dfu)));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // The first pixel's texel when stepping forward, the eighth's when mirrored.
        const std::int64_t first = (fu + s.dfu * (s.dfu > 0 ? i : i + 7)) >> 16;
        if (first + 8 * kLoads > readable) {
            break;
        }
        const __m256i at = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(fu + s.dfu * i)), steps), 16);
        const __m256i local = _mm256_sub_epi32(at, _mm256_set1_epi32(static_cast<int>(first)));
        // Each load of eight texels offers its texel at local & 7; the one at local / 8 is kept.
        __m256i picked = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first)),
                                                     local);
        for (int k = 1; k < kLoads; ++k) {
            const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first + 8 * k));
            picked = _mm256_blendv_epi8(picked, _mm256_permutevar8x32_epi32(texels, local),
                                        _mm256_cmpgt_epi32(local, _mm256_set1_epi32(8 * k - 1)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(buf + i), picked);
    }
    for (std::int64_t u = fu + s.dfu * i; i < n; ++i, u += s.dfu) {
        buf[i] = row[u >> 16];
    }
    return buf;
}

// Whether a span along one row qualifies for gatherRowAvx2: it steps by at most four texels
// (not one forward, which is read straight from the texture), and its 16.16 positions fit
// 32-bit lanes.
bool rowGatherFits(const Span& s) {
    return s.dfv == 0 && s.dfu != 0 && s.dfu != 65536 && std::abs(s.dfu) <= 4 * 65536 &&
           std::int64_t{s.texW} * 65536 <= (std::int64_t{1} << 31);
}

// Whether texel positions (16.16) and indices of the span's region fit 32-bit lanes.
bool wideGatherFits(const Span& s) {
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    const std::int64_t rows = s.v1 + 1;
    return std::int64_t{s.texW} * 65536 <= kLimit && rows * 65536 <= kLimit && rows * s.texW <= kLimit;
}

const bool s_avx2 = __builtin_cpu_supports("avx2");

template <bool kClamp>
const std::uint32_t* gatherBest(const Span& s, std::int64_t fu, std::int64_t fv, int n, std::uint32_t* buf) {
    if constexpr (!kClamp) {
        if (s_avx2 && s.dfv != 0 && wideGatherFits(s)) {
            return gatherAvx2(s, fu, fv, n, buf);
        }
        if (s_avx2 && rowGatherFits(s)) {
            return std::abs(s.dfu) <= 2 * 65536 ? gatherRowAvx2<2>(s, fu, fv, n, buf) : gatherRowAvx2<4>(s, fu, fv, n, buf);
        }
    }
    return gather<kClamp>(s, fu, fv, n, buf);
}

template <Blend kBlend>
void blendRunBest(std::uint32_t* out, const std::uint32_t* src, int n, __m128i param) {
    s_avx2 ? blendRunAvx2<kBlend>(out, src, n, param) : blendRun<kBlend>(out, src, n, param);
}

#else

template <bool kClamp>
const std::uint32_t* gatherBest(const Span& s, std::int64_t fu, std::int64_t fv, int n, std::uint32_t* buf) {
    return gather<kClamp>(s, fu, fv, n, buf);
}

template <Blend kBlend>
void blendRunBest(std::uint32_t* out, const std::uint32_t* src, int n, __m128i param) {
    blendRun<kBlend>(out, src, n, param);
}

#endif

template <Blend kBlend, bool kClamp>
void paintFastSpan(const Span& s, __m128i param) {
    alignas(16) std::uint32_t buf[kChunk];
    std::int64_t fu = s.fu;
    std::int64_t fv = s.fv;
    for (int x = s.x0; x < s.x1; x += kChunk) {
        const int n = std::min(kChunk, s.x1 - x);
        blendRunBest<kBlend>(s.out + x, gatherBest<kClamp>(s, fu, fv, n, buf), n, param);
        fu += s.dfu * n;
        fv += s.dfv * n;
    }
}

template <Blend kBlend>
void runFastSpan(const Span& s, bool inside, __m128i param) {
    inside ? paintFastSpan<kBlend, false>(s, param) : paintFastSpan<kBlend, true>(s, param);
}

// A span over an opaque target, by the cheapest blend that gives the general path's pixels.
// Returns false where there is no shortcut.
bool paintFast(const Span& span, bool inside, bool textureOpaque, Color4B c) {
    const bool white = c.r == 255 && c.g == 255 && c.b == 255;
    if (white && c.a == 255) {
        textureOpaque ? runFastSpan<Blend::Copy>(span, inside, _mm_setzero_si128())
                      : runFastSpan<Blend::TexelAlpha>(span, inside, _mm_setzero_si128());
    } else if (white && textureOpaque) {
        // Every texel's alpha is 255, and div255(255 * a) is a.
        runFastSpan<Blend::ConstAlpha>(span, inside, _mm_set1_epi16(c.a));
    } else {
        runFastSpan<Blend::Tinted>(span, inside, _mm_setr_epi16(c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a));
    }
    return true;
}

#else

bool paintFast(const Span& span, bool inside, bool textureOpaque, Color4B c) {
    if (!(textureOpaque && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255)) {
        return false;
    }
    alignas(16) std::uint32_t buf[kChunk];
    std::int64_t fu = span.fu;
    std::int64_t fv = span.fv;
    for (int x = span.x0; x < span.x1; x += kChunk) {
        const int n = std::min(kChunk, span.x1 - x);
        const std::uint32_t* src = inside ? gather<false>(span, fu, fv, n, buf) : gather<true>(span, fu, fv, n, buf);
        std::memcpy(span.out + x, src, sizeof(std::uint32_t) * n);
        fu += span.dfu * n;
        fv += span.dfv * n;
    }
    return true;
}

#endif

// Rows at least this long are filled by the processor's string store, which writes whole cache
// lines without first reading them from memory as ordinary stores do: a quarter faster for the
// frame's clear, which is bound by memory.
constexpr int kStringFillPixels = 256;

// n copies of value (none when n <= 0). Wide stores: the frame is cleared this way every frame.
void fillRow(std::uint32_t* out, int n, std::uint32_t value) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (n >= kStringFillPixels) {
        std::size_t count = static_cast<std::size_t>(n);
        asm volatile("rep stosl" : "+D"(out), "+c"(count) : "a"(value) : "memory");
        return;
    }
#endif
    int i = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 4 <= n; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
    }
#endif
    for (; i < n; ++i) {
        out[i] = value;
    }
}

// n pixels of an opaque target under one colour of alpha `a` (blend's formula, four pixels at a
// time): the colour's share sr * a is the same for every pixel, so only the pixel's is multiplied.
void blendRowOpaque(std::uint32_t* out, int n, std::uint32_t src, std::uint32_t a) {
    int i = 0;
#if defined(__SSE2__)
    const auto share = [&](int shift) { return static_cast<short>(((src >> shift) & 0xff) * a); };
    const __m128i srcShare = _mm_setr_epi16(share(0), share(8), share(16), 0, share(0), share(8), share(16), 0);
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - a));
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const auto half = [&](__m128i dst) { return tintRound(_mm_add_epi16(_mm_mullo_epi16(dst, keep), srcShare)); };
    for (; i + 4 <= n; i += 4) {
        auto* where = reinterpret_cast<__m128i*>(out + i);
        const __m128i dst = _mm_loadu_si128(where);
        const __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(dst, zero)), half(_mm_unpackhi_epi8(dst, zero)));
        _mm_storeu_si128(where, _mm_or_si128(mixed, alpha));
    }
#endif
    for (; i < n; ++i) {
        out[i] = blend(src, a, out[i], true);
    }
}

// The quad's mapping from pixel centres to the quad's (s, t) and to texels, set up once.
struct QuadMap {
    double sdx, sdy, tdx, tdy;  // (s, t) per pixel step in x and in y
    double u0, v0, us, vs, ut, vt;  // texel = (u0, v0) + s * (us, vs) + t * (ut, vt)
    double originX, originY;        // the bottom-left corner
    int clampU0, clampU1, clampV0, clampV1;
};

// False for a degenerate quad (no area).
bool mapQuad(const Vec2 corners[4], const Vec2 uv[4], int texW, int texH, QuadMap& m) {
    // p = P0 + s * (P1 - P0) + t * (P2 - P0); invert that to get (s, t) for a pixel.
    const double ex = corners[1].x - corners[0].x, ey = corners[1].y - corners[0].y;
    const double fx = corners[2].x - corners[0].x, fy = corners[2].y - corners[0].y;
    const double det = ex * fy - ey * fx;
    if (std::abs(det) < 1e-9) {
        return false;
    }
    const double inv = 1.0 / det;
    // s = ( fy * dx - fx * dy) / det,  t = (-ey * dx + ex * dy) / det
    m.sdx = fy * inv;
    m.sdy = -fx * inv;
    m.tdx = -ey * inv;
    m.tdy = ex * inv;
    m.u0 = uv[0].x * texW;
    m.v0 = uv[0].y * texH;
    m.us = (uv[1].x - uv[0].x) * texW;
    m.vs = (uv[1].y - uv[0].y) * texH;
    m.ut = (uv[2].x - uv[0].x) * texW;
    m.vt = (uv[2].y - uv[0].y) * texH;
    m.originX = corners[0].x;
    m.originY = corners[0].y;
    // Texels are clamped to the quad's own region so rounding can never read outside it.
    const double minU = std::min({uv[0].x, uv[1].x, uv[2].x, uv[3].x}) * texW;
    const double maxU = std::max({uv[0].x, uv[1].x, uv[2].x, uv[3].x}) * texW;
    const double minV = std::min({uv[0].y, uv[1].y, uv[2].y, uv[3].y}) * texH;
    const double maxV = std::max({uv[0].y, uv[1].y, uv[2].y, uv[3].y}) * texH;
    m.clampU0 = std::clamp(static_cast<int>(std::floor(minU)), 0, texW - 1);
    m.clampU1 = std::clamp(static_cast<int>(std::ceil(maxU)) - 1, m.clampU0, texW - 1);
    m.clampV0 = std::clamp(static_cast<int>(std::floor(minV)), 0, texH - 1);
    m.clampV1 = std::clamp(static_cast<int>(std::ceil(maxV)) - 1, m.clampV0, texH - 1);
    return true;
}

// Row y's span: the pixels whose centres lie inside the quad, within the clip, and the texel
// position at the first of them. False when the row misses the quad.
bool spanOfRow(const QuadMap& m, const ClipRect& clip, int y, Span& span) {
    const double py = y + 0.5 - m.originY;
    // At pixel centre x + 0.5: s = sRow + sdx * x, t = tRow + tdx * x.
    const double sRow = m.sdx * (0.5 - m.originX) + m.sdy * py;
    const double tRow = m.tdx * (0.5 - m.originX) + m.tdy * py;
    double xa = clip.x0;
    double xb = clip.x1;
    narrow(sRow, m.sdx, xa, xb);
    narrow(tRow, m.tdx, xa, xb);
    span.x0 = static_cast<int>(std::ceil(xa - 1e-9));
    span.x1 = static_cast<int>(std::ceil(xb - 1e-9));
    if (span.x0 >= span.x1) {
        return false;
    }
    // Texel position along the span in 16.16 fixed point.
    const double s = sRow + m.sdx * span.x0;
    const double t = tRow + m.tdx * span.x0;
    span.fu = static_cast<std::int64_t>((m.u0 + m.us * s + m.ut * t) * 65536.0);
    span.fv = static_cast<std::int64_t>((m.v0 + m.vs * s + m.vt * t) * 65536.0);
    span.dfu = static_cast<std::int64_t>((m.us * m.sdx + m.ut * m.tdx) * 65536.0);
    span.dfv = static_cast<std::int64_t>((m.vs * m.sdx + m.vt * m.tdx) * 65536.0);
    return true;
}

// Texel coordinates are linear along the span: when both ends lie in the region, every texel
// between does too and the per-pixel clamping can go.
bool spanInside(const Span& s) {
    const std::int64_t n = s.x1 - s.x0 - 1;
    const std::int64_t firstU = s.fu >> 16, firstV = s.fv >> 16;
    const std::int64_t lastU = (s.fu + s.dfu * n) >> 16, lastV = (s.fv + s.dfv * n) >> 16;
    return firstU >= s.u0 && firstU <= s.u1 && lastU >= s.u0 && lastU <= s.u1 && firstV >= s.v0 && firstV <= s.v1 &&
           lastV >= s.v0 && lastV <= s.v1;
}

}  // namespace

void SoftwareRasterizer::drawQuad(const PixelBuffer& target, const ClipRect& clip, const std::uint32_t* texels,
                                  int texW, int texH, bool textureOpaque, const Vec2 corners[4], const Vec2 uv[4],
                                  Color4B color, QuadPath path) {
    if (!texels || texW <= 0 || texH <= 0 || color.a == 0) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) {
            return;  // a node scaled or moved to infinity draws nothing rather than garbage
        }
    }
    QuadMap m{};
    if (!mapQuad(corners, uv, texW, texH, m)) {
        return;
    }
    float minY = corners[0].y, maxY = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    const int yStart = std::max(clip.y0, static_cast<int>(std::floor(minY)));
    const int yEnd = std::min(clip.y1, static_cast<int>(std::ceil(maxY)));
    const bool fast = path == QuadPath::Fast && target.opaque;

    Span span{nullptr, 0, 0, 0, 0, 0, 0, texels, texW, m.clampU0, m.clampU1, m.clampV0, m.clampV1};
    for (int y = yStart; y < yEnd; ++y) {
        if (!spanOfRow(m, clip, y, span)) {
            continue;
        }
        span.out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
        const bool inside = spanInside(span);
        if (!(fast && paintFast(span, inside, textureOpaque, color))) {
            paintGeneral(span, inside, color, target.opaque);
        }
    }
}

bool SoftwareRasterizer::quadCovers(const ClipRect& area, int texW, int texH, const Vec2 corners[4],
                                    const Vec2 uv[4]) {
    if (texW <= 0 || texH <= 0 || area.x0 >= area.x1 || area.y0 >= area.y1) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) {
            return false;
        }
    }
    QuadMap m{};
    if (!mapQuad(corners, uv, texW, texH, m)) {
        return false;
    }
    float minY = corners[0].y, maxY = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    if (area.y0 < static_cast<int>(std::floor(minY)) || area.y1 > static_cast<int>(std::ceil(maxY))) {
        return false;
    }
    // The same spans drawQuad paints, row by row.
    Span span{};
    for (int y = area.y0; y < area.y1; ++y) {
        if (!spanOfRow(m, area, y, span) || span.x0 > area.x0 || span.x1 < area.x1) {
            return false;
        }
    }
    return true;
}

void SoftwareRasterizer::fillRect(const PixelBuffer& target, const ClipRect& clip, const Rect& rect, Color4B color) {
    const int x0 = std::max(clip.x0, static_cast<int>(std::lround(rect.minX())));
    const int x1 = std::min(clip.x1, static_cast<int>(std::lround(rect.maxX())));
    const int y0 = std::max(clip.y0, static_cast<int>(std::lround(rect.minY())));
    const int y1 = std::min(clip.y1, static_cast<int>(std::lround(rect.maxY())));
    const std::uint32_t src = pack(color.r, color.g, color.b, color.a);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
        if (color.a == 255) {
            fillRow(out + x0, x1 - x0, src);
            continue;
        }
        if (target.opaque) {
            blendRowOpaque(out + x0, x1 - x0, src, color.a);
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            out[x] = blend(src, color.a, out[x], false);
        }
    }
}

void SoftwareRasterizer::clear(const PixelBuffer& target, Color4B color) {
    const std::uint32_t value = pack(color.r, color.g, color.b, color.a);
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
        fillRow(out, target.width, value);
    }
}
