// The level end screen's result recording: the medal graded and stored with best moves and
// time, first completions (a bonus puzzle stays a bonus puzzle), replays and their upgrade
// trophies and streaks told apart by the puzzle itself, the gem and creatures found and their
// credits kept on disk whenever the screen is left, the lockout after a solution view, and the
// phases up to the buttons.
#include "MenuFixture.h"

#include "platform/app/Director.h"
#include "platform/events/KeyCode.h"
#include "platform/scene/Label.h"
#include "progress/Achievement.h"
#include "progress/State.h"
#include "progress/StateFile.h"
#include "screens/EndMenu.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"

#include <string>

namespace {

class EndMenuTest : public MenuFixture {
protected:
    // Makes the puzzle at (difficulty, level, bonus) the one in play, as the picker and the
    // play screen do.
    static int play(int difficulty, int level, bool bonus = false) {
        g_state->m_curDifficulty = difficulty;
        g_state->setPlayingLevel(level, bonus);
        const int puzzle = puzzleOf(difficulty, level, bonus);
        g_state->setPlayingQVRLevel(puzzle);
        return puzzle;
    }
    static LevelResult result(int difficulty, int moves, int target) {
        LevelResult r;
        r.difficulty = difficulty;
        r.moves = moves;
        r.targetMoves = target;
        r.gameTime = 42000;
        return r;
    }
    EndMenu* finish(const LevelResult& r) {
        open(EndMenu::createScene(r));
        EXPECT_NE(g_levelEndMenu, nullptr);
        return g_levelEndMenu;
    }
    // Leaves the end screen by the back key and lets the stack settle.
    void leave() {
        headless().pressKey(KeyCode::KEY_BACK);
        step(30);
    }
    ProgressRecord onDisk() {
        ProgressRecord record;
        EXPECT_TRUE(readBack(record));
        return record;
    }
    // Steps until the end screen reaches the phase, at most ten seconds.
    bool reach(const EndMenu* menu, int phase) {
        for (int i = 0; i < 600 && menu->m_phase != phase; ++i) step();
        return menu->m_phase == phase;
    }
    static std::string text(const Node* line) {
        std::string s;
        for (const Node* child : line->getChildren()) {
            if (const auto* label = dynamic_cast<const Label*>(child)) s += label->getString();
        }
        return s;
    }
};

TEST_F(EndMenuTest, TheMedalIsGradedAndStoredWithBestMovesAndTime) {
    struct Case {
        int difficulty, moves, target;
        int medal;
        bool perfect;
    } cases[] = {
        {0, 22, 20, 3, false}, {0, 23, 20, 2, false}, {0, 25, 20, 1, false}, {0, 20, 20, 3, true},
        {4, 49, 30, 3, false}, {4, 50, 30, 2, false}, {4, 90, 30, 1, false}, {2, 12, 14, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.difficulty) + ": " + std::to_string(c.moves) + " of " + std::to_string(c.target));
        restartMenus(720, 1280);
        const int puzzle = play(c.difficulty, 2);
        EndMenu* menu = finish(result(c.difficulty, c.moves, c.target));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->m_medal, c.medal);
        EXPECT_EQ(menu->m_perfect, c.perfect);
        const LevelInfo& stored = onDisk().m_records[puzzle];
        EXPECT_EQ(stored.completed, 1);
        EXPECT_EQ(stored.medal, c.medal);
        EXPECT_EQ(stored.perfect, c.perfect ? 1 : 0);
        EXPECT_EQ(stored.bestMoves, c.moves);
        EXPECT_EQ(stored.bestTime, 42000u);
        EXPECT_EQ(stored.category, c.difficulty);
        EXPECT_EQ(onDisk().m_allowedLevels[c.difficulty], 5) << "a first solve opens one more";
        EXPECT_EQ(g_state->m_inLevel, 0);
    }
}

