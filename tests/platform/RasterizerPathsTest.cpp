// The offscreen rasteriser's shortcuts against its general path: random quads (turned, mirrored,
// scaled, clipped, partly off the target) from opaque, cut-out and soft textures, in every kind
// of colour, must paint exactly the pixels the texel-by-texel path paints. TACKLO_SEED replays
// a run.
#include "platform/app/SoftwareRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <random>
#include <vector>

namespace {

constexpr int kTargetW = 300;  // wider than one chunk of a span
constexpr int kTargetH = 48;

enum class Alpha { Opaque, CutOut, Soft };

struct Texture {
    std::vector<std::uint32_t> texels;
    int w = 0;
    int h = 0;
    bool opaque = false;
};

unsigned seedForRun() {
    const char* given = std::getenv("TACKLO_SEED");
    const unsigned seed = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::cout << "rasteriser seed " << seed << " (TACKLO_SEED=" << seed << " replays it)\n";
    return seed;
}

// Cut-out texels come in runs of fully transparent and fully opaque ones, as in glyphs and piece
// outlines, so that whole groups of four are skipped or copied. The texture is at most
// maxW x maxH texels.
Texture makeTexture(std::mt19937& rng, Alpha alpha, int maxW = 40, int maxH = 40) {
    Texture t;
    t.w = std::uniform_int_distribution<int>(1, maxW)(rng);
    t.h = std::uniform_int_distribution<int>(1, maxH)(rng);
    t.opaque = alpha == Alpha::Opaque;
    std::uniform_int_distribution<std::uint32_t> byte(0, 255);
    bool on = true;
    for (int i = 0; i < t.w * t.h; ++i) {
        if (byte(rng) < 40) {
            on = !on;
        }
        std::uint32_t a = 255;
        if (alpha == Alpha::CutOut) {
            a = on ? 255 : 0;
        } else if (alpha == Alpha::Soft) {
            a = byte(rng) < 60 ? (byte(rng) < 128 ? 0 : 255) : byte(rng);
        }
        t.texels.push_back(byte(rng) | byte(rng) << 8 | byte(rng) << 16 | a << 24);
    }
    return t;
}

// A frame keeps alpha at 255; a render texture holds any alpha.
std::vector<std::uint32_t> makeTarget(std::mt19937& rng, bool opaque) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kTargetW) * kTargetH);
    std::uniform_int_distribution<std::uint32_t> word;
    for (std::uint32_t& p : pixels) {
        p = opaque ? word(rng) | 0xff000000u : word(rng);
    }
    return pixels;
}

struct Quad {
    Vec2 corners[4];
    Vec2 uv[4];
};

// Often axis-aligned, unscaled or on whole pixels, where the shortcuts differ most from the
// general path; otherwise any turn, scale and mirror.
Quad makeQuad(std::mt19937& rng, const Texture& tex) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const float turns[] = {0, 90, 180, 270, 360 * unit(rng)};
    const float angle = turns[pick(5)] * 3.14159265f / 180.0f;
    const float scales[] = {1, -1, 2, 0.5f, 0.1f + 3 * unit(rng)};
    const float sx = scales[pick(5)];
    const float sy = pick(2) ? sx : scales[pick(5)];
    Vec2 origin(-40 + (kTargetW + 80) * unit(rng), -20 + (kTargetH + 40) * unit(rng));
    if (pick(2)) {
        origin = Vec2(std::round(origin.x), std::round(origin.y));
    }
    // A sub-rectangle of the texture, as a sprite frame of a sheet.
    const int u0 = pick(tex.w), v0 = pick(tex.h);
    const int u1 = u0 + 1 + pick(tex.w - u0), v1 = v0 + 1 + pick(tex.h - v0);
    const float w = static_cast<float>(u1 - u0) * sx, h = static_cast<float>(v1 - v0) * sy;
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec2 local[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    Quad q;
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = Vec2(origin.x + c * local[i].x + s * local[i].y, origin.y - s * local[i].x + c * local[i].y);
    }
    const float fu0 = static_cast<float>(u0) / tex.w, fu1 = static_cast<float>(u1) / tex.w;
    const float fv0 = static_cast<float>(v0) / tex.h, fv1 = static_cast<float>(v1) / tex.h;
    const Vec2 straight[4] = {{fu0, fv1}, {fu1, fv1}, {fu0, fv0}, {fu1, fv0}};
    // A frame stored turned in its sheet maps the corners to texture corners a quarter round.
    const Vec2 turned[4] = {{fu0, fv0}, {fu0, fv1}, {fu1, fv0}, {fu1, fv1}};
    const bool isTurned = pick(4) == 0;
    for (int i = 0; i < 4; ++i) {
        q.uv[i] = isTurned ? turned[i] : straight[i];
    }
    return q;
}

