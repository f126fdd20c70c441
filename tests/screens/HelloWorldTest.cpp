// The main menu: its trophy cups and count, the "?" that explains them, the smiley's tooltip
// under the mouse pointer, the demo board taking turns, the wake-up delay after another screen
// closes, a turn; and the whole loop a player lives in, by taps from the main menu through the
// difficulty menu and the picker into a Novice puzzle, its end screen, the next puzzle, a
// solution view across a turn, and back, with the scene stack, the screens' pointers and the
// progress file checked at each step.
#include "MenuFixture.h"

#include "platform/app/Director.h"
#include "platform/events/KeyCode.h"
#include "platform/scene/Label.h"
#include "play/Level.h"
#include "play/PlayScene.h"
#include "progress/State.h"
#include "screens/DiffMenu.h"
#include "screens/EndMenu.h"
#include "screens/HelloWorld.h"
#include "screens/PickerMenu.h"
#include "ui/Button.h"
#include "ui/InfoPanel.h"
#include "ui/KeyHelp.h"
#include "ui/LevelButton.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TSprite.h"
#include "platform/scene/Menu.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

class HelloWorldTest : public MenuFixture {
protected:
    // The main menu as the splash opens it: pushed, then woken.
    HelloWorld* openMenu() {
        open(HelloWorld::createScene());
        EXPECT_NE(g_startMenu, nullptr);
        if (g_startMenu) g_startMenu->returnReset();
        step(20);
        return g_startMenu;
    }
    int brightCups() {
        int bright = 0;
        for (const Node* cup : g_startMenu->m_trophyNode->getChildren()) {
            if (cup->getName() == "cup" && cup->getColor().r == 255) ++bright;
        }
        return bright;
    }
    std::string trophyCount() {
        const auto* label = dynamic_cast<const Label*>(g_startMenu->m_trophyNode->getChildByName("trophyCount"));
        return label ? label->getString() : std::string();
    }
    // Taps the play screen's own button (hit-tested by the level, not a menu item).
    void tapButton(const Button* button) {
        // The buttons take touches once they have glided in.
        step(60);
        const Vec2 at{button->m_posX, button->m_posY};
        headless().touchBegan(at);
        step(2);
        headless().touchEnded(at);
        step();
    }
    int onDiskPlayingLevel() {
        ProgressRecord record;
        return readBack(record) ? record.m_playingLevel[0] : -1;
    }
    bool stepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
};

// The box a node covers on the screen.
Rect screenBox(const Node* node) {
    const Size size = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace({0.0f, 0.0f});
    const Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

TEST_F(HelloWorldTest, TheGamesLogoLeavesTheButtonColumnClearAtEverySize) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        restartMenus(shape.width, shape.height);
        HelloWorld* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->m_logoSprite, nullptr);
        ASSERT_NE(menu->m_playButton, nullptr);
        EXPECT_FALSE(overlaps(screenBox(menu->m_logoSprite), screenBox(menu->m_playButton)));
    }
}

TEST_F(HelloWorldTest, TheTrophyStripLightsACupPerSixthOfTheTrophies) {
    struct Case {
        int won;
        int bright;
    } cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 1}, {12, 3}, {13, 3}, {23, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        restartMenus(720, 1280);
        for (int i = 0; i < c.won; ++i) g_state->m_achievements[i] = 1;
        ASSERT_NE(openMenu(), nullptr);
        EXPECT_EQ(brightCups(), c.bright);
        EXPECT_EQ(trophyCount(), std::to_string(c.won) + " \\ 23");
    }
}

TEST_F(HelloWorldTest, ReturningRebuildsTheStripWithoutAddingHelpIconsAndWakesLater) {
    HelloWorld* menu = openMenu();
    ASSERT_FALSE(menu->m_busy);
    menu->m_busy = true;
    g_state->m_achievements[0] = 1;
    menu->returnReset();
    EXPECT_EQ(trophyCount(), "1 \\ 23");
    int helpIcons = 0;
    for (const Node* item : menu->m_menu->getChildren()) helpIcons += item->getName() == "question";
    EXPECT_EQ(helpIcons, 1);
    step(10);
    EXPECT_TRUE(menu->m_busy) << "asleep for a quarter second";
    step(10);
    EXPECT_FALSE(menu->m_busy);
}

