// Several sheets loaded in one call, their pictures decoded side by side: the caches end up
// exactly as loading them one by one leaves them (frames, texture pixels, the drawn frame), and a
// sheet that cannot be loaded stops the batch where the one-by-one loading would stop, with the
// same reason.
#include "CaseName.h"
#include "TestArt.h"

#include "platform/app/Director.h"
#include "platform/app/Headless.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <sstream>

namespace {

constexpr int kSide = 48;

// A sheet whose picture is noise in every channel, alpha included, so that a swapped channel,
// a lost row or a mixed-up picture shows; its frames cover the picture in quarters.
void writeNoiseSheet(TestArt& art, const std::string& folder, const std::string& prefix, unsigned seed) {
    const std::vector<TestFrame> frames = {{prefix + "a", 0, 0, 24, 24, {}},
                                           {prefix + "b", 24, 0, 24, 24, {}},
                                           {prefix + "c", 0, 24, 24, 24, {}},
                                           {"shared", 24, 24, 24, 24, {}}};
    art.writeSheet(folder, kSide, kSide, frames);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ABGR8888);
    std::mt19937 noise(seed);
    auto* pixels = static_cast<std::uint32_t*>(s->pixels);
    for (int i = 0; i < kSide * kSide; ++i) pixels[i] = noise();
    IMG_SavePNG(s, (art.dir() + "/" + folder + "/sheet.png").c_str());
    SDL_FreeSurface(s);
}

// Everything the caches hold, as text: each frame's placement and its texture's pixels, and the
// number of textures and sheets.
std::string cacheContents(const std::vector<std::string>& frameNames, const std::vector<std::string>& plists) {
    std::ostringstream out;
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    out << "frames " << frames.size() << " textures " << TextureCache::instance().size() << "\n";
    for (const std::string& plist : plists) out << plist << " loaded " << frames.isSpriteFramesWithFileLoaded(plist) << "\n";
    for (const std::string& name : frameNames) {
        SpriteFrame* frame = frames.getSpriteFrameByName(name);
        out << name << ": ";
        if (!frame) {
            out << "none\n";
            continue;
        }
        const Rect& r = frame->getRect();
        out << r.origin.x << "," << r.origin.y << " " << r.size.width << "x" << r.size.height << " rotated "
            << frame->isRotated() << " texture " << frame->getTexture()->getPixelsWide() << "x"
            << frame->getTexture()->getPixelsHigh() << " pixels";
        std::vector<Color4B> pixels;
        EXPECT_TRUE(frame->getTexture()->readPixels(pixels));
        std::uint32_t hash = 2166136261u;
        for (const Color4B& p : pixels) {
            for (std::uint8_t byte : {p.r, p.g, p.b, p.a}) hash = (hash ^ byte) * 16777619u;
        }
        out << " " << pixels.size() << " " << hash << "\n";
    }
    return out.str();
}

// Draws one sprite of each frame and returns the frame's pixels.
std::vector<Color4B> drawFrames(Headless& headless, const std::vector<std::string>& frameNames) {
    Scene* scene = Scene::create();
    float x = 16;
    for (const std::string& name : frameNames) {
        if (Sprite* sprite = Sprite::createWithSpriteFrameName(name)) {
            sprite->setPosition(x, 48);
            scene->addChild(sprite);
        }
        x += 26;
    }
    Director::instance().runWithScene(scene);
    headless.step();
    std::vector<Color4B> pixels;
    for (int y = 0; y < 96; ++y) {
        for (int x2 = 0; x2 < 160; ++x2) pixels.push_back(headless.framePixel(x2, y));
    }
    return pixels;
}

void purgeCaches() {
    SpriteFrameCache::instance().removeAllSpriteFrames();
    TextureCache::instance().removeAllTextures();
}

// Loads the sheets one by one the way the batch promises to: in order, stopping at the first
// that fails. Returns how many loaded.
std::size_t loadOneByOne(const std::vector<std::string>& plists) {
    std::size_t loaded = 0;
    while (loaded < plists.size() && SpriteFrameCache::instance().addSpriteFramesWithFile(plists[loaded])) ++loaded;
    return loaded;
}

const std::vector<std::string> kFrameNames = {"p0a", "p0b", "p0c", "p1a", "p1b", "p1c", "p2a", "p2b",
                                              "p2c", "p3a", "p3b", "p3c", "shared"};

}  // namespace

TEST(SheetBatch, GivesTheSameFramesTexturesAndPicturesAsLoadingOneByOne) {
    Headless headless({.width = 160, .height = 96});
    TestArt art;
    for (unsigned i = 0; i < 4; ++i) writeNoiseSheet(art, "s" + std::to_string(i), "p" + std::to_string(i), 7 + i);
    // A sheet twice, and one loaded before the batch: "shared" must end up from the last sheet
    // that names it, as one-by-one loading leaves it.
    const std::vector<std::string> plists = {"s1/sheet.plist", "s0/sheet.plist", "s3/sheet.plist",
                                             "s2/sheet.plist", "s0/sheet.plist"};
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("s2/sheet.plist"));
    ASSERT_EQ(loadOneByOne(plists), plists.size());
    const std::string oneByOne = cacheContents(kFrameNames, plists);
    const std::vector<Color4B> oneByOnePicture = drawFrames(headless, kFrameNames);

    purgeCaches();
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("s2/sheet.plist"));
    EXPECT_EQ(SpriteFrameCache::instance().addSpriteFramesWithFiles(plists), plists.size());
    EXPECT_EQ(cacheContents(kFrameNames, plists), oneByOne);
    EXPECT_TRUE(drawFrames(headless, kFrameNames) == oneByOnePicture) << "the drawn frames differ";
    EXPECT_EQ(TextureCache::instance().preloadedCount(), 0u) << "decoded pictures left behind";
    // The picture really is there: not every pixel of the frame is the clear colour.
    EXPECT_NE(std::count(oneByOnePicture.begin(), oneByOnePicture.end(), oneByOnePicture.front()),
              static_cast<std::ptrdiff_t>(oneByOnePicture.size()));
}