Color4B makeColor(std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(1, 255);
    auto b = [&] { return static_cast<std::uint8_t>(byte(rng)); };
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0:
        return Color4B(255, 255, 255, 255);
    case 1:
        return Color4B(255, 255, 255, b());
    case 2:
        return Color4B(b(), b(), b(), 255);
    default:
        return Color4B(b(), b(), b(), b());
    }
}

ClipRect makeClip(std::mt19937& rng) {
    if (std::uniform_int_distribution<int>(0, 2)(rng) != 0) {
        return ClipRect{0, 0, kTargetW, kTargetH};
    }
    std::uniform_int_distribution<int> x(0, kTargetW), y(0, kTargetH);
    int x0 = x(rng), x1 = x(rng), y0 = y(rng), y1 = y(rng);
    return ClipRect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// An unturned sprite frame of a wide sheet at any size from a quarter to four times its own, often
// near a quarter, half, two thirds and one and a half (where texels are skipped unevenly), sometimes
// mirrored, and often a frame on the sheet's right edge or last row, where the reads of a span end.
Quad makeScaledQuad(std::mt19937& rng, const Texture& tex) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const float scales[] = {0.5f,  0.50001f, 2.0f / 3.0f, 1.5f, 0.75f, 0.25f, 0.25f + 0.25f * unit(rng),
                            0.25f + 3.75f * unit(rng), 0.45f + 0.6f * unit(rng)};
    float sx = scales[pick(9)];
    const float sy = pick(2) ? sx : scales[pick(9)];
    if (pick(6) == 0) {
        sx = -sx;
    }
    int u0 = pick(tex.w), v0 = pick(tex.h);
    int u1 = u0 + 1 + pick(tex.w - u0), v1 = v0 + 1 + pick(tex.h - v0);
    if (pick(3) == 0) {
        u1 = tex.w;
        v1 = tex.h;
    }
    Vec2 origin(-30 + (kTargetW + 60) * unit(rng) - (sx < 0 ? sx * static_cast<float>(u1 - u0) : 0.0f),
                -10 + (kTargetH + 20) * unit(rng));
    if (pick(3) == 0) {
        origin = Vec2(std::round(origin.x), std::round(origin.y));
    }
    const float w = static_cast<float>(u1 - u0) * sx, h = static_cast<float>(v1 - v0) * sy;
    const float fu0 = static_cast<float>(u0) / tex.w, fu1 = static_cast<float>(u1) / tex.w;
    const float fv0 = static_cast<float>(v0) / tex.h, fv1 = static_cast<float>(v1) / tex.h;
    return Quad{{{origin.x, origin.y}, {origin.x + w, origin.y}, {origin.x, origin.y + h}, {origin.x + w, origin.y + h}},
                {{fu0, fv1}, {fu1, fv1}, {fu0, fv0}, {fu1, fv0}}};
}

// The renderer paints a frame in bands of rows; a quad is cut by each.
ClipRect makeBand(std::mt19937& rng) {
    if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) {
        return makeClip(rng);
    }
    const int y0 = std::uniform_int_distribution<int>(0, kTargetH - 1)(rng);
    const int rows = std::uniform_int_distribution<int>(1, 16)(rng);
    return ClipRect{0, y0, kTargetW, std::min(kTargetH, y0 + rows)};
}

}  // namespace

TEST(RasterizerPaths, ScaledUnturnedSpritesPaintWhatTheGeneralPathPaints) {
    // Textures up to twice the target's width, so that spans read long texel rows, drawn by
    // both paths onto the same start; every byte of the two results must agree.
    std::mt19937 rng(seedForRun());
    int changedCases = 0;
    constexpr int kCases = 2000;
    for (int i = 0; i < kCases; ++i) {
        const Alpha alpha = static_cast<Alpha>(i % 3);
        const bool opaqueTarget = i % 7 != 0;
        const Texture tex = makeTexture(rng, alpha, 2 * kTargetW, 24);
        const std::vector<std::uint32_t> start = makeTarget(rng, opaqueTarget);
        std::vector<std::uint32_t> fast = start;
        std::vector<std::uint32_t> general = start;
        const PixelBuffer fastBuffer{fast.data(), kTargetW, kTargetH, kTargetW, opaqueTarget};
        const PixelBuffer generalBuffer{general.data(), kTargetW, kTargetH, kTargetW, opaqueTarget};
        for (int layer = 0; layer < 3; ++layer) {
            const Quad q = makeScaledQuad(rng, tex);
            const Color4B color = makeColor(rng);
            const ClipRect clip = makeBand(rng);
            // A texture with opaque texels is not always known to be opaque.
            const bool markedOpaque = tex.opaque && layer != 1;
            SoftwareRasterizer::drawQuad(fastBuffer, clip, tex.texels.data(), tex.w, tex.h, markedOpaque, q.corners,
                                         q.uv, color, QuadPath::Fast);
            SoftwareRasterizer::drawQuad(generalBuffer, clip, tex.texels.data(), tex.w, tex.h, markedOpaque,
                                         q.corners, q.uv, color, QuadPath::General);
        }
        ASSERT_EQ(0, std::memcmp(fast.data(), general.data(), fast.size() * sizeof(std::uint32_t)))
            << "case " << i << ": first differing pixel "
            << std::distance(fast.begin(), std::mismatch(fast.begin(), fast.end(), general.begin()).first);
        changedCases += fast != start ? 1 : 0;
    }
    EXPECT_GT(changedCases, kCases / 2);
}

