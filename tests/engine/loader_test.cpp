// The puzzle loader: decoding, the upright turn, stored solutions, history by mode, and the
// puzzle numbers it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "PuzzleFixtures.h"
#include "engine/TackloEngine.h"
#include "engine/data/ShapeTables.h"

namespace {

int cell(int row, int column) {
    return row * kGridStride + column;
}

std::vector<int> deltas(const CGameSpecificMove* moves, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(moves[i].m_delta);
    }
    return out;
}

// Gives each test a fresh engine. load uses whatever catalogue the engine holds, which is the
// compiled tables until setCatalogue is called; loadFixture installs the fixture tables first. The
// default seed is nonzero because the loader refuses a seed of 0.
class LoaderTest : public ::testing::Test {
protected:
    bool load(int genre, int number, int portrait = 1, int playback = 0, int seed = 12345) {
        const CNewGameSettings settings = settingsFor(genre, number, portrait, playback, seed);
        return m_engine->Px_InitialiseNewGame(EUserSide, &settings);
    }
    bool loadFixture(int genre, int number, int portrait = 1, int playback = 0, int seed = 12345) {
        m_engine->setCatalogue(m_fixtures.view());
        return load(genre, number, portrait, playback, seed);
    }
    CGameState& state() { return m_engine->m_gameState; }

    std::unique_ptr<CTackloEngine> m_engine = std::make_unique<CTackloEngine>();
    // The three lists are the levels, the demonstrations and the tutorials, in that order; puzzle
    // numbers in the tests count from 1 within a list.
    CFixtureCatalogue m_fixtures{
        {fixtures::joins(), fixtures::joinsWithElevenSolutions(), fixtures::noSolution()},
        {fixtures::severalSolutions()},
        {fixtures::tutorialOne()}};
};

TEST_F(LoaderTest, CompiledTutorialOneIsTheFixtureEncodingOfItsRows) {
    // The fixture's table ends with "$"; the compiled one goes on with the other tutorials.
    const std::vector<unsigned char> expected = encodeTable({fixtures::tutorialOne()});
    // Checked first so that the comparison below cannot read past the end of the compiled table.
    ASSERT_GT(KGenre_TUTORSize, static_cast<int>(expected.size()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end() - 1, KGenre_TUTOR));
}

TEST_F(LoaderTest, TutorialOneStandsUprightWithItsTargetTopRight) {
    ASSERT_TRUE(load(EPuzzleSetTutorial, 1));
    const CGameState& s = state();
    EXPECT_EQ(s.m_width, 4);
    EXPECT_EQ(s.m_height, 5);
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 4; ++c) {
            // The piece fills rows 4 and 5 of columns 1 and 2, the bottom left corner, and the
            // target rows 1 and 2 of columns 3 and 4.
            const bool piece = r >= 4 && c <= 2;
            EXPECT_EQ(s.m_board[cell(r, c)], piece ? 1 : 0) << "row " << r << " column " << c;
            const bool target = r <= 2 && c >= 3;
            EXPECT_EQ(s.m_target[cell(r, c)], target ? 1 : '%') << "row " << r << " column " << c;
        }
    }
    // The column freed by the turn lies outside the playing area.
    EXPECT_EQ(s.m_board[cell(1, 5)], kCellOutside);
    EXPECT_EQ(s.m_board[cell(6, 1)], kCellOutside);
    ASSERT_EQ(s.m_targetCount, 4);
    // Target cells are listed row by row, so a change in the order of the scan shows up here even
    // if the set of cells is the same.
    const int expectedCells[4] = {cell(1, 3), cell(1, 4), cell(2, 3), cell(2, 4)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.m_targetCells[i].m_piece, 1);
        EXPECT_EQ(s.m_targetCells[i].m_cell, expectedCells[i]);
    }
    EXPECT_EQ(0, std::memcmp(s.m_startBoard, s.m_board, kGridBytes));
}