struct BrokenBatch {
    const char* what;
    std::function<void(TestArt&)> spoil;  // spoils sheet s2 (or another) after all are written
    std::size_t loaded;                   // sheets of the batch loaded before the stop
};

class SheetBatchStops : public testing::TestWithParam<BrokenBatch> {};

TEST_P(SheetBatchStops, WhereOneByOneLoadingStopsWithTheSameReason) {
    const BrokenBatch& c = GetParam();
    Headless headless({.width = 160, .height = 96});
    TestArt art;
    for (unsigned i = 0; i < 4; ++i) writeNoiseSheet(art, "s" + std::to_string(i), "p" + std::to_string(i), 3 + i);
    c.spoil(art);
    const std::vector<std::string> plists = {"s0/sheet.plist", "s1/sheet.plist", "s2/sheet.plist",
                                             "s3/sheet.plist"};
    Log::setQuiet(true);
    const std::size_t oneByOneLoaded = loadOneByOne(plists);
    const std::string oneByOneError = SpriteFrameCache::instance().lastError();
    const std::string oneByOne = cacheContents(kFrameNames, plists);
    purgeCaches();
    const std::size_t batchLoaded = SpriteFrameCache::instance().addSpriteFramesWithFiles(plists);
    Log::setQuiet(false);
    EXPECT_EQ(oneByOneLoaded, c.loaded) << c.what;
    EXPECT_EQ(batchLoaded, c.loaded) << c.what;
    EXPECT_EQ(SpriteFrameCache::instance().lastError(), oneByOneError) << c.what;
    EXPECT_EQ(cacheContents(kFrameNames, plists), oneByOne) << c.what;
    EXPECT_EQ(TextureCache::instance().preloadedCount(), 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetBatchStops,
    testing::Values(
        BrokenBatch{"missing sheet", [](TestArt& art) { std::remove((art.dir() + "/s2/sheet.plist").c_str()); }, 2},
        BrokenBatch{"missing picture", [](TestArt& art) { std::remove((art.dir() + "/s1/sheet.png").c_str()); }, 1},
        BrokenBatch{"picture not a picture", [](TestArt& art) { art.writeFile("s2/sheet.png", "not a picture"); }, 2},
        BrokenBatch{"empty picture", [](TestArt& art) { art.writeFile("s0/sheet.png", ""); }, 0},
        BrokenBatch{"malformed sheet", [](TestArt& art) { art.writeFile("s3/sheet.plist", "<plist><dict>"); }, 3},
        BrokenBatch{"frame outside its picture",
                    [](TestArt& art) {
                        art.writeFile("s2/sheet.plist", sheetPlist({{"far", 40, 40, 24, 24, {}}}, kSide, kSide));
                    },
                    2},
        BrokenBatch{"first broken of two",
                    [](TestArt& art) {
                        art.writeFile("s1/sheet.png", "not a picture");
                        std::remove((art.dir() + "/s3/sheet.plist").c_str());
                    },
                    1}),
    caseName<BrokenBatch>);

TEST(SheetBatch, PreloadedPicturesAreTakenOnceAndLetGo) {
    Headless headless({.width = 32, .height = 32});
    TestArt art;
    writeNoiseSheet(art, "a", "a", 1);
    writeNoiseSheet(art, "b", "b", 2);
    TextureCache& cache = TextureCache::instance();
    Texture2D* loadedBefore = cache.addImage("a/sheet.png");
    ASSERT_NE(loadedBefore, nullptr);
    Log::setQuiet(true);
    cache.preloadImages({"a/sheet.png", "b/sheet.png", "b/sheet.png", "nowhere.png"});
    // Only b needs decoding: a is loaded, the missing file is left for addImage to report.
    EXPECT_EQ(cache.preloadedCount(), 1u);
    EXPECT_EQ(cache.addImage("a/sheet.png"), loadedBefore);
    EXPECT_EQ(cache.addImage("nowhere.png"), nullptr);
    Log::setQuiet(false);
    Texture2D* b = cache.addImage("b/sheet.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(cache.preloadedCount(), 0u);
    EXPECT_EQ(cache.addImage("b/sheet.png"), b);
    cache.preloadImages({"b/sheet.png"});
    EXPECT_EQ(cache.preloadedCount(), 0u) << "a loaded picture is decoded again";
    cache.removeAllTextures();
    cache.preloadImages({"b/sheet.png"});
    EXPECT_EQ(cache.preloadedCount(), 1u);
    cache.discardPreloaded();
    EXPECT_EQ(cache.preloadedCount(), 0u);
}