TEST(RasterizerPaths, ShortcutsPaintWhatTheGeneralPathPaints) {
    std::mt19937 rng(seedForRun());
    int changedCases = 0;
    constexpr int kCases = 3000;
    for (int i = 0; i < kCases; ++i) {
        const Alpha alpha = static_cast<Alpha>(i % 3);
        const bool opaqueTarget = i % 5 != 0;
        const Texture tex = makeTexture(rng, alpha);
        const std::vector<std::uint32_t> start = makeTarget(rng, opaqueTarget);
        std::vector<std::uint32_t> fast = start;
        std::vector<std::uint32_t> general = start;
        const PixelBuffer fastBuffer{fast.data(), kTargetW, kTargetH, kTargetW, opaqueTarget};
        const PixelBuffer generalBuffer{general.data(), kTargetW, kTargetH, kTargetW, opaqueTarget};
        // A few quads on top of each other, so that blends land on painted pixels too.
        for (int layer = 0; layer < 3; ++layer) {
            const Quad q = makeQuad(rng, tex);
            const Color4B color = makeColor(rng);
            const ClipRect clip = makeClip(rng);
            SoftwareRasterizer::drawQuad(fastBuffer, clip, tex.texels.data(), tex.w, tex.h, tex.opaque, q.corners,
                                         q.uv, color, QuadPath::Fast);
            SoftwareRasterizer::drawQuad(generalBuffer, clip, tex.texels.data(), tex.w, tex.h, tex.opaque,
                                         q.corners, q.uv, color, QuadPath::General);
        }
        for (std::size_t p = 0; p < fast.size(); ++p) {
            ASSERT_EQ(fast[p], general[p]) << "case " << i << " pixel " << p % kTargetW << "," << p / kTargetW;
        }
        changedCases += fast != start ? 1 : 0;
    }
    // Over half the cases must really paint, or the comparison proves little.
    EXPECT_GT(changedCases, kCases / 2);
}

TEST(RasterizerPaths, OpaqueTextureAtFullOpacityCopiesItsTexels) {
    // An unturned, unscaled quad on whole pixels shows the texture texel for texel, whatever the
    // span length (the short ends of a row are painted apart from its groups of four).
    for (const int w : {1, 2, 3, 4, 5, 7, 129, 257}) {
        Texture tex;
        tex.w = w;
        tex.h = 2;
        tex.opaque = true;
        for (int i = 0; i < w * 2; ++i) {
            tex.texels.push_back(0xff000000u | static_cast<std::uint32_t>(i * 2654435761u) >> 8);
        }
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kTargetW) * kTargetH, 0xff123456u);
        const PixelBuffer buffer{pixels.data(), kTargetW, kTargetH, kTargetW, true};
        const Vec2 corners[4] = {{10, 20}, {10.0f + w, 20}, {10, 22}, {10.0f + w, 22}};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        SoftwareRasterizer::drawQuad(buffer, ClipRect{0, 0, kTargetW, kTargetH}, tex.texels.data(), tex.w, tex.h, true,
                                     corners, uv, Color4B(255, 255, 255, 255));
        for (int row = 0; row < 2; ++row) {
            for (int x = 0; x < kTargetW; ++x) {
                const std::uint32_t got = pixels[static_cast<std::size_t>(20 + row) * kTargetW + x];
                const bool covered = x >= 10 && x < 10 + w;
                const std::uint32_t want = covered ? tex.texels[static_cast<std::size_t>(row) * w + (x - 10)] : 0xff123456u;
                ASSERT_EQ(got, want) << "width " << w << " row " << row << " x " << x;
            }
        }
    }
}