TEST_F(EndMenuTest, ABonusPuzzlesFirstCompletionKeepsItABonusPuzzle) {
    solve(0, 19);
    g_state->m_bonusLevels[0] = 3;
    const int puzzle = play(0, 1, true);
    EndMenu* menu = finish(result(0, 20, 20));
    EXPECT_EQ(onDisk().m_records[puzzle].category, 5);
    EXPECT_EQ(g_state->giveTotalCompletedOfDifficulty(0), 19) << "Easy must not open on a bonus puzzle";
    EXPECT_EQ(g_state->giveTotalCompletedOfDifficulty(5), 1);
    EXPECT_FALSE(menu->m_diffUnlocked);
    EXPECT_EQ(g_state->m_bonusLevels[0], 3) << "nor does it earn a bonus puzzle";
}

TEST_F(EndMenuTest, TheTwentiethSolveAnnouncesTheNextDifficultyOnceTheButtonsAreIn) {
    solve(0, 19);
    play(0, 19);
    EndMenu* menu = finish(result(0, 30, 20));
    EXPECT_TRUE(menu->m_diffUnlocked);
    ASSERT_TRUE(reach(menu, EndMenu::kPhaseIdle));
    step(3);
    EXPECT_FALSE(menu->m_diffUnlocked);
    const std::vector<std::string> texts = messages();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Well done! A new difficulty is now open.");
    EXPECT_EQ(g_state->m_bonusLevels[0], 4) << "the twentieth solve also earns a bonus puzzle";
    EXPECT_EQ(onDisk().m_bonusLevels[0], 4);
}

TEST_F(EndMenuTest, UpgradeTrophiesAndStreaksCompareThePuzzleNotOnlyItsIndex) {
    // Bronze on Novice 12 is the last result; Easy 12 was solved before with bronze too.
    solve(1, 0);
    const int easy12 = puzzleOf(1, 11, false);
    g_state->giveLevelInfo(easy12).completed = 1;
    g_state->giveLevelInfo(easy12).medal = MEDAL_BRONZE;
    g_state->giveLevelInfo(easy12).bestMoves = 90;
    play(0, 11);
    finish(result(0, 40, 20));
    ASSERT_EQ(g_state->m_lastMedal, MEDAL_BRONZE);
    leave();
    play(1, 11);
    finish(result(1, 20, 20));
    EXPECT_EQ(g_state->m_achievements[11], 0) << "gold on another puzzle with the same index is no upgrade";
    leave();
    // The same puzzle again: now it is one.
    play(1, 11);
    g_state->m_lastMedal = MEDAL_BRONZE;
    finish(result(1, 20, 20));
    EXPECT_EQ(g_state->m_achievements[11], 1);
    EXPECT_EQ(onDisk().m_achievements[11], 1);
    leave();

    // Gold on Novice 12, then gold on bonus 12: two golds in a row on two puzzles.
    restartMenus(720, 1280);
    ASSERT_EQ(g_state->m_lastMedal, -1);
    g_state->m_bonusLevels[0] = 12;
    play(0, 11);
    finish(result(0, 20, 20));
    leave();
    EXPECT_EQ(g_state->m_medalStreak, 0);
    play(0, 11, true);
    finish(result(0, 20, 20));
    EXPECT_EQ(g_state->m_medalStreak, 1);
    EXPECT_EQ(g_state->m_achievements[18], 1);
    leave();
    // Replaying that bonus puzzle straight away continues no streak.
    play(0, 11, true);
    finish(result(0, 20, 20));
    EXPECT_EQ(g_state->m_medalStreak, 1);
    EXPECT_EQ(g_state->m_lastLevel, 11) << "the stored field still holds the level index";
}