TEST_F(LoaderTest, StoredDirectionsTurnWithTheBoard) {
    struct Case {
        int portrait;
        int width;
        int height;
        std::vector<int> moves;  // stored as up, right, right, up, right
    };
    // Upright, a stored up (-13) becomes right (1) and a stored right becomes up. The turn is thus
    // a flip across a diagonal, not a quarter turn, which would send right to down. With portrait
    // 0 the directions stay as stored and the board is 5 wide and 4 high.
    const Case cases[] = {
        {1, 4, 5, {1, -13, -13, 1, -13}},
        {0, 5, 4, {-13, 1, 1, -13, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portrait);
        ASSERT_TRUE(load(EPuzzleSetTutorial, 1, c.portrait, 1));
        EXPECT_EQ(state().m_width, c.width);
        EXPECT_EQ(state().m_height, c.height);
        ASSERT_EQ(state().m_solutionCount, 1);
        EXPECT_EQ(state().m_targetMoveCount, 5);
        EXPECT_EQ(deltas(state().m_mainSolution, state().m_mainSolutionLength), c.moves);
        EXPECT_EQ(deltas(state().m_solutions[0], state().m_solutionLength[0]), c.moves);
        // The replayed solution solves the puzzle in either orientation.
        EXPECT_EQ(state().m_historyPosition, 0);
        // Works only because the game was loaded with playback 1, which puts the stored moves into
        // the history with the position at 0.
        ASSERT_TRUE(m_engine->Px_FastForwardMoves(EUserSide, 5));
        EXPECT_EQ(m_engine->Px_TestGameState(EUserSide), 2);
    }
}

TEST_F(LoaderTest, PuzzleNumbersOutsideTheTable) {
    struct Case {
        int genre;
        int number;
        int seed;
        bool loads;
    };
    const Case cases[] = {
        {EPuzzleSetTutorial, 1, 7, true},
        {EPuzzleSetTutorial, 0, 7, true},    // below 1 means the first puzzle
        {EPuzzleSetTutorial, -5, 7, true},
        {EPuzzleSetTutorial, 7, 7, false},   // past the last puzzle
        {EPuzzleSetTutorial, 1, 0, false},   // a zero seed is refused
        {EPuzzleSetLevels, 600, 7, true},
        {EPuzzleSetLevels, 601, 7, false},
        {EPuzzleSetDemo, 7, 7, true},
        {EPuzzleSetDemo, 8, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "genre " << c.genre << " puzzle " << c.number << " seed " << c.seed);
        EXPECT_EQ(load(c.genre, c.number, 1, 0, c.seed), c.loads);
        // Width 4 is that of the first tutorial, which shows that numbers 0 and -5 really load it
        // and do not merely succeed.
        if (c.loads && c.genre == EPuzzleSetTutorial) {
            EXPECT_EQ(state().m_width, 4);
        }
    }
}

TEST_F(LoaderTest, FixtureTablesAreReachedByGenre) {
    m_engine->setCatalogue(m_fixtures.view());
    EXPECT_TRUE(load(EPuzzleSetLevels, 3));
    EXPECT_FALSE(load(EPuzzleSetLevels, 4));
    EXPECT_TRUE(load(7, 1));  // any other genre reads the level table
    EXPECT_EQ(state().m_width, 5);  // the 6 x 5 joins board, upright
    EXPECT_TRUE(load(EPuzzleSetDemo, 1));
    // Only a lower bound, because a demonstration may stop reading solutions early, depending on
    // the seed.
    EXPECT_GE(state().m_solutionCount, 1);
    EXPECT_FALSE(load(EPuzzleSetDemo, 2));
}

TEST_F(LoaderTest, ATableWithoutItsEndMarkerStopsAtItsSize) {
    // encodePuzzle adds no "$", so the size alone tells the loader where the table ends. The
    // catalogue entry holds a pointer and a size, so bytes has to live as long as the loads that
    // use it.
    const std::vector<unsigned char> bytes = encodePuzzle(fixtures::tutorialOne());
    TPuzzleCatalogue unterminated = m_fixtures.view();
    unterminated.m_tutorial = {bytes.data(), static_cast<int>(bytes.size())};
    m_engine->setCatalogue(unterminated);
    EXPECT_TRUE(load(EPuzzleSetTutorial, 1));
    EXPECT_FALSE(load(EPuzzleSetTutorial, 2));
    // A puzzle cut off inside its board is refused rather than read past the end.
    unterminated.m_tutorial.m_size = 10;
    EXPECT_FALSE(load(EPuzzleSetTutorial, 1));
}

// Mode 0 leaves the history empty although the solutions are stored; mode 1 fills it with the
// first solution and leaves the position at the start. Key, delta and position key are compared,
// so a copy that dropped the keys would fail.
TEST_F(LoaderTest, HistoryByPlaybackMode) {
    ASSERT_TRUE(loadFixture(EPuzzleSetLevels, 1, 0, 0));
    EXPECT_EQ(state().m_historyLength, 0);
    EXPECT_EQ(state().m_solutionCount, 2);
    EXPECT_EQ(state().m_targetMoveCount, 2);

    ASSERT_TRUE(loadFixture(EPuzzleSetLevels, 1, 0, 1));
    ASSERT_EQ(state().m_historyLength, 2);
    EXPECT_EQ(state().m_historyPosition, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(state().m_history[i].m_key, state().m_solutions[0][i].m_key);
        EXPECT_EQ(state().m_history[i].m_delta, state().m_solutions[0][i].m_delta);
        EXPECT_EQ(state().m_history[i].m_positionKey, state().m_solutions[0][i].m_positionKey);
    }
    // Every stored move carries the key of the position after it; only the start has key 0.
    EXPECT_NE(state().m_solutions[1][0].m_positionKey, 0u);
}

// Loads one demonstration with 64 different seeds and tallies how many of its three solutions were
// read. The history must hold the last one read, so with a count of 2 it is m_solutions[1], while
// the target move count stays 5 whatever the count.
TEST_F(LoaderTest, ADemonstrationStopsAtACoinTossAndKeepsTheLastReplay) {
    int shown[4] = {0, 0, 0, 0};
    for (int seed = 1; seed <= 64; ++seed) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(loadFixture(EPuzzleSetDemo, 1, 1, 1, seed));
        const int count = state().m_solutionCount;
        ASSERT_GE(count, 1);
        // Has to stop the test, since count is used as an index into the four slots of shown.
        ASSERT_LE(count, 3);
        ++shown[count];
        EXPECT_EQ(state().m_targetMoveCount, 5);
        EXPECT_EQ(state().m_historyLength, state().m_solutionLength[count - 1]);
        EXPECT_EQ(state().m_history[0].m_positionKey, state().m_solutions[count - 1][0].m_positionKey);
    }
    // A fair toss after each solution would end about 32 of the 64 loads at the first and split
    // the rest between the second and the third. The bounds are loose, and the seeds are fixed, so
    // the outcome does not vary from run to run.
    EXPECT_GT(shown[1], 16);
    EXPECT_GT(shown[2], 0);
    EXPECT_GT(shown[3], 0);
    // Outside a demonstration every solution is read and the history is the first.
    const CFixtureCatalogue levelsOnly({fixtures::severalSolutions()}, {}, {});
    m_engine->setCatalogue(levelsOnly.view());
    ASSERT_TRUE(load(EPuzzleSetLevels, 1, 1, 1));
    EXPECT_EQ(state().m_solutionCount, 3);
    EXPECT_EQ(state().m_historyLength, 5);
}

