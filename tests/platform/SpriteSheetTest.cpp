// Sprite sheets: well-formed ones load their frames; missing or malformed ones fail whole with a
// clear reason and no crash; frames draw with rotation and the content scale.
#include "CaseName.h"
#include "TestArt.h"

#include "platform/app/Director.h"
#include "platform/app/Headless.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/SpriteSheetParser.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

namespace {

const std::string kGoodFrame =
    "<key>good</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
    "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
    "<key>sourceSize</key><string>{8,8}</string></dict>";

std::string plistWith(const std::string& frames, const std::string& metadata =
                          "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                          "<key>textureFileName</key><string>sheet.png</string></dict>") {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames + "</dict>" +
           metadata + "</dict></plist>";
}

}  // namespace

struct BadSheet {
    const char* what;
    std::string plist;
    const char* reasonContains;
};

class MalformedSheet : public testing::TestWithParam<BadSheet> {};

TEST_P(MalformedSheet, FailsWholeWithAReason) {
    const BadSheet& c = GetParam();
    Headless headless({.width = 32, .height = 32});
    TestArt art;
    art.writeSheet("s", 16, 16, {{"good", 0, 0, 8, 8, {255, 0, 0, 255}}});
    art.writeFile("s/sheet.plist", c.plist);
    Log::setQuiet(true);
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("s/sheet.plist")) << c.what;
    EXPECT_NE(SpriteFrameCache::instance().lastError().find(c.reasonContains), std::string::npos)
        << c.what << ": " << SpriteFrameCache::instance().lastError();
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameByName("good"), nullptr) << c.what;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("good"), nullptr);
    Log::setQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, MalformedSheet,
    testing::Values(
        BadSheet{"not XML", "<plist><dict>", "not well-formed"},
        BadSheet{"no frames", "<?xml version=\"1.0\"?><plist><dict><key>metadata</key><dict/></dict></plist>",
                 "no \"frames\""},
        BadSheet{"rectangle with letters", plistWith(kGoodFrame + "<key>bad</key><dict><key>frame</key><string>{{0,0},{8,x}}</string></dict>"),
                 "\"bad\" has no readable rectangle"},
        BadSheet{"rectangle with three numbers", plistWith("<key>bad</key><dict><key>frame</key><string>{{0,0},{8}}</string></dict>"),
                 "no readable rectangle"},
        BadSheet{"negative size", plistWith("<key>bad</key><dict><key>frame</key><string>{{0,0},{-8,8}}</string></dict>"),
                 "empty or negative"},
        BadSheet{"frame outside the texture", plistWith(kGoodFrame + "<key>far</key><dict><key>frame</key><string>{{12,12},{8,8}}</string></dict>"),
                 "\"far\" lies outside"},
        BadSheet{"rotated frame outside when turned", plistWith("<key>tall</key><dict><key>frame</key><string>{{0,0},{4,20}}</string><key>rotated</key><true/></dict>"),
                 "outside"},
        BadSheet{"unknown format", plistWith(kGoodFrame, "<key>metadata</key><dict><key>format</key><integer>7</integer></dict>"),
                 "format 7"},
        BadSheet{"missing texture", plistWith(kGoodFrame, "<key>metadata</key><dict><key>textureFileName</key><string>nope.png</string></dict>"),
                 "nope.png"}),
    caseName<BadSheet>);

TEST(SpriteSheet, MissingSheetIsAnErrorNotACrash) {
    Headless headless({.width = 32, .height = 32});
    TestArt art;
    Log::setQuiet(true);
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("nowhere/sheet.plist"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("anything"), nullptr);
    Log::setQuiet(false);
    EXPECT_NE(SpriteFrameCache::instance().lastError().find("not found"), std::string::npos);
}

TEST(SpriteSheet, NumbersAreReadStrictly) {
    Rect r;
    Vec2 p;
    EXPECT_TRUE(SpriteSheetParser::parseRect("{{2,3},{128,64}}", r));
    EXPECT_EQ(r, Rect(2, 3, 128, 64));
    EXPECT_TRUE(SpriteSheetParser::parsePoint("{-1.5, 2}", p));
    EXPECT_EQ(p, Vec2(-1.5f, 2));
    EXPECT_FALSE(SpriteSheetParser::parsePoint("{1,2,3}", p));
    EXPECT_FALSE(SpriteSheetParser::parsePoint("{1;2}", p));
    EXPECT_FALSE(SpriteSheetParser::parseRect("{{1,2},{3,nan}}", r));
    // Finite as a double, infinite once it is a float.
    EXPECT_FALSE(SpriteSheetParser::parsePoint("{1e39, 0}", p));
    EXPECT_FALSE(SpriteSheetParser::parseRect("{{0,0},{-1e300,4}}", r));
    EXPECT_TRUE(SpriteSheetParser::parsePoint("{3e38, 0}", p));
}

TEST(SpriteSheet, LoadedSheetGivesSizedFramesAndLoadsOnlyOnce) {
    Headless headless({.width = 32, .height = 32});
    TestArt art;
    art.writeSheet("pieces", 64, 32, {{"a", 0, 0, 16, 8, {255, 0, 0, 255}}, {"b", 16, 0, 32, 32, {0, 0, 255, 255}}});
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("pieces/sheet.plist"));
    EXPECT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("pieces/sheet.plist"));
    EXPECT_EQ(SpriteFrameCache::instance().size(), 2u);
    Sprite* a = Sprite::createWithSpriteFrameName("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(16, 8));
    // Low-resolution art: half the pixels show at the same design size.
    Director::instance().setContentScaleFactor(0.5f);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("a")->getContentSize(), Size(32, 16));
}

TEST(SpriteSheet, RotatedFrameIsDrawnUpright) {
    Headless headless({.width = 64, .height = 64});
    TestArt art;
    // A 20 x 10 picture stored turned clockwise: it occupies 10 x 20 texels. Its left half is
    // red and its right half green; turned clockwise, the left half becomes the top of the
    // stored region.
    art.writeSheet("r", 32, 32, {{"turned", 0, 0, 20, 10, {0, 255, 0, 255}, true}});
    {
        SDL_Surface* s = IMG_Load((art.dir() + "/r/sheet.png").c_str());
        ASSERT_NE(s, nullptr);
        const SDL_Rect top{0, 0, 10, 10};
        SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        IMG_SavePNG(s, (art.dir() + "/r/sheet.png").c_str());
        SDL_FreeSurface(s);
    }
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("r/sheet.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    Scene* scene = Scene::create();
    sprite->setPosition(32, 32);
    scene->addChild(sprite);
    Director::instance().runWithScene(scene);
    headless.step();
    EXPECT_EQ(headless.pixelAt({25, 32}), Color4B(255, 0, 0, 255));  // left half
    EXPECT_EQ(headless.pixelAt({39, 32}), Color4B(0, 255, 0, 255));  // right half
    EXPECT_EQ(headless.pixelAt({32, 40}), Color4B(0, 0, 0, 255));    // 10 high only
}