TEST_F(HelloWorldTest, TheTrophyStripOpensOnAReleaseInsideItWhereverTheTouchWentDown) {
    HelloWorld* menu = openMenu();
    const Vec2 inside{0.5f * (menu->m_trophyLeft + menu->m_trophyRight),
                      0.5f * (menu->m_trophyTop + menu->m_trophyBottom)};
    const Vec2 outside{inside.x, inside.y + 300.0f};
    const std::size_t base = stackSize();
    struct Case {
        const char* what;
        Vec2 down, up;
        bool opens;
    } cases[] = {{"down inside, released outside", inside, outside, false},
                 {"down outside, released inside", outside, inside, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless().touchBegan(c.down);
        step(2);
        headless().touchMoved(c.up);
        step(2);
        headless().touchEnded(c.up);
        step();
        EXPECT_EQ(settle(base + 1), c.opens);
        EXPECT_EQ(menu->m_busy, c.opens);
    }
    // The trophy screen closes back to the menu, which wakes again.
    headless().pressKey(KeyCode::KEY_BACK);
    ASSERT_TRUE(settle(base));
    step(20);
    EXPECT_FALSE(menu->m_busy);
}

// The "?" by the strip has its own answer: what the trophies are, on a panel over the menu. A tap
// anywhere or the Back key closes it, and the tap that does so presses nothing under it.
TEST_F(HelloWorldTest, TheQuestionMarkExplainsTheTrophiesUntilATapOrBackClosesIt) {
    HelloWorld* menu = openMenu();
    ASSERT_NE(menu->m_helpIcon, nullptr);
    const std::size_t base = stackSize();
    EXPECT_LT(menu->m_trophyRight, centreOf(menu->m_helpIcon).x) << "the strip's box takes in the ?";
    const Vec2 strip{0.5f * (menu->m_trophyLeft + menu->m_trophyRight),
                     0.5f * (menu->m_trophyTop + menu->m_trophyBottom)};
    struct Case {
        const char* how;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"a tap on the strip under it", [&] { headless().tap(strip); }},
        {"a tap on the play button under it", [&] { tapNode(menu->m_playButton); }},
        {"the Back key", [&] { headless().pressKey(KeyCode::KEY_BACK); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        tapNode(menu->m_helpIcon);
        step(2);
        ASSERT_NE(menu->m_trophyHelp, nullptr);
        const Label* paragraph = InfoPanel::paragraph(menu->m_trophyHelp);
        ASSERT_NE(paragraph, nullptr);
        EXPECT_EQ(paragraph->getString(), g_text->findString("trophyhelp"));
        EXPECT_EQ(stackSize(), base) << "the ? opens no screen";
        c.close();
        step(10);
        EXPECT_EQ(menu->m_trophyHelp, nullptr);
        EXPECT_EQ(menu->getChildByName(InfoPanel::kName), nullptr);
        EXPECT_EQ(stackSize(), base) << "the closing tap or key went through to the menu";
        EXPECT_TRUE(menu->m_menu->isEnabled());
    }
    // Open across a turn, the panel is laid out again for the new shape.
    tapNode(menu->m_helpIcon);
    step(2);
    turn(1280, 720);
    step(2);
    ASSERT_NE(menu->m_trophyHelp, nullptr);
    const Rect box = screenBox(InfoPanel::paragraph(menu->m_trophyHelp));
    EXPECT_GE(box.minX(), 0.0f);
    EXPECT_LE(box.maxX(), 1280.0f);
    headless().pressKey(KeyCode::KEY_BACK);
    step(2);
    // Closed, the strip opens the trophies again.
    headless().tap({0.5f * (menu->m_trophyLeft + menu->m_trophyRight), 0.5f * (menu->m_trophyTop + menu->m_trophyBottom)});
    EXPECT_TRUE(settle(base + 1));
}

// The keys' help covers the whole screen, so a tap while it is shown (a click, on the desktop)
// only closes it: before, the tap pressed whatever lay hidden under the panel, the main menu's
// Play button or the play screen's bomb.
TEST_F(HelloWorldTest, ATapWhileTheKeysHelpIsShownOnlyClosesIt) {
    const auto openHelp = [] {
        ASSERT_TRUE(KeyHelp::handleKey(KeyCode::KEY_F1));
        ASSERT_TRUE(KeyHelp::takesRelease(KeyCode::KEY_F1));
        ASSERT_TRUE(KeyHelp::isShown());
    };
    g_state->m_bombs = 1;
    HelloWorld* menu = openMenu();
    KeyHelp::listenToTouches();
    const std::size_t base = stackSize();
    openHelp();
    tapNode(menu->m_playButton);
    EXPECT_FALSE(settle(base + 1)) << "the tap went through the panel to Play";
    EXPECT_FALSE(KeyHelp::isShown());
    tapNode(menu->m_playButton);
    ASSERT_TRUE(settle(base + 1)) << "closed, the next tap is the menu's again";

    tapNode(g_diffMenu->m_choices[0]);
    ASSERT_TRUE(settle(base + 2));
    tapNode(g_pickerMenu->m_buttons.front());
    ASSERT_TRUE(settle(base + 3));
    ASSERT_TRUE(stepUntil([] { return g_level && g_level->m_uiMode == MODE_IDLE; }, 300));
    openHelp();
    tapButton(g_level->m_btnBomb);
    step(30);
    EXPECT_FALSE(KeyHelp::isShown());
    EXPECT_EQ(g_level->m_uiMode, MODE_IDLE) << "the tap through the panel set off the bomb";
    EXPECT_EQ(g_state->m_bombs, 1);
}

// The faint smiley leads to the credits: the mouse pointer resting on it (or the keyboard focus)
// brings up a tooltip that says so, beside the smiley and whole on the screen, gone when the
// pointer moves off; pointing presses nothing.
TEST_F(HelloWorldTest, PointingAtTheSmileyTellsWhereItLeads) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        restartMenus(shape.width, shape.height);
        HelloWorld* menu = openMenu();
        const std::size_t base = stackSize();
        const Node* smiley = menu->m_menu->getChildByName("smiley");
        ASSERT_NE(smiley, nullptr);
        EXPECT_EQ(menu->m_tooltip.label(), nullptr);
        headless().mouseMove(centreOf(smiley));
        step();
        const Label* tip = menu->m_tooltip.label();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->getString(), g_text->findString("smileytip"));
        const Rect box = screenBox(menu->getChildByName("tooltip"));
        EXPECT_GE(box.minX(), 0.0f);
        EXPECT_GE(box.minY(), 0.0f);
        EXPECT_LE(box.maxX(), static_cast<float>(shape.width));
        EXPECT_LE(box.maxY(), static_cast<float>(shape.height));
        EXPECT_FALSE(overlaps(box, screenBox(smiley))) << "the tooltip covers the smiley";
        headless().mouseMove(centreOf(menu->m_playButton));
        step();
        EXPECT_EQ(menu->m_tooltip.label(), nullptr) << "a button without a tooltip shows none";
        EXPECT_EQ(stackSize(), base);
    }
    // From the keyboard: the focus stepped onto the smiley shows the same words.
    restartMenus(720, 1280);
    HelloWorld* menu = openMenu();
    const Node* smiley = menu->m_menu->getChildByName("smiley");
    for (int i = 0; i < 10 && menu->m_keyFocus.focused() != smiley; ++i) {
        headless().pressKey(KeyCode::KEY_TAB);
        step();
    }
    ASSERT_EQ(menu->m_keyFocus.focused(), smiley);
    ASSERT_NE(menu->m_tooltip.label(), nullptr);
    EXPECT_EQ(menu->m_tooltip.label()->getString(), g_text->findString("smileytip"));
    headless().pressKey(KeyCode::KEY_TAB);
    step();
    EXPECT_EQ(menu->m_tooltip.label(), nullptr);
}

