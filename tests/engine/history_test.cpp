// The move history: recording, the redo tail, rewind and fast-forward by replay, clamping, the
// history's capacity, and the in-level image saved from one engine and resumed in another.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MovesFixture.h"

namespace {

using moves_fixture::entries;
using moves_fixture::samePosition;
using moves_fixture::TestEngine;

// Drives the engine's history calls and compares whole game states, not just counters, with copies
// taken earlier. The tests mostly load a puzzle, record moves, then shift m_historyPosition with
// the rewind, fast-forward and reposition calls, while m_historyLength stays put until a new move
// is recorded. The save tests add a byte copy of the state: after such a copy is loaded,
// Px_RefreshSavedGameStateSave has to run before any replay, because going back rebuilds from the
// saved start.
TEST(History, NewGameStartsEmptyAndRewindingItChangesNothing) {
    TestEngine engine({moves_fixture::openPuzzle()});
    ASSERT_TRUE(engine.load(1));
    EXPECT_EQ(engine.state().m_historyLength, 0);
    EXPECT_EQ(engine.state().m_historyPosition, 0);
    const CGameState before = engine.state();
    // The rewind answers true even with nothing to take back, so only the comparison with the full
    // copy shows that it left the position alone.
    EXPECT_TRUE(engine->Px_RewindMoves(EUserSide, 1));
    EXPECT_TRUE(samePosition(before, engine.state()));
}

TEST(History, NewGameWithoutSettingsLoadsTheFirstLevelPuzzleUpright) {
    TestEngine engine({moves_fixture::joinsPuzzle()});
    ASSERT_TRUE(engine->Px_InitialiseNewGame(EUserSide, nullptr));
    const CGameState& s = engine.state();
    EXPECT_EQ(s.m_puzzleNumber, 1);
    EXPECT_EQ(s.m_genre, EPuzzleSetLevels);
    EXPECT_EQ(s.m_portrait, 1);
    EXPECT_EQ(s.m_colourCount, 7);
    EXPECT_EQ(s.m_historyLength, 0);
    // Compares the base part of the state byte for byte, padding included, so the saved start has
    // to be a raw copy of the loaded position, not merely equal field by field.
    EXPECT_EQ(std::memcmp(static_cast<const CGameStateSave*>(&s), &engine->m_savedState, sizeof(CGameStateSave)), 0)
        << "the saved start is not the loaded position";
}

TEST(History, NothingIsRecordedOrReplayedBeforeTheFirstNewGame) {
    // Built directly, with no puzzle loaded, so there is no position to record into or replay from
    // and each call has to answer false.
    CTackloEngine engine;
    CGameSpecificMove move(1, 1);
    EXPECT_FALSE(engine.Px_AddMoveToHistory(EUserSide, move, 0));
    EXPECT_FALSE(engine.Px_RepositionGame(EUserSide, 0));
    EXPECT_FALSE(engine.Px_RewindMoves(EUserSide, 1));
    EXPECT_FALSE(engine.Px_FastForwardMoves(EUserSide, 1));
}

TEST(History, RecordingAfterARewindDropsTheRedoTail) {
    TestEngine engine({moves_fixture::openPuzzle()});
    ASSERT_TRUE(engine.load(1));
    ASSERT_TRUE(engine.record("3U 2R 1D"));
    // Three moves less two leaves position 1, with 2R and 1D still stored as the redo tail, which
    // is why the length stays 3.
    ASSERT_TRUE(engine->Px_RewindMoves(EUserSide, 2));
    EXPECT_EQ(engine.state().m_historyPosition, 1);
    EXPECT_EQ(engine.state().m_historyLength, 3);
    ASSERT_TRUE(engine->Px_FastForwardMoves(EUserSide, 1));
    EXPECT_EQ(engine.state().m_historyPosition, 2);
    EXPECT_EQ(engine.state().m_historyLength, 3);
    // Recording at position 2 replaces the tail: 1D goes and the history becomes 3U 2R 3U. Up is a
    // delta of -13, one grid row, so piece 3 ends two rows above its start.
    ASSERT_TRUE(engine.record("3U"));
    const std::vector<std::pair<int, int>> expected = {{3, -13}, {2, 1}, {3, -13}};
    EXPECT_EQ(entries(engine.state()), expected);
    EXPECT_EQ(engine.state().m_historyPosition, 3);
    EXPECT_EQ(engine.board(), (std::vector<std::string>{"11...", "11...", "....3", ".....", ".2..."}));
}

TEST(History, RepositionClampsToTheHistory) {
    const std::vector<std::pair<int, int>> cases = {{-5, 0}, {0, 0}, {2, 2}, {3, 3}, {99, 3}};
    for (const auto& [target, expected] : cases) {
        TestEngine engine({moves_fixture::openPuzzle()});
        ASSERT_TRUE(engine.load(1));
        ASSERT_TRUE(engine.record("3U 2R 1D"));
        // Starting from 1, which no case expects as its result, forces a real move each time: 99
        // replays two entries forward and stops at 3, while -5 goes back to the start.
        ASSERT_TRUE(engine->Px_RepositionGame(EUserSide, 1));
        EXPECT_TRUE(engine->Px_RepositionGame(EUserSide, target));
        EXPECT_EQ(engine.state().m_historyPosition, expected) << target;
        EXPECT_EQ(engine.state().m_historyLength, 3) << target;
    }
}

// Every position of a path with joins, reached again by rewinding or fast-forwarding, is the
// very state first reached there: board, flags, group map, shapes, colours, key, displacements.
TEST(History, EveryRepositionRebuildsTheStateFirstReached) {
    TestEngine engine({moves_fixture::joinsPuzzle()});
    ASSERT_TRUE(engine.load(1));
    const char* path[] = {"6R", "2R", "2R", "6L", "4D", "6U", "2L", "1R"};
    // snapshots[n] is the state after n moves, with the start at index 0, so a target position is
    // also its index here.
    std::vector<std::unique_ptr<CGameState>> snapshots;
    snapshots.push_back(std::make_unique<CGameState>(engine.state()));
    for (const char* step : path) {
        ASSERT_TRUE(engine.record(step)) << step;
        snapshots.push_back(std::make_unique<CGameState>(engine.state()));
    }
    // Mixes directions and distances: 0 to 8 replays the whole path, 5 to 6 a single move, 7 to 2
    // goes back five. Each position from 0 to 8 is reached at least once.
    for (int target : {3, 0, 8, 5, 6, 1, 7, 2, 4, 8}) {
        ASSERT_TRUE(engine->Px_RepositionGame(EUserSide, target));
        EXPECT_TRUE(samePosition(*snapshots[target], engine.state())) << "at " << target;
    }
}

TEST(History, AFullHistoryRefusesFurtherMoves) {
    TestEngine engine({moves_fixture::openPuzzle()});
    ASSERT_TRUE(engine.load(1));
    for (int i = 0; i < kMaxHistory; ++i) {
        // Each 2L undoes the 2R before it, so legal moves never run out, and record keeps both
        // entries instead of cancelling the pair.
        ASSERT_TRUE(engine.record(i % 2 == 0 ? "2R" : "2L")) << i;
    }
    EXPECT_EQ(engine.state().m_historyLength, kMaxHistory);
    const CGameState before = engine.state();
    CGameSpecificMove move(2, 1);
    // The move is legal on the board, so the refusal that follows comes from the full history.
    ASSERT_TRUE(engine->Px_IsMoveLegal(EUserSide, move));
    EXPECT_FALSE(engine->Px_AddMoveToHistory(EUserSide, move, 0));
    EXPECT_TRUE(samePosition(before, engine.state()));
    EXPECT_EQ(engine->Px_TestGameState(EUserSide), 1);
}

// The play screen's in-level save: back to the saved start with the history kept, the first
// 52,492 bytes copied out, and back to where the player was.
std::vector<unsigned char> saveImage(CTackloEngine& engine) {
    // Read before the restore, which puts the state back at position 0 and would lose the player's
    // place.
    const int position = engine.m_gameState.m_historyPosition;
    engine.Px_RestoreGameState(EUserSide, &engine.m_savedState, 0);
    std::vector<unsigned char> image(kSaveImageBytes);
    // Copied between the restore and the replay, so the image pairs the start board with the whole
    // history.
    std::memcpy(image.data(), &engine.m_gameState, kSaveImageBytes);
    engine.Px_RepositionGame(EUserSide, position);
    return image;
}

TEST(InLevelImage, ResumesInAFreshEngineWhereTheHistoryEnds) {
    const std::vector<moves_fixture::TPuzzleText> puzzles = {moves_fixture::openPuzzle(), moves_fixture::joinsPuzzle()};
    TestEngine saved(puzzles);
    ASSERT_TRUE(saved.load(2));
    ASSERT_TRUE(saved.record("6R 2R 2R 4D 6U"));
    // Leaves the player at 4 of 5 moves. The image does not carry that 4, since it is taken at the
    // start position, so a resumed game goes to the end of the history instead.
    ASSERT_TRUE(saved->Px_RewindMoves(EUserSide, 1));
    const CGameState beforeSave = saved.state();
    const std::vector<unsigned char> image = saveImage(*saved);
    EXPECT_TRUE(samePosition(beforeSave, saved.state())) << "saving moved the player";
    // Clamped to the length, 5, which brings the original to the point the resumed engine will
    // reach.
    ASSERT_TRUE(saved->Px_RepositionGame(EUserSide, kMaxHistory));

    // The fresh engine has started another puzzle, as a level does before it reads the file.
    TestEngine resumed(puzzles);
    ASSERT_TRUE(resumed.load(1));
    std::memcpy(static_cast<void*>(&resumed.state()), image.data(), kSaveImageBytes);
    // Makes the image's start the saved one. Without this, m_savedState would still hold puzzle
    // 1's start and a replay would apply the history to the wrong board.
    resumed->Px_RefreshSavedGameStateSave(EUserSide);
    ASSERT_TRUE(resumed->Px_RepositionGame(EUserSide, resumed.state().m_historyLength));
    EXPECT_EQ(resumed.board(), saved.board());
    EXPECT_TRUE(samePosition(saved.state(), resumed.state()));

    // Its saved start came from the image too.
    ASSERT_TRUE(resumed->Px_RepositionGame(EUserSide, 0));
    ASSERT_TRUE(saved->Px_RepositionGame(EUserSide, 0));
    EXPECT_TRUE(samePosition(saved.state(), resumed.state()));
}

// A damaged image must not make the replay step outside the state, whatever its history holds.
TEST(InLevelImage, ReplayingADamagedHistoryStaysInsideTheState) {
    TestEngine engine({moves_fixture::openPuzzle()});
    ASSERT_TRUE(engine.load(1));
    CGameState& s = engine.state();
    s.m_historyLength = 100000;
    for (int i = 0; i < kMaxHistory; ++i) {
        // Mixes key 200, a piece the board lacks, with piece 2, and uses both ends of the signed
        // char range as deltas: entry 0 is 200 by 127, entry 1 is 2 by -128, entry 2 is 2 by 127.
        s.m_history[i] = CGameSpecificMove(static_cast<unsigned char>(i % 3 == 0 ? 200 : 2),
                                           static_cast<signed char>(i % 2 == 0 ? 127 : -128));
    }
    s.m_targetCount = 1000;
    engine->Px_RefreshSavedGameStateSave(EUserSide);
    ASSERT_TRUE(engine->Px_RepositionGame(EUserSide, s.m_historyLength));
    // Entries that move nothing still count as passed, so the position reaches the capacity, not
    // the claimed 100000, while the board stays as it started.
    EXPECT_EQ(s.m_historyPosition, kMaxHistory);
    EXPECT_EQ(engine.board(), (std::vector<std::string>{"11...", "11...", ".....", ".....", "2...3"}));
    EXPECT_EQ(engine->Px_TestGameState(EUserSide), 1);
    CGameSpecificMove move(2, 1);
    // There is room to the right of piece 2, but no history slot left.
    EXPECT_FALSE(engine->Px_AddMoveToHistory(EUserSide, move, 0));
}

}  // namespace