TEST_F(EndMenuTest, CreaturesAndTheGemAreMarkedFoundAndTheirCreditsAreOnDiskAtOnce) {
    g_state->m_credits = 30;
    const int puzzle = play(0, 0);
    LevelResult r = result(0, 20, 20);
    r.creaturesFound = LevelResult::kFrog | LevelResult::kMole | LevelResult::kButterfly;
    r.gemCollected = true;
    r.creditsEarned = 8;
    EndMenu* menu = finish(r);
    const ProgressRecord disk = onDisk();
    const LevelInfo& info = disk.m_records[puzzle];
    EXPECT_EQ(info.frogFound, 1);
    EXPECT_EQ(info.ladybirdFound, 0);
    EXPECT_EQ(info.moleFound, 1);
    EXPECT_EQ(info.butterflyCaught, 1);
    EXPECT_EQ(info.gemFound, 1);
    EXPECT_EQ(disk.m_credits, 38) << "a killed app keeps what was found";
    // The screen still counts them in, one at a time.
    EXPECT_EQ(text(menu->m_creditsLabel), "Credits: 30");
    ASSERT_TRUE(reach(menu, 2));
    // The first credit comes 0.4 s in, the next ones every 0.2 s.
    step(45);
    const std::string during = text(menu->m_creditsLabel);
    EXPECT_NE(during, "Credits: 30");
    EXPECT_NE(during, "Credits: 38");
    ASSERT_TRUE(reach(menu, EndMenu::kPhaseButtons + 1));
    EXPECT_EQ(text(menu->m_creditsLabel), "Credits: 38");
    EXPECT_EQ(g_state->m_credits, 38);
}

TEST_F(EndMenuTest, LeavingDuringTheCountUpKeepsEveryCredit) {
    for (const int framesBeforeBack : {1, 40}) {
        SCOPED_TRACE(framesBeforeBack);
        restartMenus(720, 1280);
        g_state->m_credits = 10;
        play(0, 0);
        LevelResult r = result(0, 20, 20);
        r.creditsEarned = 6;
        finish(r);
        step(framesBeforeBack);
        leave();
        EXPECT_EQ(g_levelEndMenu, nullptr);
        EXPECT_EQ(g_state->m_credits, 16);
        EXPECT_EQ(onDisk().m_credits, 16);
    }
}

TEST_F(EndMenuTest, AHeldTouchCountsACreditPerFrame) {
    g_state->m_credits = 0;
    play(0, 0);
    LevelResult r = result(0, 20, 20);
    r.creditsEarned = 10;
    EndMenu* menu = finish(r);
    step(2);
    headless().touchBegan({10.0f, 10.0f});
    ASSERT_TRUE(reach(menu, 2));
    step(4);
    EXPECT_EQ(text(menu->m_creditsLabel), "Credits: 4");
    headless().touchEnded({10.0f, 10.0f});
}

TEST_F(EndMenuTest, CreditsStopAtTheFileLimitSoThatTheFileStillLoads) {
    g_state->m_credits = kCounterLimit - 2;
    play(0, 0);
    LevelResult r = result(0, 20, 20);
    r.creditsEarned = 6;
    EndMenu* menu = finish(r);
    EXPECT_EQ(onDisk().m_credits, kCounterLimit);
    ASSERT_TRUE(reach(menu, EndMenu::kPhaseIdle));
    EXPECT_EQ(text(menu->m_creditsLabel), "Credits: " + std::to_string(kCounterLimit));
}

TEST_F(EndMenuTest, AfterASolutionViewNothingIsRecordedAndReplayStaysLocked) {
    const int puzzle = play(0, 3);
    LevelInfo& info = g_state->giveLevelInfo(puzzle);
    info.completed = 1;
    info.medal = MEDAL_BRONZE;
    info.bestMoves = 50;
    info.lockout = 5;
    EndMenu* menu = finish(result(0, 20, 20));
    EXPECT_TRUE(menu->m_wasCompleted);
    const LevelInfo& stored = onDisk().m_records[puzzle];
    EXPECT_EQ(stored.medal, MEDAL_BRONZE);
    EXPECT_EQ(stored.bestMoves, 50);
    EXPECT_EQ(stored.perfect, 0);
    EXPECT_EQ(g_state->m_achievements[ACH_PERFECT_GOLD], 0);
    ASSERT_TRUE(reach(menu, EndMenu::kPhaseIdle));
    EXPECT_TRUE(menu->m_replayButton->isVisible());
    EXPECT_FALSE(menu->m_replayButton->isEnabled());
    EXPECT_NE(menu->m_replayButton->getChildByName("padlock"), nullptr);
    EXPECT_TRUE(menu->m_solutionButton->isEnabled());
}