TEST_F(LoaderTest, KeepsTenSolutionsButLearnsShapesFromAll) {
    ASSERT_TRUE(loadFixture(EPuzzleSetLevels, 2, 0));
    EXPECT_EQ(state().m_solutionCount, kMaxSolutions);
    for (int i = 0; i < kMaxSolutions; ++i) {
        // The fixture's solutions grow by two moves each, so lengths of 2, 4 and so on up to 20
        // show that the first ten were kept, in order.
        EXPECT_EQ(state().m_solutionLength[i], 2 + 2 * i);
    }
    EXPECT_EQ(state().m_targetMoveCount, 2);
    // The eleventh solution joins h and j; the bar it forms is known although not stored.
    CGameSpecificMove up(4, -kGridStride);
    ASSERT_TRUE(m_engine->Px_IsMoveLegal(EUserSide, up));
    ASSERT_EQ(up.m_join, 1);
    ASSERT_TRUE(m_engine->Px_AddMoveToHistory(EUserSide, up, 0));
    // The answer runs against the constant's name: kNotAKnownShape comes back for a shape that the
    // stored solutions do form, and the shape's number for one that they do not. The next check
    // reads the table itself, where 1 marks a known shape.
    EXPECT_EQ(state().TestIfKnownSolnShape(up), kNotAKnownShape);
    EXPECT_EQ(m_engine->m_savedState.m_knownSolutionShape[state().m_shapeIndex[4]], 1);
}

