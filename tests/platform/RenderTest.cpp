// What a player would see: a small scene drawn offscreen, saved as a PNG and checked pixel by
// pixel where a sprite, a tinted sprite, a label and a render-texture icon should be; and the
// draw order across the tree.
#include "TestArt.h"

#include "platform/app/Director.h"
#include "platform/app/GLView.h"
#include "platform/app/Headless.h"
#include "platform/scene/Label.h"
#include "platform/scene/RenderTexture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Draws small scenes offscreen and compares single pixels with the colours that the geometry
// predicts. Before each test the fixture loads a sheet of 16 x 16 solid squares and runs an empty
// black scene; a test then places sprites, steps a frame and reads it back. Pixels come from the
// last drawn frame, so a change shows up after another step. pixelAt takes design coordinates with
// y going up, while framePixel takes frame pixels with y going down.
class RenderFixture : public testing::Test {
protected:
    void SetUp() override {
        m_art.writeSheet("ui", 64, 32,
                         {{"white", 0, 0, 16, 16, {255, 255, 255, 255}}, {"red", 16, 0, 16, 16, {255, 0, 0, 255}},
                          {"blue", 32, 0, 16, 16, {0, 0, 255, 255}}});
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.plist"));
        m_scene = Scene::create();
        Director::instance().runWithScene(m_scene);
    }

    // Without a parent the sprite goes into the running scene. With one, x and y count from the
    // parent's lower left corner, and z orders the sprite against that parent and its other
    // children.
    Sprite* place(const char* frame, float x, float y, Node* parent = nullptr, int z = 0) {
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        s->setPosition(x, y);
        (parent ? parent : m_scene)->addChild(s, z);
        return s;
    }

    // The PNGs land beside the test program in the build tree.
    static std::string outputPath(const char* name) { return std::string(TACKLO_TEST_OUTPUT_DIR) + "/" + name; }

    // Declared first so that it is built before SetUp uses the caches and the Director, and
    // destroyed after m_art.
    Headless m_headless{Headless::Options{.width = 160, .height = 120}};
    TestArt m_art;
    Scene* m_scene = nullptr;
};

}  // namespace

TEST_F(RenderFixture, SpriteTintedSpriteAndLabelShowWhereTheyShould) {
    place("red", 20, 100);
    Sprite* tinted = place("white", 60, 100);
    tinted->setColor({0, 255, 0});
    Sprite* faded = place("white", 100, 100);
    faded->setOpacity(128);
    Sprite* turned = place("blue", 140, 100);
    turned->setRotation(45);
    const std::string font = m_art.installFont("arial.ttf");
    Label* label = nullptr;
    // No font may be available; label then stays null and the glyph checks below are skipped,
    // while the sprite checks still run.
    if (!font.empty()) {
        label = Label::createWithTTF("HI", font, 40);
        label->setTextColor({255, 255, 0, 255});
        label->enableOutline({0, 0, 255, 255}, 2);
        label->setPosition(80, 40);
        m_scene->addChild(label);
    }
    m_headless.step();
    ASSERT_TRUE(m_headless.savePng(outputPath("platform-render.png")));

    EXPECT_EQ(m_headless.pixelAt({20, 100}), Color4B(255, 0, 0, 255));
    EXPECT_EQ(m_headless.pixelAt({60, 100}), Color4B(0, 255, 0, 255));
    // White at opacity 128 over black gives 255 * 128 / 255 = 128; the tolerance of 2 allows for
    // rounding in the blend.
    const Color4B half = m_headless.pixelAt({100, 100});
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_EQ(m_headless.pixelAt({140, 100}), Color4B(0, 0, 255, 255));
    // Rotated 45 degrees, the square's corner points straight up: 11 above the centre is
    // inside, and 7 right and 7 up (the unrotated corner) is outside.
    EXPECT_EQ(m_headless.pixelAt({140, 110.5f}), Color4B(0, 0, 255, 255));
    // The turned square reaches 8 * sqrt(2), about 11.3, along each axis. A point is inside while
    // its x and y offsets add up to less than that: 0 + 10.5 is, 7.5 + 7.5 = 15 is not.
    EXPECT_EQ(m_headless.pixelAt({147.5f, 107.5f}), Color4B(0, 0, 0, 255));
    // Lies in the gap between the red square, which ends at x 28, and the green one, which starts
    // at 52.
    EXPECT_EQ(m_headless.pixelAt({40, 100}), Color4B(0, 0, 0, 255));
    if (label) {
        // Yellow fill inside the glyphs, a blue outline around them, nothing outside the box.
        int yellow = 0;
        // Blue is counted below row 60 because the turned blue square, centred on row 20, would
        // otherwise be taken for outline. The label is centred on row 80.
        int blue = 0;
        const Rect box = label->getBoundingBox();
        for (int x = 0; x < 160; ++x) {
            for (int y = 0; y < 120; ++y) {
                const Color4B c = m_headless.framePixel(x, y);
                // The half pixel picks the pixel's centre, and the conversion flips y so that the
                // point can be compared with the label's box.
                const Vec2 design = m_headless.view()->frameToDesign({x + 0.5f, y + 0.5f});
                if (c.r > 200 && c.g > 200 && c.b < 60) {
                    ++yellow;
                    EXPECT_TRUE(box.containsPoint(design)) << x << "," << y;
                } else if (c.b > 200 && c.r < 60 && y > 60) {
                    ++blue;
                    EXPECT_TRUE(box.containsPoint(design)) << x << "," << y;
                }
            }
        }
        EXPECT_GT(yellow, 50);
        EXPECT_GT(blue, 30);
    }
}