// The tap that opened a screen belongs to that screen: coming back from the shop (or any screen
// a button opens) must not take it as a tap on the trophy strip, wherever the strip lies.
TEST_F(HelloWorldTest, BackFromTheShopComesBackToTheMenuAtEverySize) {
    std::vector<Shape> shapes(std::begin(kShapes), std::end(kShapes));
    shapes.push_back({"small-desktop-landscape", 640, 480});
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        restartMenus(shape.width, shape.height);
        HelloWorld* menu = openMenu();
        const std::size_t base = stackSize();
        Node* buy = menu->m_menu->getChildByName("buy");
        ASSERT_NE(buy, nullptr);
        tapNode(buy);
        ASSERT_TRUE(settle(base + 1));
        headless().pressKey(KeyCode::KEY_BACK);
        ASSERT_TRUE(settle(base));
        step(40);
        EXPECT_EQ(stackSize(), base) << "another screen opened over the menu";
        EXPECT_EQ(Director::instance().getRunningScene(), menu->getScene());
        EXPECT_FALSE(menu->m_busy);
    }
}

TEST_F(HelloWorldTest, EachButtonOpensItsScreenOverTheMenu) {
    const char* const buttons[] = {"tutorial", "options", "buy"};
    for (const char* name : buttons) {
        SCOPED_TRACE(name);
        restartMenus(720, 1280);
        HelloWorld* menu = openMenu();
        const std::size_t base = stackSize();
        Node* button = menu->m_menu->getChildByName(name);
        ASSERT_NE(button, nullptr);
        tapNode(button);
        EXPECT_TRUE(settle(base + 1));
        EXPECT_TRUE(menu->m_busy) << "asleep under the screen it opened";
    }
}