TEST_F(LoaderTest, KnownShapesComeFromTheJoinsStoredSolutionsMake) {
    ASSERT_TRUE(loadFixture(EPuzzleSetLevels, 1, 0));
    struct Case {
        int key;
        int delta;
        bool known;  // the second stored solution forms the L of f and g
    };
    const Case cases[] = {{2, 1, true}, {4, -kGridStride, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Goes back to the loaded position, so the second case does not start from the join made
        // by the first.
        ASSERT_TRUE(m_engine->Px_RepositionGame(EUserSide, 0));
        CGameSpecificMove move(static_cast<unsigned char>(c.key), static_cast<signed char>(c.delta));
        ASSERT_TRUE(m_engine->Px_IsMoveLegal(EUserSide, move));
        ASSERT_EQ(move.m_join, 1);
        ASSERT_TRUE(m_engine->Px_AddMoveToHistory(EUserSide, move, 0));
        const int shape = state().m_shapeIndex[c.key];
        ASSERT_LT(shape, 220);
        // Piece 2 moving right forms a shape that a stored solution also makes, so kNotAKnownShape
        // is expected; piece 4 moving up forms one that none makes, so its shape number is.
        EXPECT_EQ(state().TestIfKnownSolnShape(move), c.known ? kNotAKnownShape : shape);
        // A move that joins nothing never counts as forming a shape.
        CGameSpecificMove plain = move;
        plain.m_join = 0;
        EXPECT_EQ(state().TestIfKnownSolnShape(plain), kNotAKnownShape);
    }
}

// Playback 1 is asked for on purpose: with no solution to copy, the history must stay empty and
// the load must still succeed.
TEST_F(LoaderTest, APuzzleWithoutSolutionsHasNoTargetAndAnEmptyHistory) {
    ASSERT_TRUE(loadFixture(EPuzzleSetLevels, 3, 1, 1));
    EXPECT_EQ(state().m_solutionCount, 0);
    EXPECT_EQ(state().m_mainSolutionLength, 0);
    EXPECT_EQ(state().m_targetMoveCount, 0);
    EXPECT_EQ(state().m_historyLength, 0);
}

// Plays a join first, so that flags, group map, history and position keys differ from their
// starting values. The tutorial loaded next has a single piece and no joins, so anything left in
// the slots of other pieces must come from the earlier puzzle.
TEST_F(LoaderTest, ALoadLeavesNothingOfThePreviousPuzzle) {
    ASSERT_TRUE(loadFixture(EPuzzleSetLevels, 1, 0, 1));
    CGameSpecificMove join(2, 1);
    ASSERT_TRUE(m_engine->Px_IsMoveLegal(EUserSide, join));
    ASSERT_TRUE(m_engine->Px_AddMoveToHistory(EUserSide, join, 0));
    ASSERT_TRUE(loadFixture(EPuzzleSetTutorial, 1));
    const CGameState& s = state();
    for (int p = 0; p < kPieceSlots; ++p) {
        EXPECT_EQ(s.m_tacklo[p], 0) << p;
        EXPECT_EQ(s.m_tackloAtLoad[p], 0) << p;
        EXPECT_EQ(s.m_groupMap[p], p);
    }
    EXPECT_EQ(s.m_highestPiece, 1);
    EXPECT_EQ(s.m_historyLength, 0);
    EXPECT_EQ(s.m_positionKey[0], 0u);
    EXPECT_EQ(s.m_positionKey[1], 0u);
    EXPECT_EQ(s.m_solutionCount, 1);
    EXPECT_EQ(std::count(std::begin(s.m_knownSolutionShape), std::end(s.m_knownSolutionShape), 1), 0);
    // Piece 1 is the only piece here, so slot 2 must be back at kNoShape and not keep a shape from
    // the joins board.
    EXPECT_EQ(s.m_initialShapeIndex[1], KShapeSquare);
    EXPECT_EQ(s.m_initialShapeIndex[2], kNoShape);
}

}  // namespace

