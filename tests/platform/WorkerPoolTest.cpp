// The worker pool behind the offscreen rasteriser, and a frame large enough to be painted in
// bands: every band must paint every quad, in order.
#include "TestArt.h"

#include "platform/app/Director.h"
#include "platform/app/Headless.h"
#include "platform/app/WorkerPool.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

TEST(WorkerPool, EveryPartRunsExactlyOnceRunAfterRun) {
    WorkerPool pool(3);
    for (unsigned round = 1; round <= 200; ++round) {
        const unsigned count = round % 17 + 1;
        std::vector<std::atomic<int>> hits(count);
        pool.run(count, [&](unsigned i) { hits[i].fetch_add(1); });
        for (unsigned i = 0; i < count; ++i) {
            ASSERT_EQ(hits[i].load(), 1) << "round " << round << " part " << i;
        }
    }
}

TEST(WorkerPool, WithoutWorkersTheCallerDoesEverything) {
    WorkerPool pool(0);
    int sum = 0;
    pool.run(5, [&](unsigned i) { sum += static_cast<int>(i); });
    EXPECT_EQ(sum, 10);
}

TEST(WorkerPool, AStartedJobRunsBesideTheCallerAndAlternatesWithRun) {
    for (unsigned workers : {0u, 1u, 3u}) {
        WorkerPool pool(workers);
        for (unsigned round = 1; round <= 100; ++round) {
            const unsigned count = round % 9 + 1;
            std::vector<std::atomic<int>> hits(count);
            pool.start(count, [&](unsigned i) { hits[i].fetch_add(1); });
            pool.finish();
            for (unsigned i = 0; i < count; ++i) {
                ASSERT_EQ(hits[i].load(), 1) << workers << " workers, round " << round << " part " << i;
            }
            std::atomic<int> runs{0};
            pool.run(count, [&](unsigned) { runs.fetch_add(1); });
            ASSERT_EQ(runs.load(), static_cast<int>(count));
        }
        pool.finish();  // nothing started: returns at once
    }
}

TEST(BandedPainting, EveryRowOfALargeFrameGetsEveryLayerInOrder) {
    Headless headless({.width = 400, .height = 600});
    TestArt art;
    art.writeSheet("s", 32, 16, {{"white", 0, 0, 8, 8, {255, 255, 255, 255}}, {"red", 8, 0, 8, 8, {255, 0, 0, 255}}});
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("s/sheet.plist"));
    Scene* scene = Scene::create();
    // Three full-frame layers: white, then half-transparent red, then quarter-transparent white.
    const struct {
        const char* frame;
        std::uint8_t opacity;
    } layers[] = {{"white", 255}, {"red", 128}, {"white", 64}};
    for (const auto& layer : layers) {
        Sprite* s = Sprite::createWithSpriteFrameName(layer.frame);
        s->setAnchorPoint({0, 0});
        s->setScale(50, 75);
        s->setOpacity(layer.opacity);
        scene->addChild(s);
    }
    Director::instance().runWithScene(scene);
    headless.step();
    const Color4B expected = headless.framePixel(0, 0);
    EXPECT_EQ(expected.r, 255);
    EXPECT_GT(expected.g, 130);  // the last white layer lightened the red
    EXPECT_LT(expected.g, 200);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 400; x += 57) {
            ASSERT_EQ(headless.framePixel(x, y), expected) << x << "," << y;
        }
    }
}