TEST_F(HelloWorldTest, TheDemoBoardPlaysAndSurvivesATurn) {
    HelloWorld* menu = openMenu();
    ASSERT_NE(menu->m_demoLevel, nullptr);
    EXPECT_EQ(menu->m_demoLevel->m_type, LEVEL_DEMO);
    menu->m_demoIndex = 6;
    menu->resetDemoLevel();
    step(2);
    ASSERT_NE(menu->m_demoLevel, nullptr);
    // The last demo gives way to the first.
    ASSERT_TRUE(stepUntil([&] { return menu->m_demoIndex == 0; }, 60 * 120));
    rotate(1280, 720);
    EXPECT_TRUE(menu->m_landscape);
    EXPECT_NE(menu->m_spacerButton, nullptr);
    step(5);
    ASSERT_NE(menu->m_demoLevel, nullptr);
    EXPECT_EQ(menu->m_demoIndex, 0) << "the demo index survives the rebuild";
    EXPECT_LT(Level::m_demoBoardPosInfo.x, menu->m_playButton->getPositionX());
}

TEST_F(HelloWorldTest, FromTheMainMenuToAFirstSolveAndOnToTheNextPuzzle) {
    g_state->m_bombs = 2;
    HelloWorld* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const std::size_t base = stackSize();

    tapNode(menu->m_playButton);
    ASSERT_TRUE(settle(base + 1));
    ASSERT_NE(g_diffMenu, nullptr);
    EXPECT_TRUE(menu->m_busy);

    tapNode(g_diffMenu->m_choices[0]);
    ASSERT_TRUE(settle(base + 2));
    ASSERT_NE(g_pickerMenu, nullptr);
    EXPECT_EQ(g_pickerMenu->m_header->getString(), "Novice - completed 0 of 100");

    tapNode(g_pickerMenu->m_buttons.front());
    ASSERT_TRUE(settle(base + 3));
    ASSERT_NE(g_playScene, nullptr);
    ASSERT_NE(g_level, nullptr);
    EXPECT_EQ(menu->m_demoLevel, nullptr) << "the demo board makes way";
    const int firstPuzzle = puzzleOf(0, 0, false);
    EXPECT_EQ(g_state->m_playingPuzzle, firstPuzzle);
    EXPECT_EQ(onDiskPlayingLevel(), 0);

    // Solve it with a puzzle bomb, which counts as a solve in the target moves.
    ASSERT_TRUE(stepUntil([] { return g_level->m_uiMode == MODE_IDLE; }, 300));
    const int target = g_level->m_targetMoves;
    tapButton(g_level->m_btnBomb);
    ASSERT_TRUE(stepUntil([] { return g_levelEndMenu != nullptr; }, 600));
    ASSERT_TRUE(settle(base + 4));
    EndMenu* end = g_levelEndMenu;
    EXPECT_EQ(end->m_medal, MEDAL_GOLD);
    EXPECT_TRUE(end->m_perfect);
    ProgressRecord disk;
    ASSERT_TRUE(readBack(disk));
    EXPECT_EQ(disk.m_records[firstPuzzle].completed, 1);
    EXPECT_EQ(disk.m_records[firstPuzzle].medal, MEDAL_GOLD);
    EXPECT_EQ(disk.m_records[firstPuzzle].bestMoves, target);
    EXPECT_EQ(disk.m_allowedLevels[0], 5);
    EXPECT_EQ(disk.m_bombs, 1);
    EXPECT_EQ(disk.m_inLevel, 0);

    // Next: the end screen goes and the same play scene plays the second puzzle.
    ASSERT_TRUE(stepUntil([end] { return end->m_phase == EndMenu::kPhaseIdle; }, 600));
    step(40);
    PlayScene* play = g_playScene;
    tapNode(end->m_nextButton);
    ASSERT_TRUE(settle(base + 3));
    step(2);
    EXPECT_EQ(g_levelEndMenu, nullptr);
    EXPECT_EQ(g_playScene, play);
    ASSERT_NE(g_level, nullptr);
    EXPECT_EQ(g_state->getPlayingLevel(), 1);
    EXPECT_EQ(g_state->m_playingPuzzle, puzzleOf(0, 1, false));

    // The second one solved too; back from its end screen leads to the refreshed picker.
    ASSERT_TRUE(stepUntil([] { return g_level && g_level->m_uiMode == MODE_IDLE; }, 300));
    tapButton(g_level->m_btnBomb);
    ASSERT_TRUE(stepUntil([] { return g_levelEndMenu != nullptr; }, 600));
    end = g_levelEndMenu;
    ASSERT_TRUE(stepUntil([end] { return end->m_phase == EndMenu::kPhaseIdle; }, 600));
    step(40);
    tapNode(end->m_backButton);
    ASSERT_TRUE(settle(base + 2));
    step(2);
    EXPECT_EQ(g_levelEndMenu, nullptr);
    EXPECT_EQ(g_playScene, nullptr);
    EXPECT_EQ(g_level, nullptr);
    ASSERT_NE(g_pickerMenu, nullptr);
    EXPECT_EQ(g_pickerMenu->m_header->getString(), "Novice - completed 2 of 100");
    EXPECT_NE(g_pickerMenu->m_buttons[0]->getChildByName("medal-pgold-64"), nullptr);
    EXPECT_NE(g_pickerMenu->m_buttons[1]->getChildByName("medal-pgold-64"), nullptr);
    int open = 0;
    for (const LevelButton* b : g_pickerMenu->m_buttons) open += b->m_available;
    EXPECT_EQ(open, 6);
    EXPECT_EQ(g_pickerMenu->m_glowButton, g_pickerMenu->m_buttons[1]);
    ASSERT_TRUE(readBack(disk));
    EXPECT_EQ(disk.m_records[puzzleOf(0, 1, false)].medal, MEDAL_GOLD);
    EXPECT_EQ(disk.m_allowedLevels[0], 6);
    EXPECT_EQ(disk.m_inLevel, 0);

    // A puzzle left before its first move goes straight back to the picker.
    tapNode(g_pickerMenu->m_buttons[2]);
    ASSERT_TRUE(settle(base + 3));
    ASSERT_TRUE(stepUntil([] { return g_level && g_level->m_uiMode == MODE_IDLE; }, 300));
    headless().pressKey(KeyCode::KEY_BACK);
    ASSERT_TRUE(settle(base + 2));
    step(2);
    EXPECT_EQ(g_playScene, nullptr);
    EXPECT_EQ(g_level, nullptr);
    EXPECT_EQ(g_pickerMenu->m_glowButton, g_pickerMenu->m_buttons[2]);

    // Back through the difficulty menu to the main menu, which wakes up again.
    tapNode(g_pickerMenu->m_backButton);
    ASSERT_TRUE(settle(base + 1));
    tapNode(g_diffMenu->m_backButton);
    ASSERT_TRUE(settle(base));
    step(20);
    EXPECT_EQ(g_pickerMenu, nullptr);
    EXPECT_EQ(g_diffMenu, nullptr);
    EXPECT_FALSE(menu->m_busy);
    EXPECT_NE(menu->m_demoLevel, nullptr);
}

