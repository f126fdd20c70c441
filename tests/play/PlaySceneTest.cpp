// The play scene driven as a player drives it: starting the picked puzzle, leaving before and
// after the first move, the quit and restart confirmations, turning the device in the middle of
// play, the next puzzle on the same scene, and the solution on a scene of its own.
#include "SceneFixture.h"

#include "engine/TackloEngine.h"
#include "play/LevelSave.h"
#include "play/PlayScene.h"
#include "platform/app/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "progress/State.h"
#include "screens/levelQuitLayer.h"
#include "screens/levelRestartLayer.h"
#include "ui/Button.h"
#include "ui/Megaphone.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The confirmation's darkening takes 0.6 s before answers count; a little more to be sure.
constexpr int kDarkeningFrames = 40;

class PlaySceneTest : public SceneFixture {
protected:
    // A null result means either no play scene or a scene without an open confirmation, so a test
    // that cares about the difference has to check g_playScene as well.
    [[nodiscard]] static Node* menuNode() {
        return g_playScene ? g_playScene->getChildByName("menunode") : nullptr;
    }
    // Counts the direct children by name because menuNode() hands back a single node and could not
    // show that a second confirmation had been stacked on the first.
    [[nodiscard]] static int menuNodes() {
        int count = 0;
        if (!g_playScene) return 0;
        for (const Node* child : g_playScene->getChildren()) count += child->getName() == "menunode" ? 1 : 0;
        return count;
    }
    // The base scene counts as well: 1 is the base scene alone, 2 adds the play scene and 3 adds
    // the solution's scene on top.
    [[nodiscard]] static std::size_t sceneCount() { return Director::instance().getSceneStackSize(); }

    // The progress record of the puzzle in play, as a new launch would read it from disk.
    static LevelInfo recordOnDisk(int puzzle) {
        // A separate State keeps the value held in g_state's memory out of the answer, so a change
        // that was made but not saved does not pass for a saved one.
        State fresh;
        return fresh.giveLevelInfo(puzzle);
    }

    // A failed ASSERT here returns from this helper only, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void tapAnswer(const char* caption) {
        Node* button = headless().find(caption);
        ASSERT_NE(button, nullptr) << "no " << caption << " button";
        // Half the width and half the height is the button's centre in its own coordinates;
        // converting it to world space keeps the tap on the button wherever its parents have been
        // placed. For a 200 by 80 button the local point is (100, 40).
        const Vec2 at = button->convertToWorldSpace({0.5f * button->getContentSize().width,
                                                     0.5f * button->getContentSize().height});
        headless().tap(at);
    }
};

TEST_F(PlaySceneTest, StartsThePuzzleTheProgressStateHasPicked) {
    struct Case {
        int difficulty;
        int level;
        bool bonus;
    } cases[] = {{0, 5, false}, {2, 17, false}, {1, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << "/" << c.level << (c.bonus ? " bonus" : ""));
        // Each case gets fresh globals; without this gameNumber() would not be sure to be 0 for
        // the second and third case.
        relaunch();
        Level* level = startPuzzle(c.difficulty, c.level, c.bonus);
        ASSERT_NE(level, nullptr);
        int puzzle = 0;
        double rating = 0.0;
        // The expected number comes from the engine's own lookup, so no puzzle numbers are written
        // into the test. Px_SetPuzzle counts difficulty and level from 1 while the cases count
        // from 0: case {2, 17} is asked for as 3 and 18.
        ASSERT_TRUE(TBengine.Px_SetPuzzle(c.difficulty + 1, c.level + 1, 100, 20, c.bonus, puzzle, rating));
        EXPECT_EQ(level->m_type, LEVEL_NORMAL);
        EXPECT_EQ(level->m_puzzleNumber, puzzle);
        EXPECT_EQ(live().m_puzzleNumber, puzzle);
        EXPECT_EQ(level->m_layer, g_playScene);
        EXPECT_EQ(level->m_boardNode, g_playScene->m_boardNode);
        EXPECT_EQ(g_playScene->gameNumber(), 0);
        EXPECT_EQ(g_state->m_inLevel, 1);
        EXPECT_TRUE(spritesMatchEngine());
    }
}