namespace {

// A puzzle as raw bytes, so that bytes the readable rows cannot spell can be put in.
std::vector<unsigned char> rawPuzzle(const std::vector<std::string>& board, const std::vector<std::string>& target) {
    std::vector<unsigned char> bytes = encodePuzzle({board, target, {}});
    bytes.push_back('$');
    return bytes;
}

TEST(LoaderLimits, BoardsThatDoNotFitTheGridOrNameNoPieceAreRefused) {
    const std::string row11(11, '.');
    const std::string target11(11, '%');
    struct Case {
        const char* m_name;
        std::vector<unsigned char> m_bytes;
        int m_portrait;
        bool m_loads;
    };
    // Takes the bytes by value, so each case alters its own copy and small itself stays intact.
    auto withByte = [](std::vector<unsigned char> bytes, std::size_t at, unsigned char b) {
        bytes[at] = b;
        return bytes;
    };
    // The base for the byte cases, each of which changes one byte. A tacklo piece is written as
    // 100 plus its number: 126 is piece 26 and loads, while 100 would be piece 0 and 127 piece 27,
    // and both are refused. Plain byte 27 is refused by the same limit of 26.
    const std::vector<unsigned char> small = rawPuzzle({"11.", "11."}, {"%%%", "%11"});
    // Eleven is the largest size because a row of the grid has 13 cells and one is kept as border
    // on each side; a twelfth row or column would fall on the border. The last two cases use the
    // same tall board, which is refused upright but loads as stored.
    const Case cases[] = {
        {"eleven by eleven fits", rawPuzzle(std::vector<std::string>(11, row11), std::vector<std::string>(11, target11)), 0, true},
        {"twelve columns", rawPuzzle({row11 + "."}, {target11 + "%"}), 0, false},
        {"twelve rows", rawPuzzle(std::vector<std::string>(12, "."), std::vector<std::string>(12, "%")), 0, false},
        {"twelve target columns", rawPuzzle({"..."}, {target11 + "%"}), 0, false},
        {"small board loads", small, 1, true},
        {"piece byte 27", withByte(small, 2, 27), 1, false},
        {"outside byte on the board", withByte(small, 2, kCellOutside), 1, false},
        {"byte 100", withByte(small, 2, 100), 1, false},
        {"tacklo piece 26", withByte(small, 2, 126), 1, true},
        {"tacklo byte 127", withByte(small, 2, 127), 1, false},
        {"target byte 40", withByte(small, 9, 40), 1, false},
        {"taller than wide, upright", rawPuzzle({"11", "11", ".."}, {"%%", "%%", "11"}), 1, false},
        {"taller than wide, as stored", rawPuzzle({"11", "11", ".."}, {"%%", "%%", "11"}), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // A table holding only the end marker has no puzzles; it fills the two places of the
        // catalogue that these cases do not read.
        const std::vector<unsigned char> empty = {'$'};
        const TPuzzleCatalogue catalogue{{c.m_bytes.data(), static_cast<int>(c.m_bytes.size())},
                                         {empty.data(), 1},
                                         {empty.data(), 1},
                                         nullptr,
                                         0};
        // A new engine for each case, so that a refused load cannot pass on state from the one
        // before.
        auto engine = std::make_unique<CTackloEngine>();
        engine->setCatalogue(catalogue);
        const CNewGameSettings settings = settingsFor(EPuzzleSetLevels, 1, c.m_portrait);
        EXPECT_EQ(engine->Px_InitialiseNewGame(EUserSide, &settings), c.m_loads);
    }
}

}  // namespace