TEST_F(RenderFixture, GlobalZOrderBeatsTreeOrderAndNegativeLocalZDrawsBehindTheParent) {
    // Covers x 32 to 48 and y 52 to 68. The blue child's centre lands at (36, 56), so it covers 28
    // to 44 and 48 to 64: (40, 60) is in both squares, (30, 50) in the blue one alone.
    Sprite* parent = place("red", 40, 60);
    Sprite* behind = place("blue", 4, 4, parent, -1);  // covered by its parent
    (void)behind;
    Sprite* later = place("white", 80, 60);
    // Same place as the white square and added after it, so by tree order alone blue would hide
    // white.
    Sprite* lifted = place("blue", 80, 60);
    lifted->setGlobalZOrder(0);
    later->setGlobalZOrder(1);  // added first but lifted over the blue one
    m_headless.step();
    EXPECT_EQ(m_headless.pixelAt({40, 60}), Color4B(255, 0, 0, 255));
    EXPECT_EQ(m_headless.pixelAt({30, 50}), Color4B(0, 0, 255, 255));  // the part outside the parent
    EXPECT_EQ(m_headless.pixelAt({80, 60}), Color4B(255, 255, 255, 255));
}

TEST_F(RenderFixture, RenderTextureDrawsNodesIntoAPictureUsableAsASprite) {
    RenderTexture* rt = RenderTexture::create(32, 16);
    ASSERT_NE(rt, nullptr);
    Sprite* left = Sprite::createWithSpriteFrameName("red");
    left->setAnchorPoint({0, 0});
    Sprite* right = Sprite::createWithSpriteFrameName("blue");
    right->setAnchorPoint({0, 0});
    right->setPosition(16, 0);
    // Nodes visited between this call and end() are drawn into the texture instead of the frame,
    // and they need no scene. The two squares fill its left and right halves.
    rt->beginWithClear(0, 0, 0, 0);
    left->visit();
    right->visit();
    rt->end();
    std::vector<Color4B> pixels;
    ASSERT_TRUE(rt->readPixels(pixels));
    // Pixels are stored row by row, 32 to a row: these are columns 4 and 20 of row 8, one in each
    // half.
    EXPECT_EQ(pixels[8 * 32 + 4], Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixels[8 * 32 + 20], Color4B(0, 0, 255, 255));

    Sprite* icon = Sprite::createWithTexture(rt->getTexture());
    EXPECT_EQ(icon->getContentSize(), Size(32, 16));
    icon->setPosition(80, 60);
    // The doubled icon is 64 x 32 around (80, 60), so it covers x 48 to 112 and y 44 to 76. Red
    // and blue meet at x 80, and (80, 80) lies just above the icon.
    icon->setScale(2);
    m_scene->addChild(icon);
    m_headless.step();
    EXPECT_EQ(m_headless.pixelAt({60, 60}), Color4B(255, 0, 0, 255));
    EXPECT_EQ(m_headless.pixelAt({100, 60}), Color4B(0, 0, 255, 255));
    EXPECT_EQ(m_headless.pixelAt({80, 80}), Color4B(0, 0, 0, 255));
}