TEST_F(HelloWorldTest, ASolutionViewAndATurnLeaveTheEndScreenWithItsOwnFigures) {
    g_state->m_bombs = 1;
    // The question before the first view has tests of its own (SolutionQuestionTest).
    g_state->m_skipSolutionQuestion = 1;
    openMenu();
    const std::size_t base = stackSize();
    open(PickerMenu::createScene());
    tapNode(g_pickerMenu->m_buttons.front());
    ASSERT_TRUE(settle(base + 2));
    ASSERT_TRUE(stepUntil([] { return g_level->m_uiMode == MODE_IDLE; }, 300));
    const int target = g_level->m_targetMoves;
    tapButton(g_level->m_btnBomb);
    ASSERT_TRUE(stepUntil([] { return g_levelEndMenu != nullptr; }, 600));
    EndMenu* end = g_levelEndMenu;
    ASSERT_TRUE(stepUntil([end] { return end->m_phase == EndMenu::kPhaseIdle; }, 600));
    step(40);

    tapNode(end->m_solutionButton);
    ASSERT_TRUE(settle(base + 4));
    ASSERT_NE(g_level, nullptr);
    EXPECT_EQ(g_level->m_type, LEVEL_SOLUTION);
    EXPECT_FALSE(end->m_replayButton->isEnabled());
    ProgressRecord disk;
    ASSERT_TRUE(readBack(disk));
    EXPECT_EQ(disk.m_records[puzzleOf(0, 0, false)].lockout, 5);
    EXPECT_EQ(disk.m_inLevel, 0) << "watching the solution is not a puzzle in play";
    EXPECT_EQ(g_state->m_inLevel, 0);

    // The device turns while the solution plays; the end screen, uncovered when the solution
    // view closes, rebuilds from the figures it copied and not from a level that is gone.
    rotate(1280, 720);
    ASSERT_TRUE(stepUntil([&] { return stackSize() == base + 3 && !Director::instance().isInTransition(); }, 60 * 90));
    step(3);
    EXPECT_EQ(g_levelEndMenu, end);
    EXPECT_TRUE(end->m_landscape);
    const auto lineText = [](const Node* line) {
        std::string s;
        for (const Node* child : line->getChildren()) {
            if (const auto* label = dynamic_cast<const Label*>(child)) s += label->getString();
        }
        return s;
    };
    EXPECT_EQ(lineText(end->m_movesLabel), "Moves: " + std::to_string(target));
    EXPECT_EQ(lineText(end->m_targetLabel), "Target: " + std::to_string(target));
    EXPECT_NE(end->m_replayButton->getChildByName("padlock"), nullptr) << "replay stays locked after the rebuild";
}

}  // namespace

namespace {

TEST_F(HelloWorldTest, PicturesForReview) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        restartMenus(shape.width, shape.height, true);
        for (int i = 0; i < 5; ++i) g_state->m_achievements[i] = 1;
        ASSERT_NE(openMenu(), nullptr);
        // Mid-demo: the board has slid in and the first moves are made.
        step(240);
        savePicture(std::string("main-menu-") + shape.name);
        open(DiffMenu::createScene());
        step(20);
        savePicture(std::string("difficulty-menu-") + shape.name);
    }
}

}  // namespace