TEST(RasterizerPaths, CoverMeansEveryPixelOfTheAreaIsPainted) {
    // Quads whose edges lie on, just inside or just outside the area's edges, slightly turned or
    // mirrored: quadCovers must agree with what drawQuad paints inside the area.
    std::mt19937 rng(seedForRun());
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float nudges[] = {0.0f, 0.49f, 0.5f, 0.51f, 1.0f, -0.49f, -0.5f, -0.51f, -1.0f};
    auto nudge = [&] { return nudges[std::uniform_int_distribution<int>(0, 8)(rng)]; };
    const std::uint32_t texel = 0xff00ff00u;
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    int covered = 0, uncovered = 0;
    for (int i = 0; i < 2000; ++i) {
        const ClipRect area{10 + i % 7, 5 + i % 5, 200 + i % 11, 30 + i % 3};
        const float x0 = static_cast<float>(area.x0) + nudge(), x1 = static_cast<float>(area.x1) + nudge();
        const float y0 = static_cast<float>(area.y0) + nudge(), y1 = static_cast<float>(area.y1) + nudge();
        const float turn = i % 3 == 0 ? (unit(rng) - 0.5f) * 0.002f : 0.0f;
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        auto place = [&](float x, float y) {
            return Vec2(cx + (x - cx) - turn * (y - cy), cy + (y - cy) + turn * (x - cx));
        };
        Vec2 corners[4] = {place(x0, y1), place(x1, y1), place(x0, y0), place(x1, y0)};
        if (i % 4 == 1) {
            std::swap(corners[0], corners[1]);  // mirrored
            std::swap(corners[2], corners[3]);
        }
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kTargetW) * kTargetH, 0u);
        const PixelBuffer buffer{pixels.data(), kTargetW, kTargetH, kTargetW, true};
        SoftwareRasterizer::drawQuad(buffer, area, &texel, 1, 1, true, corners, uv, Color4B(255, 255, 255, 255));
        bool all = true;
        for (int y = area.y0; y < area.y1; ++y) {
            for (int x = area.x0; x < area.x1; ++x) {
                all = all && pixels[static_cast<std::size_t>(y) * kTargetW + x] == texel;
            }
        }
        ASSERT_EQ(SoftwareRasterizer::quadCovers(area, 1, 1, corners, uv), all) << "case " << i;
        (all ? covered : uncovered) += 1;
    }
    // Both answers must come up often, or the agreement proves little.
    EXPECT_GT(covered, 200);
    EXPECT_GT(uncovered, 200);
}

TEST(RasterizerPaths, TranslucentFillsBlendEveryPixelByTheSameFormula) {
    // Rectangles of any colour and alpha, on whole or half pixels, clipped or not, over a frame:
    // each covered pixel must be the colour weighted by its alpha over the old pixel, rounded to
    // the nearest level, alpha left at 255; every other pixel untouched.
    std::mt19937 rng(seedForRun());
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 500; ++i) {
        const std::vector<std::uint32_t> start = makeTarget(rng, true);
        std::vector<std::uint32_t> pixels = start;
        const PixelBuffer buffer{pixels.data(), kTargetW, kTargetH, kTargetW, true};
        const Rect rect(-20 + (kTargetW + 40) * unit(rng), -5 + (kTargetH + 10) * unit(rng), kTargetW * unit(rng),
                        kTargetH * unit(rng));
        const Color4B color(static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                            static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(i % 9 == 0 ? 255 : byte(rng)));
        const ClipRect clip = makeClip(rng);
        SoftwareRasterizer::fillRect(buffer, clip, rect, color);
        const int x0 = std::max(clip.x0, static_cast<int>(std::lround(rect.minX())));
        const int x1 = std::min(clip.x1, static_cast<int>(std::lround(rect.maxX())));
        const int y0 = std::max(clip.y0, static_cast<int>(std::lround(rect.minY())));
        const int y1 = std::min(clip.y1, static_cast<int>(std::lround(rect.maxY())));
        const std::uint32_t a = color.a;
        const std::uint32_t src[3] = {color.r, color.g, color.b};
        for (int y = 0; y < kTargetH; ++y) {
            for (int x = 0; x < kTargetW; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * kTargetW + x;
                std::uint32_t want = start[at];
                if (x >= x0 && x < x1 && y >= y0 && y < y1) {
                    want = 0xff000000u;
                    for (int c = 0; c < 3; ++c) {
                        const std::uint32_t sum = src[c] * a + ((start[at] >> (8 * c)) & 0xff) * (255 - a) + 128;
                        want |= ((sum + (sum >> 8)) >> 8) << (8 * c);
                    }
                }
                ASSERT_EQ(pixels[at], want) << "case " << i << " pixel " << x << "," << y;
            }
        }
    }
}
