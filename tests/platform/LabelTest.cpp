// Labels: wrapping, shrinking to fit, alignment in a box, and rasterising only on change.
#include "TestArt.h"

#include "platform/app/Director.h"
#include "platform/app/Headless.h"
#include "platform/base/Log.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

class LabelFixture : public testing::Test {
protected:
    void SetUp() override {
        m_font = m_art.installFont("Voruvu.riv");  // the game's font files have odd extensions
        if (m_font.empty()) {
            GTEST_SKIP() << "no TrueType font on this machine";
        }
        m_scene = Scene::create();
        Director::instance().runWithScene(m_scene);
        m_headless.step();
    }

    Headless m_headless{Headless::Options{.width = 300, .height = 200}};
    TestArt m_art;
    std::string m_font;
    Scene* m_scene = nullptr;
};

}  // namespace

TEST_F(LabelFixture, MissingFontGivesNull) {
    Log::setQuiet(true);
    EXPECT_EQ(Label::createWithTTF("x", "no-such-font.ttf", 12), nullptr);
    m_art.writeFile("bad.ttf", "this is not a font");
    EXPECT_EQ(Label::createWithTTF("x", "bad.ttf", 12), nullptr);
    Log::setQuiet(false);
    EXPECT_NE(Log::lastError().find("bad.ttf"), std::string::npos);
}

TEST_F(LabelFixture, WrapsAtTheWidthOnWordBoundariesUnlessWrapIsOff) {
    Label* label = Label::createWithTTF("one two three four five six", m_font, 20, {120, 0});
    EXPECT_GT(label->getStringNumLines(), 1u);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 120.0f);
    const float wrappedHeight = label->getContentSize().height;
    label->enableWrap(false);
    EXPECT_EQ(label->getStringNumLines(), 1u);
    EXPECT_LT(label->getContentSize().height, wrappedHeight);
    // Explicit line ends always break.
    Label* two = Label::createWithTTF("a\nb", m_font, 20);
    two->enableWrap(false);
    EXPECT_EQ(two->getStringNumLines(), 2u);
}

TEST_F(LabelFixture, ShrinkScalesTheTextDownUntilItFitsTheBox) {
    const Size box(100, 30);
    Label* label = Label::createWithTTF("a much too long caption", m_font, 40, box, Label::HAlign::CENTER,
                                        Label::VAlign::CENTER);
    label->setOverflow(Label::Overflow::SHRINK);
    EXPECT_LT(label->getRenderedFontSize(), 40.0f);
    EXPECT_EQ(label->getContentSize(), box);
    // Text that already fits keeps its size.
    Label* small = Label::createWithTTF("ok", m_font, 20, box);
    small->setOverflow(Label::Overflow::SHRINK);
    EXPECT_FLOAT_EQ(small->getRenderedFontSize(), 20.0f);
}

TEST_F(LabelFixture, ShrunkTextStaysInsideItsBoxOnScreen) {
    Label* label = Label::createWithTTF("WWWWWWWWWWWWWWWW", m_font, 40, {100, 40}, Label::HAlign::CENTER,
                                        Label::VAlign::CENTER);
    label->setOverflow(Label::Overflow::SHRINK);
    label->enableWrap(false);
    label->setPosition(150, 100);
    m_scene->addChild(label);
    m_headless.step();
    int inside = 0;
    for (int x = 0; x < 300; ++x) {
        for (int y = 0; y < 200; ++y) {
            const Color4B c = m_headless.framePixel(x, y);
            if (c.r > 128) {
                EXPECT_TRUE(x >= 100 && x < 200 && y >= 80 && y < 120) << x << "," << y;
                ++inside;
            }
        }
    }
    EXPECT_GT(inside, 30);
}

TEST_F(LabelFixture, RasterisesOnceAndAgainOnlyWhenTextOrStyleChanges) {
    Label* label = Label::createWithTTF("steady", m_font, 16);
    m_scene->addChild(label);
    m_headless.step(10);
    EXPECT_EQ(label->getRasterCount(), 1u);
    // Moving, fading and tinting reuse the raster.
    label->setPosition(50, 50);
    label->setOpacity(100);
    label->setColor({255, 0, 0});
    label->setString("steady");
    m_headless.step(5);
    EXPECT_EQ(label->getRasterCount(), 1u);
    label->setString("changed");
    m_headless.step(5);
    EXPECT_EQ(label->getRasterCount(), 2u);
    label->enableOutline({0, 0, 0, 255}, 2);
    m_headless.step();
    EXPECT_EQ(label->getRasterCount(), 3u);
}

TEST_F(LabelFixture, AlignmentPlacesTheTextInsideTheBox) {
    struct Case {
        Label::HAlign h;
        Label::VAlign v;
        int minX, maxX, minY, maxY;  // where the ink must be, in frame pixels (y down)
    };
    // A 200 x 100 box anchored at its bottom-left corner at (50, 50): frame rows 50..149.
    const Case cases[] = {
        {Label::HAlign::LEFT, Label::VAlign::TOP, 50, 150, 50, 100},
        {Label::HAlign::RIGHT, Label::VAlign::BOTTOM, 150, 250, 100, 150},
        {Label::HAlign::CENTER, Label::VAlign::CENTER, 100, 200, 75, 125},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithTTF("Mm", m_font, 24, {200, 100}, c.h, c.v);
        label->setAnchorPoint({0, 0});
        label->setPosition(50, 50);
        m_scene->addChild(label);
        m_headless.step();
        int ink = 0;
        for (int x = 0; x < 300; ++x) {
            for (int y = 0; y < 200; ++y) {
                if (m_headless.framePixel(x, y).g > 128) {
                    ++ink;
                    EXPECT_TRUE(x >= c.minX && x < c.maxX && y >= c.minY && y < c.maxY)
                        << "alignment " << static_cast<int>(c.h) << "/" << static_cast<int>(c.v) << " ink at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(ink, 20);
        label->removeFromParent();
    }
}
