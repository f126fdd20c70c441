// The in-level file: a puzzle quit mid-play comes back where the player was with the same
// engine image, also through a link, whose leftovers are cleared beside its target; files the
// game cannot use are set aside and the puzzle starts afresh; a failed
// write keeps the earlier file; a save during an animation leaves the play untouched; one
// position makes one image; and without a live puzzle in play nothing is written.
#include "SceneFixture.h"

#include "engine/TackloEngine.h"
#include "play/InLevelImage.h"
#include "play/LevelSave.h"
#include "play/PlayScene.h"
#include "platform/files/BackgroundWriter.h"
#include "platform/files/FileUtils.h"
#include "progress/State.h"
#include "../platform_services/MemoryCap.h"
#include "ui/Megaphone.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>

#include <unistd.h>

namespace {

class LevelSaveTest : public SceneFixture {
protected:
    void TearDown() override {
        FileUtils::instance().setSystemCalls(FileUtils::realSystemCalls());
        SceneFixture::TearDown();
    }

    // The puzzle restored on a new launch from what the last one saved.
    void relaunchAndRestore() {
        relaunch();
        PlayScene::restoreGame();
        ASSERT_NE(g_level, nullptr);
        ASSERT_TRUE(stepUntilMode(MODE_IDLE));
    }

    static bool atStart() { return live().m_historyLength == 0 && live().m_historyPosition == 0; }

