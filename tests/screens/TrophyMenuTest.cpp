// The trophy screen opened from the main menu's strip: a fresh player, some trophies and all
// 23, the grid's shape in both orientations with the short last row centred, the count on the
// strip agreeing with what the screen shows, turning, leaving by button and Back key, and the
// pictures at every review size with nothing overlapping or cut off.
#include "MenuFixture.h"

#include "platform/app/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Scene.h"
#include "progress/Achievement.h"
#include "screens/HelloWorld.h"
#include "screens/TrophyMenu.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The leaving test compares the whole list of played effects with this one name, so a second click
// or any other sound on the way out fails it.
constexpr const char* kClick = "ping2_50.mp3";
// The smallest caption text, in points, that still reads on the smallest screen.
constexpr float kReadable = 9.0f;

class TrophyMenuTest : public MenuFixture {
protected:
    // Taps the main menu's trophy strip and waits for the trophy screen to be shown.
    TrophyMenu* openFromStrip() {
        HelloWorld* menu = openMainMenu();
        if (!menu) return nullptr;
        // Taken before the tap, so that base + 1 means exactly one screen more than the main menu
        // had.
        const std::size_t base = stackSize();
        // The middle of the strip is worked out from the menu's own edges, so the tap follows the
        // layout in either orientation.
        const Vec2 strip{0.5f * (menu->m_trophyLeft + menu->m_trophyRight),
                         0.5f * (menu->m_trophyTop + menu->m_trophyBottom)};
        headless().tap(strip);
        if (!settle(base + 1)) return nullptr;
        // Throws away the sounds of opening, so that a later takeEffects() returns only what the
        // test itself caused.
        static_cast<void>(takeEffects());
        // If the first child is some other node the cast gives nullptr, which the callers'
        // ASSERT_NE turns into a failure.
        return dynamic_cast<TrophyMenu*>(Director::instance().getRunningScene()->getChildren().front());
    }

    // Reads the label on the main menu that lies under the trophy screen, not on the trophy screen
    // itself. A missing label gives an empty string, which matches no expected count, so the
    // comparison fails instead of crashing.
    static std::string stripCount() {
        const auto* label = dynamic_cast<const Label*>(g_startMenu->m_trophyNode->getChildByName("trophyCount"));
        return label ? label->getString() : std::string();
    }

    // Writes straight into the player's state and leaves trophies not listed as they were. The
    // tests call it before openFromStrip(), so that the screen opens with the wins already
    // recorded.
    static void win(const std::vector<int>& trophies) {
        for (const int k : trophies) g_state->m_achievements[k] = 1;
    }

    // The distinct rows (by y) and the number of trophies in each, top first.
    static std::vector<int> rowSizes(const TrophyMenu& screen) {
        // y grows upwards, so the descending order puts the top row first. Rounding y to whole
        // points keeps tiny float differences from splitting one row into two.
        std::map<int, int, std::greater<>> rows;
        for (const TButton* t : screen.m_trophies) ++rows[static_cast<int>(std::lround(t->getPositionY()))];
        std::vector<int> sizes;
        for (const auto& [y, n] : rows) sizes.push_back(n);
        return sizes;
    }

    // Everything the screen shows that must stay apart and on screen.
    static void expectTidy(const TrophyMenu& screen, float width, float height) {
        const Rect screenRect{0.0f, 0.0f, width, height};
        // Two opposite corners are enough: if both lie in the screen's rectangle, the whole
        // upright box does.
        auto inside = [&](const Rect& r) {
            return screenRect.containsPoint({r.minX(), r.minY()}) && screenRect.containsPoint({r.maxX(), r.maxY()});
        };
        std::vector<std::pair<std::string, Rect>> boxes;
        for (int k = 0; k < ACH_COUNT; ++k) {
            boxes.emplace_back(AchievementNames::s_trophyNames[k], screen.m_trophies[k]->getBoundingBox());
            const Label* caption = screen.m_captions[k];
            // Shrunk to fit its box, but still readable.
            const Rect box = caption->getBoundingBox();
            EXPECT_GE(caption->getRenderedFontSize(), kReadable) << caption->getString();
            boxes.emplace_back(caption->getString(), box);
        }
        boxes.emplace_back("title", screen.m_title->getBoundingBox());
        boxes.emplace_back("back", screen.m_backButton->getBoundingBox());
        // Starting j after i compares each pair once and no box with itself. With 23 trophies, 23
        // captions, the title and the back button there are 48 boxes, so 1128 pairs, a trophy and
        // its own caption among them.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(inside(boxes[i].second)) << boxes[i].first << " cut off";
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(overlaps(boxes[i].second, boxes[j].second)) << boxes[i].first << " / " << boxes[j].first;
            }
        }
    }
};