TEST_F(RenderFixture, StatisticsOverlayDrawsOnlyWhenSwitchedOn) {
    // Counts pixels with a clear red component in the lower left 40 x 30 corner. The scene is
    // empty, so anything found there comes from the overlay.
    auto inkInCorner = [this] {
        int ink = 0;
        for (int x = 0; x < 40; ++x) {
            for (int y = 90; y < 120; ++y) {
                ink += m_headless.framePixel(x, y).r > 100 ? 1 : 0;
            }
        }
        return ink;
    };
    m_headless.step();
    EXPECT_EQ(inkInCorner(), 0);
    Director::instance().setDisplayStats(true);
    m_headless.step();
    EXPECT_GT(inkInCorner(), 20);
    Director::instance().setDisplayStats(false);
    m_headless.step();
    EXPECT_EQ(inkInCorner(), 0);
}

TEST_F(RenderFixture, DegenerateTransformsDrawNothing) {
    place("red", 40, 60)->setScale(0);
    place("red", std::nanf(""), 60);
    // Zero height leaves no area to fill, however large the width.
    place("red", 80, 60)->setScale(1e30f, 0);
    Sprite* far = place("red", 1e30f, -1e30f);
    far->setRotation(33);
    m_headless.step();
    // A step of 7 is smaller than a 16 pixel square, so an upright square drawn at normal size
    // anywhere fully on screen would be hit. ASSERT stops at the first stray pixel.
    for (int x = 0; x < 160; x += 7) {
        for (int y = 0; y < 120; y += 7) {
            ASSERT_EQ(m_headless.framePixel(x, y), Color4B(0, 0, 0, 255)) << x << "," << y;
        }
    }
}

TEST_F(RenderFixture, ShowAllLetterboxesTheDesignArea) {
    // A 160 x 120 frame showing a 100 x 100 design: scale 1.2, bars left and right.
    m_headless.view()->setDesignResolutionSize(100, 100, ResolutionPolicy::SHOW_ALL);
    // With its anchor moved to the corner, the square fills design 0 to 16, which is frame x 20 to
    // 39.2 and y 100.8 to 120. Column 18 is therefore in the left bar and column 41 just past the
    // square.
    Sprite* corner = place("red", 0, 0);
    corner->setAnchorPoint({0, 0});
    m_headless.step();
    EXPECT_EQ(Director::instance().getVisibleSize(), Size(100, 100));
    // Design (0, 0) is frame pixel (20, 120); 16 design units are 19.2 pixels.
    EXPECT_EQ(m_headless.framePixel(21, 117), Color4B(255, 0, 0, 255));
    EXPECT_EQ(m_headless.framePixel(37, 103), Color4B(255, 0, 0, 255));
    EXPECT_EQ(m_headless.framePixel(18, 110), Color4B(0, 0, 0, 255));
    EXPECT_EQ(m_headless.framePixel(41, 110), Color4B(0, 0, 0, 255));
    // The conversion takes off the bar before scaling: (80 - 20) / 1.2 = 50 across and (120 - 60)
    // / 1.2 = 50 up.
    const Vec2 touch = m_headless.view()->frameToDesign({80, 60});
    EXPECT_NEAR(touch.x, 50.0f, 1e-4f);
    EXPECT_NEAR(touch.y, 50.0f, 1e-4f);
}