    // Turns the image's first move into one its piece cannot make from the start position:
    // the image check cannot see that, only a replay under the move rules can.
    static void makeFirstMoveIllegal(std::vector<std::uint8_t>& bytes) {
        const std::size_t at = sizeof(CGameStateSave) + 2 * sizeof(std::int32_t);
        CGameSpecificMove first;
        std::memcpy(&first, bytes.data() + at, sizeof first);
        TBengine.Px_RepositionGame(EUserSide, 0);
        for (const int delta : {1, -1, kGridStride, -kGridStride}) {
            CGameSpecificMove trial(first.m_key, static_cast<signed char>(delta));
            if (!TBengine.Px_IsMoveLegal(EUserSide, trial)) {
                first.m_delta = static_cast<std::int8_t>(delta);
                std::memcpy(bytes.data() + at, &first, sizeof first);
                return;
            }
        }
        ADD_FAILURE() << "the first move's piece can move every way";
    }
};

// Each way of leaving a puzzle mid-play: the next launch is where the player was (moves taken
// back stay taken back, as there is no way to play them again), and saving it again gives the
// very same bytes.
TEST_F(LevelSaveTest, APuzzleQuitMidPlayResumesWhereThePlayerWas) {
    struct Case {
        const char* what;
        int plainMoves;
        bool join;
        int takeBacks;
    } cases[] = {
        {"after moves", 4, false, 0},
        {"after take-backs", 4, false, 2},
        {"after a join", 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relaunch();
        ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
        if (c.join) {
            ASSERT_NO_FATAL_FAILURE(playMove(true));
        }
        ASSERT_NO_FATAL_FAILURE(playMoves(c.plainMoves));
        for (int i = 0; i < c.takeBacks; ++i) {
            ASSERT_NO_FATAL_FAILURE(tapButton(g_level->m_btnRewind));
            ASSERT_TRUE(stepUntilMode(MODE_IDLE));
        }
        const int position = live().m_historyPosition;
        ASSERT_EQ(position, live().m_historyLength - c.takeBacks);
        std::uint8_t groups[kPieceSlots];
        std::memcpy(groups, live().m_groupMap, sizeof groups);
        const std::vector<std::uint8_t> saved = saveProgress();
        ASSERT_EQ(saved.size(), static_cast<std::size_t>(kSaveImageBytes));

        ASSERT_NO_FATAL_FAILURE(relaunchAndRestore());
        EXPECT_EQ(live().m_historyLength, position) << "the moves taken back came back";
        EXPECT_EQ(live().m_historyPosition, position);
        if (c.join) {
            EXPECT_EQ(std::memcmp(groups, live().m_groupMap, sizeof groups), 0) << "the join was lost";
        }
        EXPECT_TRUE(FileUtils::instance().isFileExist(inLevelFile())) << "a kill before the next save would lose it";
        EXPECT_TRUE(spritesMatchEngine());
        EXPECT_EQ(saveProgress(), saved);
    }
}

// The file stays after a restore, so a second launch (the first one killed before it saved
// anything) resumes the same position.
TEST_F(LevelSaveTest, RestoringTwiceResumesTheSamePositionBothTimes) {
    ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
    ASSERT_NO_FATAL_FAILURE(playMoves(3));
    ASSERT_FALSE(saveProgress().empty());
    ASSERT_NO_FATAL_FAILURE(relaunchAndRestore());
    EXPECT_EQ(live().m_historyPosition, 3);
    ASSERT_NO_FATAL_FAILURE(relaunchAndRestore());
    EXPECT_EQ(live().m_historyPosition, 3);
    EXPECT_TRUE(keptAside().empty());
}

// A position file kept as a link elsewhere: a save killed in the middle left its temporary file
// beside the link's target, where the save makes it, and the next launch clears it there.
TEST_F(LevelSaveTest, ALeftoverBesideALinkedFilesTargetIsClearedAtStart) {
    ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
    ASSERT_NO_FATAL_FAILURE(playMoves(2));
    const std::vector<std::uint8_t> saved = saveProgress();
    ASSERT_FALSE(saved.empty());
    const std::string elsewhere = g_system->m_internalPath + "elsewhere/";
    ASSERT_TRUE(FileUtils::instance().createDirectory(elsewhere));
    const std::string target = elsewhere + "position";
    writeBytes(target, saved);
    ASSERT_TRUE(FileUtils::instance().removeFile(inLevelFile()));
    ASSERT_EQ(::symlink(target.c_str(), inLevelFile().c_str()), 0);
    writeBytes(target + FileUtils::kTempSuffix + "a1b2c3", {1, 2, 3});
    writeBytes(elsewhere + "notes" + FileUtils::kTempSuffix + "keep", {4});

    ASSERT_NO_FATAL_FAILURE(relaunchAndRestore());
    EXPECT_EQ(live().m_historyPosition, 2);
    EXPECT_EQ(FileUtils::instance().listDirectory(elsewhere),
              (std::vector<std::string>{"notes" + std::string(FileUtils::kTempSuffix) + "keep", "position"}));
}

// A file the game cannot use leaves the puzzle at its start, and is kept, not lost.
TEST_F(LevelSaveTest, AnUnusableFileIsKeptAsideAndThePuzzleStartsAfresh) {
    using Bytes = std::vector<std::uint8_t>;
    const auto put32 = [](Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        int playLevel;  // the level the progress state says is in play
    } cases[] = {
        {"52,491 bytes", [](Bytes& b) { b.pop_back(); }, kJoinLevel},
        {"52,493 bytes", [](Bytes& b) { b.push_back(0); }, kJoinLevel},
        {"truncated", [](Bytes& b) { b.resize(b.size() / 3); }, kJoinLevel},
        {"empty", [](Bytes& b) { b.clear(); }, kJoinLevel},
        {"shape count out of range",
         [&](Bytes& b) { put32(b, offsetof(CGameStateSave, m_shapeCount), 0x40000000); }, kJoinLevel},
        {"history length out of range",
         [&](Bytes& b) { put32(b, sizeof(CGameStateSave), kMaxHistory + 1); }, kJoinLevel},
        {"a start board bit flipped", [](Bytes& b) { b[offsetof(CGameStateSave, m_board) + 14] ^= 0x01; }, kJoinLevel},
        {"a first move that is not legal", [](Bytes& b) { makeFirstMoveIllegal(b); }, kJoinLevel},
        {"another puzzle", [](Bytes&) {}, kJoinLevel + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relaunch();
        ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
        ASSERT_NO_FATAL_FAILURE(playMoves(2));
        Bytes bytes = saveProgress();
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kSaveImageBytes));
        c.damage(bytes);
        writeBytes(inLevelFile(), bytes);
        g_state->setPlayingLevel(c.playLevel, false);
        (void)g_state->writeStateFile();
        // writeStateFile saved the position again; put the damaged bytes back over it.
        writeBytes(inLevelFile(), bytes);

        ASSERT_NO_FATAL_FAILURE(relaunchAndRestore());
        EXPECT_TRUE(atStart());
        EXPECT_EQ(g_level->m_level, c.playLevel);
        EXPECT_TRUE(spritesMatchEngine());
        const std::vector<std::string> aside = keptAside();
        ASSERT_EQ(aside.size(), 1u);
        const std::string dir = inLevelFile().substr(0, inLevelFile().find_last_of('/') + 1);
        EXPECT_EQ(readBytes(dir + aside[0]), bytes) << "the file kept aside is the one that was read";
        EXPECT_FALSE(FileUtils::instance().isFileExist(inLevelFile()));
        for (const std::string& name : aside) (void)FileUtils::instance().removeFile(dir + name);
    }
}

// A file of a gigabyte is refused by its size before a byte of it is read, and kept aside.
TEST_F(LevelSaveTest, AHugeFileIsRefusedUnread) {
    ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
    ASSERT_NO_FATAL_FAILURE(playMoves(2));
    ASSERT_FALSE(saveProgress().empty());
    ASSERT_EQ(::truncate(inLevelFile().c_str(), 1LL << 30), 0);
    relaunch();
    {
        const MemoryCap cap(512ULL << 20);
        PlayScene::restoreGame();
    }
    ASSERT_TRUE(stepUntilMode(MODE_IDLE));
    EXPECT_TRUE(atStart());
    const std::vector<std::string> aside = keptAside();
    ASSERT_EQ(aside.size(), 1u);
    const std::string dir = inLevelFile().substr(0, inLevelFile().find_last_of('/') + 1);
    EXPECT_EQ(FileUtils::instance().fileSize(dir + aside[0]), 1LL << 30);
    (void)FileUtils::instance().removeFile(dir + aside[0]);
}

TEST_F(LevelSaveTest, AFailedWriteKeepsTheEarlierFileAndTellsThePlayer) {
    struct Case {
        const char* what;
        FileUtils::SystemCalls calls;
    };
    FileUtils::SystemCalls diskFull = FileUtils::realSystemCalls();
    diskFull.write = [](int, const void*, std::size_t) -> long {
        errno = ENOSPC;
        return -1;
    };
    FileUtils::SystemCalls failingSync = FileUtils::realSystemCalls();
    failingSync.fsync = [](int) {
        errno = EIO;
        return -1;
    };
    FileUtils::SystemCalls failingRename = FileUtils::realSystemCalls();
    failingRename.rename = [](const char*, const char*) {
        errno = EACCES;
        return -1;
    };
    for (const Case& c : {Case{"disk full", diskFull}, Case{"fsync", failingSync}, Case{"rename", failingRename}}) {
        SCOPED_TRACE(c.what);
        relaunch();
        ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
        ASSERT_NO_FATAL_FAILURE(playMoves(2));
        const std::vector<std::uint8_t> earlier = saveProgress();
        ASSERT_FALSE(earlier.empty());
        ASSERT_NO_FATAL_FAILURE(playMove());
        // The move's own save lands first; only the write below meets the fault.
        BackgroundWriter::instance().flush();
        (void)BackgroundWriter::instance().takeOutcomes();
        const std::vector<std::uint8_t> autosaved = readBytes(inLevelFile());
        FileUtils::instance().setSystemCalls(c.calls);
        g_level->writeState();
        FileUtils::instance().setSystemCalls(FileUtils::realSystemCalls());
        step(30);
        EXPECT_NE(autosaved, earlier) << "the move was not saved";
        EXPECT_EQ(readBytes(inLevelFile()), autosaved);
        EXPECT_TRUE(g_megaphone->m_saveFailureShown) << "the player is told the position was not saved";
        const std::string dir = inLevelFile().substr(0, inLevelFile().find_last_of('/') + 1);
        for (const std::string& name : FileUtils::instance().listDirectory(dir)) {
            EXPECT_EQ(name.find(FileUtils::kTempSuffix), std::string::npos) << name << " left behind";
        }
    }
}

// A progress write can come at any frame (the app sent to the background): mid-drag, while a
// joining move shows its markers, during a hint's replay or a take-back's slide.
TEST_F(LevelSaveTest, SavingDuringAnAnimationLeavesThePlayAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> reach;
        int mode;
    } cases[] = {
        {"mid-drag",
         [this] {
             CGameSpecificMove move;
             ASSERT_TRUE(pickMove(false, move));
             ASSERT_NO_FATAL_FAILURE(holdGroupOf(move, wayOf(move.m_delta, 0.4f)));
         },
         MODE_DRAG},
        {"joining move",
         [this] {
             CGameSpecificMove move;
             ASSERT_TRUE(pickMove(true, move));
             int column = 0;
             int row = 0;
             ASSERT_TRUE(findKeyCell(move.m_key, column, row));
             drag(cellCentre(column, row), wayOf(move.m_delta, 1.0f), 6);
             ASSERT_TRUE(stepUntilMode(MODE_TACKLO_MOVE, 60));
         },
         MODE_TACKLO_MOVE},
        {"hint replay",
         [this] {
             g_state->m_hints = 3;
             ASSERT_NO_FATAL_FAILURE(tapButton(g_level->m_btnHint));
             ASSERT_TRUE(stepUntilMode(MODE_REPLAY_SLIDE));
             step(3);
         },
         MODE_REPLAY_SLIDE},
        {"take-back",
         [this] {
             ASSERT_NO_FATAL_FAILURE(playMove());
             ASSERT_NO_FATAL_FAILURE(tapButton(g_level->m_btnRewind));
             ASSERT_TRUE(stepUntilMode(MODE_TAKE_BACK, 5));
         },
         MODE_TAKE_BACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relaunch();
        ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
        ASSERT_NO_FATAL_FAILURE(playMoves(2));
        ASSERT_NO_FATAL_FAILURE(c.reach());
        ASSERT_EQ(g_level->m_uiMode, c.mode);
        const std::vector<std::uint8_t> before = engineBytes();
        const std::vector<std::uint8_t> saved = saveProgress();
        EXPECT_EQ(engineBytes(), before) << "the save disturbed the live engine";
        ASSERT_EQ(saved.size(), static_cast<std::size_t>(kSaveImageBytes));
        CGameState image;
        std::memcpy(static_cast<void*>(&image), saved.data(), saved.size());
        EXPECT_TRUE(image.IsSaveImageUsable());
        // Saved at the last settled move: a joining move still showing and a move being taken
        // back are not part of it.
        EXPECT_EQ(image.m_historyLength, c.mode == MODE_REPLAY_SLIDE ? live().m_historyLength : live().m_historyPosition);
        EXPECT_EQ(std::memcmp(image.m_history, live().m_history, image.m_historyLength * sizeof(CGameSpecificMove)), 0);
        if (c.mode == MODE_DRAG) release();
        EXPECT_TRUE(stepUntilMode(MODE_IDLE)) << "play goes on after the save";
    }
}

// The image is the position alone: the same position reached directly, after moves taken back,
// after a longer game of the same puzzle or after another puzzle's game makes the same bytes,
// nothing past its saved moves. Otherwise a file holds moves of games the player left long ago,
// and the same position saved twice is not the same file (which the kill tests tell apart).
TEST(InLevelImageTest, OnePositionMakesOneImageWhateverTheEnginePlayedBefore) {
    const auto start = [](int puzzle) {
        CNewGameSettings settings;
        settings.seed = 12345;
        settings.puzzleNumber = puzzle;
        settings.genre = EPuzzleSetLevels;
        settings.difficulty = 1;
        settings.level = puzzle;
        ASSERT_TRUE(TBengine.Px_InitialiseNewGame(EUserSide, &settings));
    };
    // Each move is the first the engine offers, so the same start always plays the same game.
    const auto play = [](int moves) {
        for (int i = 0; i < moves; ++i) {
            CGameSpecificMove* list = nullptr;
            ASSERT_GT(TBengine.Px_GenerateMoves(EUserSide, &list), 0);
            CGameSpecificMove move = list[0];
            ASSERT_TRUE(TBengine.Px_AddMoveToHistory(EUserSide, move, 0));
        }
    };
    constexpr int kPuzzle = 7;
    constexpr int kMoves = 3;
    struct Case {
        const char* what;
        std::function<void()> before;  // what the engine plays before the position is reached
        int takeBacks;                 // moves played past the position and taken back
    } cases[] = {
        {"reached directly", [] {}, 0},
        {"after moves taken back", [] {}, 4},
        {"after a longer game of the same puzzle", [&] { start(kPuzzle); play(12); }, 0},
        {"after another puzzle's game", [&] { start(kPuzzle + 1); play(20); }, 0},
    };
    std::vector<std::uint8_t> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.before());
        ASSERT_NO_FATAL_FAILURE(start(kPuzzle));
        ASSERT_NO_FATAL_FAILURE(play(kMoves + c.takeBacks));
        ASSERT_TRUE(TBengine.Px_RepositionGame(EUserSide, kMoves));
        const std::vector<std::uint8_t> image = inLevelImage();
        CGameState saved;
        std::memcpy(static_cast<void*>(&saved), image.data(), image.size());
        ASSERT_EQ(saved.m_historyLength, kMoves);
        const auto* past = reinterpret_cast<const std::uint8_t*>(saved.m_history + kMoves);
        const auto* end = reinterpret_cast<const std::uint8_t*>(saved.m_history + kMaxHistory);
        EXPECT_TRUE(std::all_of(past, end, [](std::uint8_t b) { return b == 0; })) << "moves past the saved ones";
        if (first.empty()) first = image;
        EXPECT_TRUE(image == first) << "another image of the same position";
    }
}

// With no normal puzzle live, a progress write that still finds the in-play flag set must
// neither reach a deleted level nor replace the saved position with anything else.
TEST_F(LevelSaveTest, NothingIsWrittenWithoutALiveNormalLevel) {
    ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
    ASSERT_NO_FATAL_FAILURE(playMoves(3));
    const std::vector<std::uint8_t> saved = saveProgress();
    ASSERT_FALSE(saved.empty());

    PlayScene::startSolution();
    step(30);
    ASSERT_NE(g_level, nullptr);
    ASSERT_EQ(g_level->m_type, LEVEL_SOLUTION);
    g_state->m_inLevel = 1;
    EXPECT_EQ(saveProgress(), saved) << "a solution view wrote over the saved position";

    pressBack();
    step(60);
    ASSERT_EQ(g_level, nullptr) << "the solution view did not end";
    g_state->m_inLevel = 1;
    EXPECT_EQ(saveProgress(), saved);
}

}  // namespace