TEST_F(TrophyMenuTest, AFreshPlayerSeesEveryTrophyFaintWithItsCaption) {
    TrophyMenu* screen = openFromStrip();
    ASSERT_NE(screen, nullptr);
    // The doubled backslash is a C++ escape; the label holds a single one.
    EXPECT_EQ(stripCount(), "0 \\ 23");
    step(60);
    for (int k = 0; k < ACH_COUNT; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(screen->m_trophies[k], nullptr);
        EXPECT_EQ(screen->m_trophies[k]->getNormalImage()->getName(), AchievementNames::s_trophyNames[k]);
        EXPECT_EQ(screen->m_trophies[k]->getOpacity(), TrophyMenu::kFaintOpacity);
        ASSERT_NE(screen->m_captions[k], nullptr);
        // Text keys count from 1 while trophies count from 0, so trophy 0 takes its caption from
        // "achievement1".
        EXPECT_EQ(screen->m_captions[k]->getString(), g_text->findString("achievement" + std::to_string(k + 1)));
        EXPECT_FLOAT_EQ(screen->m_captions[k]->getPositionX(), screen->m_trophies[k]->getPositionX());
        EXPECT_LT(screen->m_captions[k]->getPositionY(), screen->m_trophies[k]->getPositionY());
    }
    EXPECT_EQ(screen->m_title->getString(), "Trophies");
    EXPECT_EQ(screen->m_title->getOpacity(), 255) << "faded in";
}

TEST_F(TrophyMenuTest, WonTrophiesFadeInAndAgreeWithTheMainMenusCount) {
    struct Case {
        const char* name;
        std::vector<int> won;
    } cases[] = {{"some", {ACH_FROG, ACH_GEM, ACH_TUTORIAL, ACH_MOLE}}, {"all", {}}};
    // The list for "all" is filled from ACH_COUNT, so it keeps covering the whole set if a trophy
    // is added.
    for (int k = 0; k < ACH_COUNT; ++k) cases[1].won.push_back(k);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartMenus(720, 1280);
        win(c.won);
        TrophyMenu* screen = openFromStrip();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(stripCount(), std::to_string(c.won.size()) + " \\ 23");
        const std::set<int> won(c.won.begin(), c.won.end());
        // Half way through the fade a won trophy is on its way up; after it, at full strength.
        step(18);
        for (const int k : won) EXPECT_LT(screen->m_trophies[k]->getOpacity(), 255) << k;
        // 48 frames since opening, by which time the fade has to be over.
        step(30);
        int full = 0;
        for (int k = 0; k < ACH_COUNT; ++k) {
            const int expected = won.count(k) ? 255 : TrophyMenu::kFaintOpacity;
            EXPECT_EQ(screen->m_trophies[k]->getOpacity(), expected) << k;
            // Counts by what is drawn, so the state's own count is checked against the screen as
            // well as against the strip.
            full += screen->m_trophies[k]->getOpacity() == 255 ? 1 : 0;
        }
        EXPECT_EQ(full, g_state->foundAchievements());
    }
}

