// One frame (update and draw) of a scene like a busy play screen, offscreen at 720 x 1280: a
// full-screen background, 300 sprites with opacity and rotation, 30 labels and 20 running
// actions. Reports the median and 95th-percentile frame time, and how many labels were
// rasterised during the timed frames (it should be none: their text does not change).
#include "platform/actions/CompositeActions.h"
#include "platform/actions/MoveActions.h"
#include "platform/actions/TransformActions.h"
#include "platform/app/Director.h"
#include "platform/app/Headless.h"
#include "platform/app/Renderer.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kPieceSize = 96;

// A folder with a background image, a sheet of eight coloured pieces, and a font.
std::string makeArt() {
    // The folder has a fixed name and is not emptied, so each run overwrites the pictures of the
    // one before.
    const fs::path dir = fs::temp_directory_path() / "tacklo-frame-bench";
    fs::create_directories(dir / "pieces");
    SDL_Surface* bg = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int band = 0; band < 16; ++band) {
        // Sixteen bands of 80 rows cover the 1280 exactly; the last starts at row 1200.
        const SDL_Rect r{0, band * kHeight / 16, kWidth, kHeight / 16};
        SDL_FillRect(bg, &r, SDL_MapRGBA(bg->format, 20 + band * 8, 40, 90 - band * 4, 255));
    }
    IMG_SavePNG(bg, (dir / "background.png").c_str());
    SDL_FreeSurface(bg);

    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, kPieceSize * 4, kPieceSize * 2, 32, SDL_PIXELFORMAT_ABGR8888);
    std::string frames;
    for (int i = 0; i < 8; ++i) {
        // Four pieces to a row, two rows: piece 5 lies at (96, 96) on the 384 x 192 sheet.
        const int x = (i % 4) * kPieceSize;
        const int y = (i / 4) * kPieceSize;
        const SDL_Rect r{x, y, kPieceSize, kPieceSize};
        // The channels stay within a byte up to the last piece, which gets 228, 60, 150.
        SDL_FillRect(sheet, &r, SDL_MapRGBA(sheet->format, 60 + i * 24, 200 - i * 20, 80 + i * 10, 255));
        char buf[400];
        // The names piece0 to piece7 are the ones buildBusyScene asks for. A zero offset and a
        // source size equal to the frame describe an untrimmed picture.
        std::snprintf(buf, sizeof buf,
                      "<key>piece%d</key><dict><key>frame</key><string>{{%d,%d},{%d,%d}}</string>"
                      "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                      "<key>sourceSize</key><string>{%d,%d}</string></dict>",
                      i, x, y, kPieceSize, kPieceSize, kPieceSize, kPieceSize);
        frames += buf;
    }
    IMG_SavePNG(sheet, (dir / "pieces" / "sheet.png").c_str());
    SDL_FreeSurface(sheet);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(dir / "pieces" / "sheet.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" << frames
        << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
    // The first font found is copied under one fixed name, so the scene need not know which it
    // was. If neither exists nothing is copied, and the benchmark can still run without labels.
    for (const char* font : {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (fs::exists(font, ec)) {
            fs::copy_file(font, dir / "font.ttf", fs::copy_options::overwrite_existing, ec);
            break;
        }
    }
    return dir.string() + "/";
}

void buildBusyScene(bool withFont) {
    Scene* scene = Scene::create();
    Sprite* background = Sprite::create("background.png");
    // Anchored at its corner and left at the origin, the picture, made at screen size, covers the
    // screen exactly. Its order of -1 keeps it behind the sprites at 0 to 2 and the labels at 5.
    background->setAnchorPoint({0, 0});
    scene->addChild(background, -1);
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("piece" + std::to_string(i % 8));
        // The multipliers scatter the sprites the same way on every run, with x in 40 to 679 and y
        // in 60 to 1219. Sprite 20, for example, stands at (140, 1120).
        s->setPosition(static_cast<float>(40 + (i * 37) % 640), static_cast<float>(60 + (i * 53) % 1160));
        s->setScale(0.5f + 0.1f * static_cast<float>(i % 5));
        s->setRotation(static_cast<float>((i * 7) % 360));
        // Gives 120, 165, 210 and 255, so one sprite in four is fully opaque and the rest need
        // blending.
        s->setOpacity(static_cast<std::uint8_t>(120 + (i % 4) * 45));
        scene->addChild(s, i % 3);
        if (i < 20) {
            // One round takes 1.5 seconds. The moves cancel out, so the sprite never drifts away,
            // while the turn adds 90 degrees each round.
            s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {30, 0}), RotateBy::create(0.5f, 90),
                                                                MoveBy::create(0.5f, {-30, 0}))));
        }
    }
    if (withFont) {
        for (int i = 0; i < 30; ++i) {
            Label* label = Label::createWithTTF("Moves " + std::to_string(i * 7), "font.ttf", 28);
            label->enableOutline({0, 0, 100, 150}, 3);
            label->setTextColor({255, 168, 0, 255});
            // Three columns at x 120, 360 and 600; each label is 38 higher than the last, from 100
            // to 1202.
            label->setPosition(static_cast<float>(120 + (i % 3) * 240), static_cast<float>(100 + i * 38));
            scene->addChild(label, 5);
        }
    }
    Director::instance().runWithScene(scene);
}

void BM_BusyPlayScreenFrame(benchmark::State& state) {
    Headless headless({.width = kWidth, .height = kHeight});
    FileUtils::instance().setSearchPaths({makeArt()});
    // Must come before buildBusyScene, which looks its sprites up by frame name.
    if (!SpriteFrameCache::instance().addSpriteFramesWithFile("pieces/sheet.plist")) {
        state.SkipWithError("sheet did not load");
        return;
    }
    // Asks for the file itself, so a font left in the folder by an earlier run also counts.
    const bool withFont = !FileUtils::instance().fullPathForFilename("font.ttf").empty();
    buildBusyScene(withFont);
    headless.step(5);  // the scene enters and every label is rasterised once
    // Read after the warm-up steps, so the difference taken at the end holds only rasters from the
    // timed frames.
    const unsigned rastersBefore = Label::totalRasterCount();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        headless.step();
        // Each frame is timed separately because a median and a percentile need every sample. The
        // clock is read before push_back runs, so growing the vector is not part of the sample.
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // Relies on the sort above. With 600 samples the median is element 300 and the 95th percentile
    // element 570.
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p95_ms"] = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    state.counters["labels"] = withFont ? 30 : 0;
    state.counters["label_rasters"] = Label::totalRasterCount() - rastersBefore;
    state.counters["quads"] = Director::instance().getRenderer()->frameStats().quads;
    // The search paths belong to a shared instance, so they are cleared to keep the temporary
    // folder from outlasting this benchmark.
    FileUtils::instance().setSearchPaths({});
}

}  // namespace

// A fixed count gives the percentiles the same number of samples on every run, instead of letting
// the library choose one.
BENCHMARK(BM_BusyPlayScreenFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
