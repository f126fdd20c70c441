// The rasteriser alone, one thread, on the kinds of quad a menu frame is made of at 720 x 1280:
// a large background picture scaled to fill the screen, scaled sprites from a big sheet (plain,
// at a third, faded and tinted), and a turned sprite. Each is painted in bands of 80 rows, as
// the renderer does, so that the figures show the cost per frame of each kind.
#include "platform/app/SoftwareRasterizer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kBand = 80;

struct Texture {
    std::vector<std::uint32_t> texels;
    int w = 0;
    int h = 0;
    bool opaque = false;
};

// Random colours; alpha 255 everywhere (opaque) or in runs of 0 and 255 with soft texels
// between, as sprites of a sheet have.
Texture makeTexture(int w, int h, bool opaque) {
    Texture t{std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h), w, h, opaque};
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> word;
    for (std::size_t i = 0; i < t.texels.size(); ++i) {
        std::uint32_t a = 255;
        if (!opaque) {
            const std::size_t run = (i / 37) % 4;
            a = run == 0 ? 0 : run == 1 ? (word(rng) & 0xff) : 255;
        }
        t.texels[i] = (word(rng) & 0xffffffu) | a << 24;
    }
    return t;
}

struct Case {
    const char* name;
    int texW, texH;
    bool opaque;       // whether the texture says it is
    bool opaqueTexels;  // whether its texels all are
    float x, y, w, h;  // where on the screen
    float turn;        // radians
    Color4B color;
};

void paintCase(benchmark::State& state, const Case& c) {
    const Texture tex = makeTexture(c.texW, c.texH, c.opaqueTexels);
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kWidth) * kHeight, 0xff203040u);
    const PixelBuffer buffer{frame.data(), kWidth, kHeight, kWidth, true};
    const float cx = c.x + c.w / 2, cy = c.y + c.h / 2;
    const float cs = std::cos(c.turn), sn = std::sin(c.turn);
    auto place = [&](float px, float py) {
        return Vec2(cx + cs * (px - cx) - sn * (py - cy), cy + sn * (px - cx) + cs * (py - cy));
    };
    const Vec2 corners[4] = {place(c.x, c.y + c.h), place(c.x + c.w, c.y + c.h), place(c.x, c.y),
                             place(c.x + c.w, c.y)};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (auto _ : state) {
        for (int y = 0; y < kHeight; y += kBand) {
            SoftwareRasterizer::drawQuad(buffer, ClipRect{0, y, kWidth, y + kBand}, tex.texels.data(), tex.w, tex.h,
                                         c.opaque, corners, uv, c.color);
        }
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.counters["Mpixels_per_s"] = benchmark::Counter(c.w * c.h * static_cast<double>(state.iterations()) / 1e6,
                                                         benchmark::Counter::kIsRate);
}

const Case kCases[] = {
    {"background_scaled_unmarked", 1924, 1924, false, true, -240, 0, 1920 * 2 / 3.0f, 1280, 0, {255, 255, 255, 255}},
    {"background_scaled_opaque", 1924, 1924, true, true, -240, 0, 1920 * 2 / 3.0f, 1280, 0, {255, 255, 255, 255}},
    {"sheet_sprites_scaled", 1024, 1384, false, false, 0, 0, 1024 / 1.54f, 1384 / 1.54f, 0, {255, 255, 255, 255}},
    {"sheet_sprites_faded", 2048, 1042, false, false, 0, 100, 2048 / 1.6f, 1042 / 1.6f, 0, {255, 255, 255, 64}},
    {"sheet_sprites_third", 1024, 1384, false, false, 0, 0, 1024 / 3.0f, 1384 / 3.0f, 0, {255, 255, 255, 255}},
    {"sheet_sprites_tinted", 1024, 1384, false, false, 0, 0, 1024 / 2.03f, 1384 / 2.03f, 0, {119, 90, 8, 255}},
    {"sprite_turned", 512, 512, false, false, 100, 300, 500, 500, 0.3f, {255, 255, 255, 255}},
};

void registerCases() {
    for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i) {
        benchmark::RegisterBenchmark((std::string("BM_Quad/") + kCases[i].name).c_str(),
                                     [i](benchmark::State& s) { paintCase(s, kCases[i]); })
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerCases();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