TEST_F(TrophyMenuTest, PortraitHasSixRowsEndingInThreeCentredAndLandscapeFourEndingInFive) {
    struct Case {
        int width, height;
        std::vector<int> rows;
        int columns;
    } cases[] = {{720, 1280, {4, 4, 4, 4, 4, 3}, 4}, {1280, 720, {6, 6, 6, 5}, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        restartMenus(c.width, c.height);
        TrophyMenu* screen = openFromStrip();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(rowSizes(*screen), c.rows);
        // One step more than there are columns leaves a full step free at both sides. In portrait
        // that is 720 / 5 = 144, so the columns stand at 144, 288, 432 and 576.
        const float step = static_cast<float>(c.width) / static_cast<float>(c.columns + 1);
        // The full rows stand on the column steps; the last row half a step further right, so
        // that it is centred on the screen.
        EXPECT_FLOAT_EQ(screen->m_trophies[0]->getPositionX(), step);
        EXPECT_FLOAT_EQ(screen->m_trophies[c.columns - 1]->getPositionX(), step * static_cast<float>(c.columns));
        // Portrait gives (6 - 1) * 4 = 20, so the last row is trophies 20 to 22, at 216, 360 and
        // 504 with their middle at 360. Landscape gives 3 * 6 = 18, a row of five.
        const int firstOfLast = (static_cast<int>(c.rows.size()) - 1) * c.columns;
        const TButton* left = screen->m_trophies[firstOfLast];
        const TButton* right = screen->m_trophies[ACH_COUNT - 1];
        EXPECT_FLOAT_EQ(left->getPositionX(), 1.5f * step);
        EXPECT_NEAR(0.5f * (left->getPositionX() + right->getPositionX()), 0.5f * static_cast<float>(c.width), 0.01f);
        // Rows from the top down in trophy order.
        for (int k = 1; k < ACH_COUNT; ++k) {
            // Equal heights are allowed because neighbours in one row share their y.
            EXPECT_LE(screen->m_trophies[k]->getPositionY(), screen->m_trophies[k - 1]->getPositionY()) << k;
        }
    }
}

TEST_F(TrophyMenuTest, TurningRebuildsTheGridInTheOtherShape) {
    win({ACH_ALL_LEVELS, ACH_LADYBIRD});
    TrophyMenu* screen = openFromStrip();
    ASSERT_NE(screen, nullptr);
    // The same screen pointer is used after the turn: the grid has to be rebuilt inside the
    // existing screen, not in a new one.
    rotate(1280, 720);
    step(60);
    EXPECT_EQ(rowSizes(*screen), (std::vector<int>{6, 6, 6, 5}));
    EXPECT_EQ(screen->m_trophies[ACH_LADYBIRD]->getOpacity(), 255);
    EXPECT_EQ(screen->m_trophies[ACH_MOLE]->getOpacity(), TrophyMenu::kFaintOpacity);
    // Buttons left behind by a rebuild would be counted here too: 48 instead of 24 after one turn.
    int trophies = 0;
    for (const Node* child : screen->m_menu->getChildren()) trophies += dynamic_cast<const TButton*>(child) ? 1 : 0;
    EXPECT_EQ(trophies, ACH_COUNT + 1) << "the trophies and the back button, once";
    rotate(720, 1280);
    EXPECT_EQ(rowSizes(*screen), (std::vector<int>{4, 4, 4, 4, 4, 3}));
}

TEST_F(TrophyMenuTest, BackButtonAndBackKeyReturnOnceToTheMainMenu) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "Back key" : "back button");
        restartMenus(720, 1280);
        TrophyMenu* screen = openFromStrip();
        ASSERT_NE(screen, nullptr);
        HelloWorld* menu = g_startMenu;
        // Checked first so that the last line of the test proves a change: the menu is busy while
        // covered and free again after the return.
        ASSERT_TRUE(menu->m_busy);
        // The trophy screen is already on the stack here, so one less is the size to come back to.
        const std::size_t base = stackSize() - 1;
        if (key) {
            // Two releases without a step between them: the second must neither leave a further
            // screen nor add a second click.
            headless().keyReleased(KeyCode::KEY_BACK);
            headless().keyReleased(KeyCode::KEY_BACK);
            step();
        } else {
            tapNode(screen->m_backButton);
        }
        ASSERT_TRUE(settle(base));
        EXPECT_EQ(Director::instance().getRunningScene(), menu->getScene());
        EXPECT_EQ(takeEffects(), std::vector<std::string>{kClick});
        step(20);
        EXPECT_FALSE(menu->m_busy);
    }
}

TEST_F(TrophyMenuTest, PicturesForReview) {
    struct Player {
        const char* name;
        int won;
    } players[] = {{"fresh", 0}, {"some", 9}, {"all", ACH_COUNT}};
    for (const Shape& shape : kShapes) {
        for (const Player& player : players) {
            SCOPED_TRACE(std::string(shape.name) + " " + player.name);
            restartMenus(shape.width, shape.height, true);
            // 5 and 23 share no factor, so the steps never hit the same trophy twice. Nine wins
            // mark 0, 5, 10, 15, 20, 2, 7, 12 and 17, spread over the grid, and 23 wins mark all
            // of them.
            for (int k = 0; k < player.won; ++k) g_state->m_achievements[(k * 5) % ACH_COUNT] = 1;
            TrophyMenu* screen = openFromStrip();
            ASSERT_NE(screen, nullptr);
            // Lets the fades finish, so the picture shows the final strengths.
            step(60);
            savePicture(std::string("trophies-") + player.name + "-" + shape.name);
            expectTidy(*screen, static_cast<float>(shape.width), static_cast<float>(shape.height));
        }
    }
}

}  // namespace