TEST_F(EndMenuTest, TheButtonsComeInAfterTheCountUpAndNextRestsOnTheLastPuzzle) {
    play(0, 99);
    EndMenu* menu = finish(result(0, 30, 20));
    for (TButton* b : {menu->m_backButton, menu->m_replayButton, menu->m_solutionButton, menu->m_nextButton}) {
        EXPECT_FALSE(b->isVisible());
        EXPECT_FALSE(b->isEnabled());
    }
    ASSERT_TRUE(reach(menu, EndMenu::kPhaseIdle));
    EXPECT_TRUE(menu->m_backButton->isEnabled());
    EXPECT_TRUE(menu->m_replayButton->isEnabled());
    EXPECT_TRUE(menu->m_nextButton->isVisible());
    EXPECT_FALSE(menu->m_nextButton->isEnabled());
    EXPECT_EQ(menu->m_nextButton->getOpacity(), 128);
    EXPECT_EQ(text(menu->m_movesLabel), "Moves: 30");
    EXPECT_EQ(menu->m_replayButton->getName(), "Try Again");
}

TEST_F(EndMenuTest, TheFifthSolveShowsTheBonusBannerAndATurnSkipsToTheButtons) {
    solve(0, 4);
    play(0, 4);
    LevelResult r = result(0, 24, 20);
    r.creditsEarned = 2;
    g_state->m_credits = 0;
    EndMenu* menu = finish(r);
    EXPECT_EQ(onDisk().m_bonusLevels[0], 1) << "the bonus puzzle is saved with the result";
    ASSERT_TRUE(reach(menu, 4));
    ASSERT_NE(menu->m_bonusSprite, nullptr);
    rotate(1280, 720);
    EXPECT_TRUE(menu->m_landscape);
    EXPECT_EQ(menu->m_bonusSprite, nullptr);
    EXPECT_GE(menu->m_phase, EndMenu::kPhaseButtons);
    ASSERT_TRUE(reach(menu, EndMenu::kPhaseIdle));
    EXPECT_TRUE(menu->m_nextButton->isEnabled());
    EXPECT_EQ(text(menu->m_movesLabel), "Moves: 24");
    EXPECT_EQ(text(menu->m_targetLabel), "Target: 20");
    EXPECT_EQ(text(menu->m_creditsLabel), "Credits: 2");
    EXPECT_EQ(menu->m_message->getString(), "You won silver!");
}

TEST_F(EndMenuTest, ATurnDuringTheCountUpKeepsCountingWithTheButtonsStillHidden) {
    g_state->m_credits = 5;
    play(0, 0);
    LevelResult r = result(0, 20, 20);
    r.creditsEarned = 4;
    EndMenu* menu = finish(r);
    ASSERT_TRUE(reach(menu, 2));
    step(30);
    rotate(1280, 720);
    EXPECT_FALSE(menu->m_replayButton->isVisible());
    EXPECT_EQ(menu->m_phase, 2);
    ASSERT_TRUE(reach(menu, EndMenu::kPhaseIdle));
    EXPECT_EQ(text(menu->m_creditsLabel), "Credits: 9");
    EXPECT_TRUE(menu->m_replayButton->isVisible());
    EXPECT_EQ(onDisk().m_credits, 9);
}

}  // namespace

namespace {

TEST_F(EndMenuTest, PicturesForReview) {
    struct Medal {
        const char* name;
        int moves;
        bool before;
    } medals[] = {{"gold", 21, false}, {"bronze", 40, true}};
    for (const Shape& shape : kShapes) {
        for (const Medal& medal : medals) {
            SCOPED_TRACE(std::string(shape.name) + " " + medal.name);
            restartMenus(shape.width, shape.height, true);
            solve(0, 12);
            g_state->m_hints = 3;
            g_state->m_bombs = 1;
            play(0, medal.before ? 2 : 14);
            LevelResult r = result(0, medal.moves, 20);
            r.creditsEarned = 3;
            EndMenu* menu = finish(r);
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(reach(menu, EndMenu::kPhaseIdle));
            step(60);
            savePicture(std::string("level-end-") + medal.name + "-" + shape.name);
        }
    }
}

}  // namespace