// Before the first move there is nothing to lose: the exit button and the back key leave at once.
TEST_F(PlaySceneTest, LeavingBeforeTheFirstMoveAsksNothing) {
    struct Case {
        const char* what;
        // Runs only after the case's puzzle has started. The lambdas look up g_level when called,
        // not when the table is built, because no level exists yet at that point and each case
        // makes a new one.
        std::function<void()> leave;
    } cases[] = {
        {"back key", [this] { pressBack(); }},
        {"exit button", [this] { tapButton(g_level->m_btnExit); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relaunch();
        ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
        ASSERT_EQ(sceneCount(), 2u);
        c.leave();
        EXPECT_EQ(menuNode(), nullptr);
        // The flag has to be down before the 30 frames below run; the scene and its level are
        // given those frames to go away.
        EXPECT_EQ(g_state->m_inLevel, 0);
        step(30);
        EXPECT_EQ(sceneCount(), 1u);
        EXPECT_EQ(g_playScene, nullptr);
        EXPECT_EQ(g_level, nullptr) << "the level outlived its scene";
        EXPECT_EQ(g_audio->m_music, 0) << "the menu music plays again";
    }
}

TEST_F(PlaySceneTest, AfterAMoveBackAsksFirstAndASecondBackOpensNothingMore) {
    ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
    ASSERT_NO_FATAL_FAILURE(playMove());
    // Kept to prove later that opening and declining the confirmation neither takes back nor adds
    // a move.
    const int position = live().m_historyPosition;
    pressBack();
    pressBack();
    EXPECT_EQ(menuNodes(), 1);
    ASSERT_NE(g_quitLayer, nullptr);
    EXPECT_TRUE(g_playScene->m_subMenu);
    EXPECT_TRUE(g_level->m_subMenuOpen);
    EXPECT_FALSE(g_quitLayer->m_active) << "the second back came during the darkening";
    // 40 frames cover the 0.6 s as long as a frame lasts at least 0.015 s. The single menu node
    // must still be there afterwards, now accepting answers.
    step(kDarkeningFrames);
    EXPECT_EQ(menuNodes(), 1);
    ASSERT_NE(g_quitLayer, nullptr);
    EXPECT_TRUE(g_quitLayer->m_active);

    // Back now answers no: the confirmation fades and play goes on where it was.
    pressBack();
    step(kDarkeningFrames);
    EXPECT_EQ(menuNode(), nullptr);
    EXPECT_EQ(g_quitLayer, nullptr);
    EXPECT_FALSE(g_playScene->m_subMenu);
    EXPECT_FALSE(g_level->m_subMenuOpen);
    EXPECT_EQ(live().m_historyPosition, position);
    EXPECT_EQ(g_level->m_uiMode, MODE_IDLE);
    EXPECT_EQ(sceneCount(), 2u);
}

TEST_F(PlaySceneTest, QuitConfirmationTakesAnswersOnlyOnceDarkAndOnce) {
    ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
    ASSERT_NO_FATAL_FAILURE(playMove());
    ASSERT_NO_FATAL_FAILURE(tapButton(g_level->m_btnExit));
    ASSERT_NE(g_quitLayer, nullptr);
    // The button can already be found and tapped while m_active is still false, so this tap
    // reaches the confirmation too early and must change neither the scene stack nor the in-level
    // flag.
    ASSERT_NO_FATAL_FAILURE(tapAnswer("Yes"));
    EXPECT_EQ(sceneCount(), 2u) << "yes during the darkening was taken";
    EXPECT_EQ(g_state->m_inLevel, 1);
    step(kDarkeningFrames);
    // The same tap again, with the darkening over as the only difference, so the earlier refusal
    // is down to timing and not to a tap that missed.
    ASSERT_NO_FATAL_FAILURE(tapAnswer("Yes"));
    EXPECT_EQ(g_state->m_inLevel, 0);
    step(30);
    EXPECT_EQ(sceneCount(), 1u);
    EXPECT_EQ(g_playScene, nullptr);
    EXPECT_EQ(g_level, nullptr);
}

TEST_F(PlaySceneTest, RestartAsksOnceAMoveWasMadeAndNotBefore) {
    ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
    // Called directly, not through the button, while the history is empty: the scene goes straight
    // into MODE_RESET_OUT without adding a menu node.
    g_playScene->openRestartMenu();
    EXPECT_EQ(menuNode(), nullptr) << "nothing to lose before the first move";
    EXPECT_EQ(g_level->m_uiMode, MODE_RESET_OUT);
    // The reset has to run out before the moves below, since it would otherwise still own the
    // level's mode when the finger comes down.
    ASSERT_TRUE(stepUntilMode(MODE_IDLE));

    // Two moves make the history position 2, so a restart that slipped through after the "No"
    // would show up as 0 in the check further down.
    ASSERT_NO_FATAL_FAILURE(playMoves(2));
    ASSERT_NO_FATAL_FAILURE(tapButton(g_level->m_btnRestart));
    ASSERT_NE(g_restartLayer, nullptr);
    EXPECT_NE(menuNode(), nullptr);
    step(kDarkeningFrames);
    ASSERT_NO_FATAL_FAILURE(tapAnswer("No"));
    // The answer is given: a yes while the confirmation fades out counts for nothing.
    ASSERT_NO_FATAL_FAILURE(tapAnswer("Yes"));
    step(kDarkeningFrames);
    EXPECT_EQ(menuNode(), nullptr);
    // Together with the position check this shows that the late "Yes" did not begin a reset:
    // neither its first mode nor its effect on the history is there.
    EXPECT_NE(g_level->m_uiMode, MODE_RESET_OUT);
    EXPECT_EQ(live().m_historyPosition, 2) << "no keeps the moves";
    ASSERT_TRUE(stepUntilMode(MODE_IDLE));

    // The second round opens the confirmation again after a declined one, so it also shows that
    // "No" left the button and the scene ready for another question.
    ASSERT_NO_FATAL_FAILURE(tapButton(g_level->m_btnRestart));
    step(kDarkeningFrames);
    ASSERT_NO_FATAL_FAILURE(tapAnswer("Yes"));
    step(kDarkeningFrames);
    EXPECT_EQ(menuNode(), nullptr);
    ASSERT_TRUE(stepUntilMode(MODE_IDLE));
    EXPECT_EQ(live().m_historyPosition, 0) << "yes starts the puzzle again";
    EXPECT_TRUE(spritesMatchEngine());
}

// Playing time counts the player's turn only: ten seconds with a confirmation, options or the
// shop over the board, or the seconds of a hint's replay, add nothing, and the clock runs on
// afterwards.
TEST_F(PlaySceneTest, PlayingTimeStandsStillWhileTheBoardIsCoveredOrAHintReplays) {
    constexpr int kCoveredFrames = 600;  // ten seconds
    constexpr int kPlayedFrames = 60;    // one second
    struct Case {
        const char* what;
        std::function<void()> cover;
        std::function<void()> uncover;
    } cases[] = {
        {"quit confirmation",
         [this] {
             pressBack();
             step(kCoveredFrames);
         },
         [this] { ASSERT_NO_FATAL_FAILURE(tapAnswer("No")); }},
        {"options",
         [this] {
             ASSERT_NO_FATAL_FAILURE(tapButton(g_level->m_btnOptions));
             step(kCoveredFrames);
         },
         [this] { pressBack(); }},
        {"shop",
         [this] {
             g_state->m_hints = 0;
             ASSERT_NO_FATAL_FAILURE(tapButton(g_level->m_btnHint));
             step(kCoveredFrames);
         },
         [this] { pressBack(); }},
        {"hint",
         [this] {
             g_state->m_hints = 1;
             ASSERT_NO_FATAL_FAILURE(tapButton(g_level->m_btnHint));
             ASSERT_EQ(g_level->m_uiMode, MODE_HINT_OUT);
             int frames = 0;
             for (; frames < 1800 && g_level->m_uiMode != MODE_IDLE; ++frames) step();
             ASSERT_GT(frames, 120) << "the replay is too short to show anything";
         },
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relaunch();
        ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
        ASSERT_NO_FATAL_FAILURE(playMoves(2));
        const int before = g_level->m_gameTime;
        ASSERT_NO_FATAL_FAILURE(c.cover());
        ASSERT_NO_FATAL_FAILURE(c.uncover());
        // A confirmation fades out before the board takes touches again.
        for (int i = 0; i < 120 && (g_level->m_subMenuOpen || g_level->m_uiMode != MODE_IDLE); ++i) step();
        ASSERT_EQ(Director::instance().getRunningScene(), g_playScene->getScene());
        const int uncovered = g_level->m_gameTime;
        EXPECT_LT(uncovered - before, 1000) << "the covered seconds counted as playing time";
        step(kPlayedFrames);
        EXPECT_NEAR(g_level->m_gameTime - uncovered, 1000, 50) << "the clock runs on in the player's turn";
    }
}

// Either confirmation is answered from the keyboard as its buttons answer it, and only once dark:
// with Y and N, or (a player without a mouse, a gamepad whose A is Enter) with the focus keys:
// Tab lands on an answer, the arrows move between them and Enter presses the one focused. Before,
// the focus keys went to the confirmation's empty screen menu.
TEST_F(PlaySceneTest, TheKeyboardAnswersTheConfirmations) {
    struct Case {
        const char* how;
        std::vector<KeyCode> no;
        std::vector<KeyCode> yesEarly;  // while the screen darkens
        std::vector<KeyCode> yes;       // once dark
    } cases[] = {
        {"Y and N", {KeyCode::KEY_N}, {KeyCode::KEY_Y}, {KeyCode::KEY_Y}},
        {"the focus and Enter", {KeyCode::KEY_TAB, KeyCode::KEY_RIGHT_ARROW, KeyCode::KEY_ENTER},
         {KeyCode::KEY_TAB, KeyCode::KEY_ENTER}, {KeyCode::KEY_ENTER}},
    };
    auto keys = [this](const std::vector<KeyCode>& codes) {
        for (const KeyCode k : codes) {
            headless().keyPressed(k);
            headless().keyReleased(k);
            step();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        relaunch();
        ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
        ASSERT_NO_FATAL_FAILURE(playMoves(2));
        keys({KeyCode::KEY_R});
        ASSERT_NE(g_restartLayer, nullptr) << "R opens the restart confirmation, as its button";
        step(kDarkeningFrames);
        keys(c.no);
        step(kDarkeningFrames);
        EXPECT_EQ(menuNode(), nullptr);
        EXPECT_EQ(live().m_historyPosition, 2) << "no keeps the moves";
        ASSERT_TRUE(stepUntilMode(MODE_IDLE));

        pressBack();
        ASSERT_NE(g_quitLayer, nullptr);
        keys(c.yesEarly);
        EXPECT_EQ(g_state->m_inLevel, 1) << "an answer during the darkening is not taken";
        step(kDarkeningFrames);
        keys(c.yes);
        EXPECT_EQ(g_state->m_inLevel, 0) << "yes leaves the puzzle";
        step(30);
        EXPECT_EQ(g_playScene, nullptr);
    }
}

// Turning the device rebuilds the buttons, the board and the sprites at the new size; the
// position, the play mode (but a drag) and the counters stay as they were.
TEST_F(PlaySceneTest, TurningTheDeviceMidPlayKeepsPositionModeAndCounters) {
    struct Case {
        const char* what;
        std::function<void()> reach;
        bool fingerDown;
    } cases[] = {
        {"mid-drag",
         [this] {
             CGameSpecificMove move;
             ASSERT_TRUE(pickMove(false, move));
             ASSERT_NO_FATAL_FAILURE(holdGroupOf(move, {0.3f * g_level->m_cellSize, 0.0f}));
             ASSERT_EQ(g_level->m_uiMode, MODE_DRAG);
         },
         true},
        {"mid-hint",
         [this] {
             g_state->m_hints = 2;
             ASSERT_NO_FATAL_FAILURE(tapButton(g_level->m_btnHint));
             ASSERT_TRUE(stepUntilMode(MODE_REPLAY_SLIDE));
             step(2);
         },
         false},
        {"a reward text rising",
         [this] {
             const Vec2 at = cellCentre(1, 1);
             g_level->initFloater(at.x, at.y, 0);
             for (int i = 0; i < 20; ++i) g_level->initSparkle(1, false);
             step(2);
         },
         false},
        {"confirmation open",
         [this] {
             pressBack();
             step(10);
             ASSERT_NE(menuNode(), nullptr);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relaunch();
        ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
        ASSERT_NO_FATAL_FAILURE(playMoves(2));
        ASSERT_NO_FATAL_FAILURE(c.reach());
        const std::vector<std::uint8_t> engine = engineBytes();
        const int mode = g_level->m_uiMode;
        const int moves = g_level->m_moves;
        const int hints = g_level->m_hintsUsed;
        const int gameTime = g_level->m_gameTime;
        const Node* oldBoard = g_playScene->m_boardNode;
        const Button* oldHint = g_level->m_btnHint;

        ASSERT_NO_FATAL_FAILURE(turn(1280, 720));
        step();
        EXPECT_TRUE(g_system->isLandscape());
        EXPECT_EQ(engineBytes(), engine);
        // A held piece is let go on turning (the drag's measures are in the old cell size);
        // the finger has to lift before it takes another.
        EXPECT_EQ(g_level->m_uiMode, mode == MODE_DRAG ? MODE_WAIT_RELEASE : mode);
        EXPECT_EQ(g_level->m_moves, moves);
        EXPECT_EQ(g_level->m_hintsUsed, hints);
        EXPECT_EQ(g_level->m_gameTime, gameTime);
        EXPECT_NE(g_playScene->m_boardNode, oldBoard);
        EXPECT_EQ(g_level->m_boardNode, g_playScene->m_boardNode);
        EXPECT_NE(g_level->m_btnHint, oldHint);
        EXPECT_GT(g_level->m_btnHint->m_posX, 0.5f * g_system->renderWidth()) << "the hint button is in the right column";
        EXPECT_EQ(menuNode(), nullptr);
        EXPECT_FALSE(g_playScene->m_subMenu);
        EXPECT_FALSE(g_level->m_subMenuOpen);

        // Play goes on, on the new board, and survives turning back.
        if (c.fingerDown) release();
        ASSERT_TRUE(stepUntilMode(MODE_IDLE));
        step();
        EXPECT_TRUE(spritesMatchEngine());
        ASSERT_NO_FATAL_FAILURE(turn(720, 1280));
        step(60);
        EXPECT_FALSE(g_system->isLandscape());
        EXPECT_TRUE(spritesMatchEngine());
        ASSERT_NO_FATAL_FAILURE(playMove());
    }
}

// A plain move whose piece has exactly one free cell that way.
bool pickOneCellMove(CGameSpecificMove& move) {
    CGameSpecificMove* list = nullptr;
    const int count = TBengine.Px_GenerateMoves(EUserSide, &list);
    for (int i = 0; i < count; ++i) {
        CGameSpecificMove candidate = list[i];
        if (candidate.m_join == 0 && TBengine.Px_HowManyTimes(EUserSide, candidate) == 1) {
            move = candidate;
            return true;
        }
    }
    return false;
}

// Whether every move of the history up to the live position is legal where it is played.
bool historyIsLegal() {
    static CGameState s_kept;
    s_kept = TBengine.m_gameState;
    bool legal = true;
    for (int i = 0; i < s_kept.m_historyPosition && legal; ++i) {
        TBengine.Px_RepositionGame(EUserSide, i);
        CGameSpecificMove move = TBengine.m_gameState.m_history[i];
        legal = TBengine.Px_IsMoveLegal(EUserSide, move);
    }
    TBengine.m_gameState = s_kept;
    return legal;
}

// A piece held at its one free cell when the device turns, one way and back: the cell size
// changes under the drag (the board's cells shrink one way and grow the other), yet the piece
// ends on a legal cell, the history holds only legal moves, the counter agrees with it, and one
// take-back brings the start back.
TEST_F(PlaySceneTest, TurningWithAPieceHeldAtItsLimitPlaysOnlyLegalMoves) {
    struct Case {
        const char* what;
        int width;
        int height;
    } cases[] = {{"upright, turned on its side", 720, 1280}, {"on its side, turned upright", 1280, 720}};
    float cellSizes[2][2] = {};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delete g_level;
        g_level = nullptr;
        playScreen(c.width, c.height);
        showBaseScene();
        ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
        std::uint8_t startBoard[sizeof live().m_board];
        std::memcpy(startBoard, live().m_board, sizeof startBoard);
        CGameSpecificMove move;
        ASSERT_TRUE(pickOneCellMove(move)) << "no piece with a single free cell";
        // Dragged past its limit, the piece stands at its one free cell.
        ASSERT_NO_FATAL_FAILURE(holdGroupOf(move, wayOf(move.m_delta, 1.8f)));
        ASSERT_EQ(g_level->m_uiMode, MODE_DRAG);
        cellSizes[n][0] = g_level->m_cellSize;
        ASSERT_NO_FATAL_FAILURE(turn(c.height, c.width));
        step();
        cellSizes[n][1] = g_level->m_cellSize;
        release();
        ASSERT_TRUE(stepUntilMode(MODE_IDLE));
        step();
        EXPECT_EQ(live().m_historyPosition, 1) << "the piece settles on the cell it covered";
        EXPECT_TRUE(historyIsLegal());
        EXPECT_EQ(g_level->m_moves, live().m_historyPosition);
        EXPECT_TRUE(spritesMatchEngine());
        ASSERT_NO_FATAL_FAILURE(tapButton(g_level->m_btnRewind));
        ASSERT_TRUE(stepUntilMode(MODE_IDLE));
        EXPECT_EQ(live().m_historyPosition, 0);
        EXPECT_EQ(std::memcmp(live().m_board, startBoard, sizeof startBoard), 0)
            << "one take-back did not bring the start back";
        ++n;
    }
    EXPECT_NE(cellSizes[0][0], cellSizes[0][1]) << "the turn left the cell size as it was";
    EXPECT_EQ(cellSizes[0][1], cellSizes[1][0]);
    EXPECT_EQ(cellSizes[0][0], cellSizes[1][1]);
}

// Whatever the screen worked out, a move the engine calls illegal never enters the history.
TEST_F(PlaySceneTest, AnIllegalMoveReachingThePlayLoopIsDropped) {
    ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
    ASSERT_NO_FATAL_FAILURE(playMove());
    CGameSpecificMove illegal;
    bool found = false;
    for (int key = 1; key <= live().m_shapeCount && !found; ++key) {
        for (const int delta : {1, -1, kGridStride, -kGridStride}) {
            CGameSpecificMove trial(live().m_shapes[key].m_key, static_cast<signed char>(delta));
            if (!TBengine.Px_IsMoveLegal(EUserSide, trial)) {
                illegal = trial;
                found = true;
                break;
            }
        }
    }
    ASSERT_TRUE(found);
    const std::vector<std::uint8_t> before = engineBytes();
    g_level->m_move = illegal;
    g_level->m_tackloPending = false;
    g_level->m_slideDist = static_cast<int>(g_level->m_cellSize);
    g_level->m_uiMode = MODE_SETTLE;
    step();
    EXPECT_EQ(g_level->m_uiMode, MODE_IDLE);
    EXPECT_EQ(live().m_historyPosition, 1);
    EXPECT_EQ(std::memcmp(engineBytes().data(), before.data(), sizeof(CGameState)), 0) << "the illegal move was played";
    EXPECT_TRUE(historyIsLegal());
}

TEST_F(PlaySceneTest, NextAndReplayStartOnTheSameScene) {
    ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
    ASSERT_NO_FATAL_FAILURE(playMoves(2));
    // Kept so that the later checks can tell a reused scene from a new one that has taken its
    // place in g_playScene.
    PlayScene* scene = g_playScene;
    const int first = g_level->m_puzzleNumber;

    // The picked level has not been advanced, so the same puzzle starts again. The game number
    // goes from 0 to 1 and the two moves made before are gone from the history.
    scene->startNextLevel(LEVEL_NORMAL);
    ASSERT_NE(g_level, nullptr);
    EXPECT_EQ(scene->gameNumber(), 1);
    EXPECT_EQ(g_level->m_puzzleNumber, first) << "replay";
    EXPECT_EQ(live().m_historyLength, 0);
    ASSERT_TRUE(stepUntilMode(MODE_IDLE));

    // Advancing the picked level is the caller's step; startNextLevel() then starts level 6 where
    // kJoinLevel is 5, and the game number reaches 2.
    g_state->incPlayingLevel();
    scene->startNextLevel(LEVEL_NORMAL);
    ASSERT_NE(g_level, nullptr);
    EXPECT_EQ(scene->gameNumber(), 2);
    EXPECT_EQ(g_level->m_level, kJoinLevel + 1);
    EXPECT_EQ(g_level->m_layer, scene);
    EXPECT_EQ(g_playScene, scene);
    ASSERT_TRUE(stepUntilMode(MODE_IDLE));
    step(60);
    EXPECT_TRUE(spritesMatchEngine());
    ASSERT_NO_FATAL_FAILURE(playMove());
}

// The solution is shown on a scene pushed over the end screen; the puzzle is locked out at
// once and the lockout saved; leaving the view deletes its level and keeps the play scene.
TEST_F(PlaySceneTest, TheSolutionIsShownOnItsOwnScene) {
    struct Case {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"finger held", [this] {
             // Forty frames pass between touch down and touch up, which makes this a held finger
             // and not a tap.
             headless().touchBegan({10.0f, 10.0f});
             step(40);
             headless().touchEnded({10.0f, 10.0f});
         }},
        {"back key", [this] { pressBack(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relaunch();
        ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
        ASSERT_NO_FATAL_FAILURE(playMove());
        PlayScene* played = g_playScene;
        // Read before startSolution(), because from then on g_level points at the solution's level
        // and no longer at the one played.
        const int puzzle = g_level->m_puzzleNumber;

        PlayScene::startSolution();
        ASSERT_NE(g_level, nullptr);
        EXPECT_EQ(g_level->m_type, LEVEL_SOLUTION);
        EXPECT_NE(g_level->m_layer, played);
        // g_level and g_playScene part ways here: the level is the solution's, while the scene
        // pointer stays on the play scene beneath it.
        EXPECT_EQ(g_playScene, played);
        // Memory and disk are checked separately, because a lockout set only in g_state would be
        // lost if the program ended during the solution.
        EXPECT_EQ(g_state->giveLevelInfo(puzzle).lockout, 5);
        EXPECT_EQ(recordOnDisk(puzzle).lockout, 5) << "the lockout is saved at once";
        step(40);
        EXPECT_EQ(sceneCount(), 3u);
        EXPECT_GT(live().m_historyLength, 0) << "the stored solution is in the history";
        // The stored moves are played without any touch; reaching MODE_AUTO_SLIDE proves that the
        // playback has begun before the view is left.
        ASSERT_TRUE(stepUntilMode(MODE_AUTO_SLIDE));

        c.leave();
        step(60);
        EXPECT_EQ(sceneCount(), 2u);
        EXPECT_EQ(g_level, nullptr) << "the solution's level went with its scene";
        EXPECT_EQ(g_playScene, played);
    }
}

// A level that reports its end is deleted by the scene and forgotten at once: the next progress
// write, the back key and the next frames must not reach it.
TEST_F(PlaySceneTest, ALevelThatReportsItsEndIsDeletedAndForgotten) {
    ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
    ASSERT_NO_FATAL_FAILURE(playMove());
    // The baseline is written while the level is alive and one move in, so the in-level file holds
    // a real position to compare with after the level is gone.
    const std::vector<std::uint8_t> saved = saveProgress();
    // Setting the flag by hand stands for the level reporting its end; the scene acts on it in the
    // next frame, after which g_level must be null.
    g_level->m_stepDone = true;
    step();
    ASSERT_EQ(g_level, nullptr);
    EXPECT_EQ(saveProgress(), saved) << "nothing may be saved from a deleted level";
    step(10);
    pressBack();
    step(30);
    EXPECT_EQ(sceneCount(), 1u) << "back without a level leaves the scene";
}

// A progress file that cannot be written when the solution is shown: the player is told.
TEST_F(PlaySceneTest, AFailedSaveOfTheLockoutIsNoticed) {
    ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
    ASSERT_NO_FATAL_FAILURE(playMove());
    FileUtils::SystemCalls failing = FileUtils::realSystemCalls();
    failing.fsync = [](int) {
        errno = ENOSPC;
        return -1;
    };
    FileUtils::instance().setSystemCalls(failing);
    PlayScene::startSolution();
    FileUtils::instance().setSystemCalls(FileUtils::realSystemCalls());
    step(60);
    EXPECT_TRUE(g_megaphone->m_saveFailureShown);
}

}  // namespace
