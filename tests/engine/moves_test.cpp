// Move rules: which moves are generated and in what order, legality, tacklo joins and the join
// list, the position key, the solved test and the slide count.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MovesFixture.h"

namespace {

using moves_fixture::deltaOf;
using moves_fixture::TestEngine;
using Board = std::vector<std::string>;

// One generated move in plain ints. The defaulted operator== lets a test compare whole lists with
// a single EXPECT_EQ, order included.
struct TGenerated {
    int m_key;
    int m_delta;
    int m_join;
    bool operator==(const TGenerated&) const = default;
};

// Asks the engine for the user's moves and copies the array it hands back, keeping the order. The
// copy lets a caller play and rewind moves while walking the list, as
// ReturnsAfterAMoveAndItsReverse does, whatever the engine does with its own array meanwhile.
std::vector<TGenerated> generated(CTackloEngine& engine) {
    CGameSpecificMove* list = nullptr;
    const int count = engine.Px_GenerateMoves(EUserSide, &list);
    std::vector<TGenerated> out;
    for (int i = 0; i < count; ++i) {
        out.push_back({list[i].m_key, list[i].m_delta, list[i].m_join});
    }
    return out;
}

// A delta is a step in the flat board array: 1 is one column right, 13 one row down, and the
// negatives go left and up. Group 3 therefore lists -1 before -13. Since ordered lists are
// compared, a changed generation order fails even if the same moves are found.
TEST(MoveGeneration, ListsEachGroupsFreeDirectionsLeftRightDownUp) {
    TestEngine engine({moves_fixture::openPuzzle()});
    ASSERT_TRUE(engine.load(1));
    const std::vector<TGenerated> expected = {{1, 1, 0}, {1, 13, 0}, {2, 1, 0}, {2, -13, 0}, {3, -1, 0}, {3, -13, 0}};
    EXPECT_EQ(generated(*engine), expected);
}

// No fixture puzzle is supplied; the board is the one Px_InitialiseNewGame sets up for these
// settings. UprightTutorialSlides uses the same settings, so the expectations of both tests
// describe one board and have to change together.
TEST(MoveGeneration, UprightTutorialBoardOffersRightAndUpOnly) {
    CTackloEngine engine;
    CNewGameSettings settings;
    settings.seed = 7;
    settings.genre = EPuzzleSetTutorial;
    ASSERT_TRUE(engine.Px_InitialiseNewGame(EUserSide, &settings));
    const std::vector<TGenerated> expected = {{1, 1, 0}, {1, -13, 0}};
    EXPECT_EQ(generated(engine), expected);
}

// One move on the joins board after a setup path: whether it is legal, whether it joins, and
// the board of keys afterwards.
struct TMoveCase {
    // Becomes the gtest parameter name, so it must be unique within the suite and free of spaces
    // and punctuation.
    const char* m_name;
    // Moves played first, each a group key and a direction letter, separated by spaces as in "2R
    // 2R". An empty string plays nothing.
    const char* m_setup;
    int m_key;
    char m_direction;
    bool m_legal;
    // A flag, not a count: 2R meets pieces 3 and 5 at once and still expects 1.
    int m_join;
    // Stays empty for illegal moves, because the test returns before reading it.
    Board m_after;
};

class MoveCases : public testing::TestWithParam<TMoveCase> {};

TEST_P(MoveCases, PlaysAsTheRulesSay) {
    const TMoveCase& c = GetParam();
    TestEngine engine({moves_fixture::joinsPuzzle()});
    ASSERT_TRUE(engine.load(1));
    ASSERT_TRUE(engine.record(c.m_setup));
    const Board before = engine.board();
    CGameSpecificMove move;
    // The check also fills in the move, and the same object is played below, so the join flag
    // found here is the one that goes into the history.
    ASSERT_EQ(engine.legal(c.m_key, c.m_direction, move), c.m_legal);
    // A refused move still comes back with its key and delta set, but with no join.
    if (!c.m_legal) {
        EXPECT_EQ(move.m_key, c.m_key);
        EXPECT_EQ(move.m_delta, deltaOf(c.m_direction));
        EXPECT_EQ(move.m_join, 0);
        return;
    }
    EXPECT_EQ(move.m_join, c.m_join);
    ASSERT_TRUE(engine->Px_AddMoveToHistory(EUserSide, move, 0));
    // The board text shows the group each cell belongs to, not the raw byte. After 2R the cell of
    // piece 3 still stores 3 but prints as 2, which gives ".22.4".
    EXPECT_EQ(engine.board(), c.m_after) << "from " << testing::PrintToString(before);
}

INSTANTIATE_TEST_SUITE_P(
    JoinsBoard, MoveCases,
    testing::Values(
        TMoveCase{"TackloIntoTwoTackloNeighboursJoinsBoth", "", 2, 'R', true, 1,
                  {"11...", "11...", ".22.4", ".2...", "6...."}},
        TMoveCase{"JoinedGroupMovesAsOneAndJoinsNoFurther", "2R", 2, 'R', true, 0,
                  {"11...", "11...", "..224", "..2..", "6...."}},
        TMoveCase{"TackloNextToOneTackloJoinsIt", "", 4, 'L', true, 1,
                  {"11...", "11...", "2.44.", ".5...", "6...."}},
        TMoveCase{"TackloBetweenTwoTackloFromBelow", "", 5, 'U', true, 1,
                  {"11...", "11...", "555.4", ".....", "6...."}},
        TMoveCase{"PlainPieceNextToTackloDoesNotJoin", "", 6, 'U', true, 0,
                  {"11...", "11...", "2.3.4", "65...", "....."}},
        TMoveCase{"TackloAwayFromTackloDoesNotJoin", "", 4, 'D', true, 0,
                  {"11...", "11...", "2.3..", ".5..4", "6...."}},
        TMoveCase{"BlockedByTheEdge", "", 1, 'U', false, 0, {}},
        TMoveCase{"BlockedByAnotherPiece", "", 2, 'U', false, 0, {}},
        TMoveCase{"JoinedPieceHasNoMovesOfItsOwn", "2R", 3, 'R', false, 0, {}},
        TMoveCase{"NoSuchGroup", "", 7, 'R', false, 0, {}}),
    [](const testing::TestParamInfo<TMoveCase>& param) { return std::string(param.param.m_name); });

// On this board 2R brings piece 2 to row 3, column 2, with piece 3 to its right and piece 5 below.
// All three, the mover included, lose their tacklo flag, which is why the joined group passes next
// to piece 4 on the following 2R without joining it. The at-load and previous flags still show the
// value from before the move.
TEST(Joins, JoiningClearsFlagsAndMapsNeighboursToTheMover) {
    TestEngine engine({moves_fixture::joinsPuzzle()});
    ASSERT_TRUE(engine.load(1));
    ASSERT_TRUE(engine.record("2R"));
    // A reference to the live state, so the checks after the second move see the updated board
    // without fetching it again.
    const CGameState& s = engine.state();
    for (int piece : {2, 3, 5}) {
        EXPECT_EQ(s.m_tacklo[piece], 0) << piece;
        EXPECT_EQ(s.m_tackloAtLoad[piece], 1) << piece;
        EXPECT_EQ(s.m_tackloPrevious[piece], 1) << piece;
        EXPECT_EQ(s.m_groupMap[piece], 2) << piece;
    }
    // Piece 4 was not touched by the move, so it can still join and remains its own group.
    EXPECT_EQ(s.m_tacklo[4], 1);
    EXPECT_EQ(s.m_groupMap[4], 4);
    // The joined pieces keep their own bytes until the group next moves.
    EXPECT_EQ(s.m_board[3 * kGridStride + 3], 3);
    // Rows and columns count from 1 in the flat array, so this is row 4, column 2, where piece 5
    // started.
    EXPECT_EQ(s.m_board[4 * kGridStride + 2], 5);
    ASSERT_TRUE(engine.record("2R"));
    // Moving the group writes the mover's key into every cell it lands on, so the old 3 and 5 are
    // gone from here on.
    EXPECT_EQ(s.m_board[3 * kGridStride + 4], 2);
    EXPECT_EQ(s.m_board[4 * kGridStride + 3], 2);
}

struct TJoinListCase {
    const char* m_path;
    // Expected records as type, column and row, in the order the engine lists them.
    std::vector<TJoinRecord> m_joins;
};

// A join lies halfway between the two cells that met. After 2R the mover is at column 2, row 3:
// piece 3 on its right gives type 1 at column 2.5, row 3, and piece 5 below gives type 0 at column
// 2, row 3.5. The list covers the latest move only, so a second 2R, which joins nothing, leaves it
// empty.
TEST(Joins, JoinListHoldsTheEdgesWhereTheMoverMetTheJoinedPieces) {
    const std::vector<TJoinListCase> cases = {
        {"2R", {{1, 2.5f, 3.0f}, {0, 2.0f, 3.5f}}},
        {"4L", {{1, 3.5f, 3.0f}}},
        {"6U", {}},
        {"2R 2R", {}},
    };
    for (const TJoinListCase& c : cases) {
        TestEngine engine({moves_fixture::joinsPuzzle()});
        ASSERT_TRUE(engine.load(1));
        ASSERT_TRUE(engine.record(c.m_path));
        // An assertion rather than an expectation, since the loop below reads as many records as
        // are expected.
        ASSERT_EQ(engine.state().CreateJoinList(), static_cast<int>(c.m_joins.size())) << c.m_path;
        for (std::size_t i = 0; i < c.m_joins.size(); ++i) {
            const TJoinRecord& got = engine.state().m_joins[i];
            EXPECT_EQ(got.m_type, c.m_joins[i].m_type) << c.m_path << " #" << i;
            EXPECT_FLOAT_EQ(got.m_column, c.m_joins[i].m_column) << c.m_path << " #" << i;
            EXPECT_FLOAT_EQ(got.m_row, c.m_joins[i].m_row) << c.m_path << " #" << i;
        }
    }
}

// Looks up a key table as one flat array. A negative displacement therefore lands in the cells
// before the start of the row, which is inside the table only when the row is not 0.
std::uint32_t entry(const std::uint32_t* table, int row, int displacement) {
    return table[row * kKeyTableColumns + displacement];
}

// The key is zero at the start, so after one move it equals the change that move made. For each
// row involved, the entry for displacement 0 is XORed out and the entry for the new displacement
// XORed in. For 2R the displacement is 1, and for 4D it is 13.
TEST(PositionKey, FirstMoveOfAPieceFollowsTheKeyTables) {
    struct TKeyCase {
        const char* m_name;
        moves_fixture::TPuzzleText m_puzzle;
        int m_key;
        char m_direction;
        bool m_tacklo;
    };
    const std::vector<TKeyCase> cases = {
        {"plain right", moves_fixture::openPuzzle(), 2, 'R', false},
        {"plain left", moves_fixture::openPuzzle(), 3, 'L', false},
        {"plain up", moves_fixture::openPuzzle(), 3, 'U', false},
        {"tacklo down", moves_fixture::joinsPuzzle(), 4, 'D', true},
    };
    for (const TKeyCase& c : cases) {
        TestEngine engine({c.m_puzzle});
        ASSERT_TRUE(engine.load(1));
        const int shape = engine.state().m_initialShapeIndex[c.m_key];
        // Leftward and upward cases need this: shape 0 with a negative displacement would make
        // entry() index before the table. That situation has its own test below.
        ASSERT_GE(shape, 1) << c.m_name;
        ASSERT_TRUE(engine.record(std::string(1, static_cast<char>('0' + c.m_key)) + c.m_direction)) << c.m_name;
        const int d = deltaOf(c.m_direction);
        const std::uint32_t* t1 = engine->m_T1;
        const std::uint32_t* t2 = engine->m_T2;
        std::uint32_t k1 = entry(t1, shape, d) ^ entry(t1, shape, 0) ^ entry(t1, c.m_key, d) ^ entry(t1, c.m_key, 0);
        // The second half leaves out the piece's own key, so it depends on the shape, the
        // displacement and the tacklo row alone.
        std::uint32_t k2 = entry(t2, shape, d) ^ entry(t2, shape, 0);
        // A piece that can join adds one more row to both halves, which sets it apart from a plain
        // piece of the same shape.
        if (c.m_tacklo) {
            k1 ^= entry(t1, kKeyTableTackloRow, d) ^ entry(t1, kKeyTableTackloRow, 0);
            k2 ^= entry(t2, kKeyTableTackloRow, d) ^ entry(t2, kKeyTableTackloRow, 0);
        }
        EXPECT_EQ(engine.state().m_positionKey[0], k1) << c.m_name;
        EXPECT_EQ(engine.state().m_positionKey[1], k2) << c.m_name;
        EXPECT_EQ(engine.state().m_history[0].m_positionKey, k1) << c.m_name;
    }
}

// The setup move makes the starting key that of a displaced piece, so the reverse move has to
// restore a given value rather than just fall back to the initial zero.
TEST(PositionKey, ReturnsAfterAMoveAndItsReverse) {
    struct TStart {
        moves_fixture::TPuzzleText m_puzzle;
        const char* m_setup;
    };
    for (const TStart& start : {TStart{moves_fixture::openPuzzle(), "1D"}, TStart{moves_fixture::joinsPuzzle(), "6R"}}) {
        TestEngine engine({start.m_puzzle});
        ASSERT_TRUE(engine.load(1));
        ASSERT_TRUE(engine.record(start.m_setup));
        const std::uint32_t k1 = engine.state().m_positionKey[0];
        const std::uint32_t k2 = engine.state().m_positionKey[1];
        for (const TGenerated& m : generated(*engine)) {
            // After a join the reverse step would move the whole merged group, so the earlier
            // position, and its key, would not come back.
            if (m.m_join != 0) {
                continue;
            }
            CGameSpecificMove there(static_cast<unsigned char>(m.m_key), static_cast<signed char>(m.m_delta));
            CGameSpecificMove back(static_cast<unsigned char>(m.m_key), static_cast<signed char>(-m.m_delta));
            ASSERT_TRUE(engine->Px_IsMoveLegal(EUserSide, there));
            ASSERT_TRUE(engine->Px_AddMoveToHistory(EUserSide, there, 0));
            EXPECT_NE(engine.state().m_positionKey[0], k1) << m.m_key << "/" << m.m_delta;
            ASSERT_TRUE(engine->Px_IsMoveLegal(EUserSide, back));
            ASSERT_TRUE(engine->Px_AddMoveToHistory(EUserSide, back, 0));
            EXPECT_EQ(engine.state().m_positionKey[0], k1) << m.m_key << "/" << m.m_delta;
            EXPECT_EQ(engine.state().m_positionKey[1], k2) << m.m_key << "/" << m.m_delta;
            // Takes back both steps, so the next candidate starts from the position in which the
            // list was generated.
            ASSERT_TRUE(engine->Px_RewindMoves(EUserSide, 2));
        }
    }
}

// A piece whose initial shape is shape 0 (the 8-cell cross) moving left or up reaches a
// negative displacement, whose flat index lies before the first row of the key tables.
moves_fixture::TPuzzleText crossPuzzle() {
    // Piece 2 can go left although piece 1 is in the top row: its top cell moves from column 3 to
    // column 2, while piece 1 stays at column 1.
    return {{"1.2..", "..2..", ".2222", "..2..", "..2.."}, {".....", ".....", ".....", ".....", "....."}, {}};
}

// Runs the same moves twice with different bytes in m_collapseState. 2L on shape 0 gives flat
// index -1, so a key built from neighbouring memory could differ between the runs.
TEST(PositionKey, ShapeZeroPieceGetsAKeyThatDependsOnNothingOutsideTheTables) {
    std::uint32_t keys[2][2] = {};
    for (int run = 0; run < 2; ++run) {
        TestEngine engine({crossPuzzle()});
        // Whatever lies next to the tables in memory must not leak into the key.
        std::memset(static_cast<void*>(&engine->m_collapseState), run == 0 ? 0x00 : 0x5a, sizeof(CGameState));
        ASSERT_TRUE(engine.load(1));
        // The test proves nothing unless piece 2 really has shape 0, so this is checked first.
        ASSERT_EQ(engine.state().m_initialShapeIndex[2], 0);
        ASSERT_TRUE(engine.record("2L"));
        keys[run][0] = engine.state().m_positionKey[0];
        keys[run][1] = engine.state().m_positionKey[1];
        ASSERT_TRUE(engine.record("2R"));
        EXPECT_EQ(engine.state().m_positionKey[0], 0u);
        EXPECT_EQ(engine.state().m_positionKey[1], 0u);
    }
    EXPECT_EQ(keys[0][0], keys[1][0]);
    EXPECT_EQ(keys[0][1], keys[1][1]);
    // Rules out the two runs agreeing merely because the move left the key at zero.
    EXPECT_NE(keys[0][0], 0u);
}

// The results are 0 for still playing, 1 for lost and 2 for solved. The limit takes effect at
// exactly 2000, as 1999 still gives 0, and a covered target wins over it: the solution at position
// 2000 gives 2.
TEST(SolvedTest, SolvedWhenTheTargetIsCoveredLostAfterTwoThousandMoves) {
    struct TSolvedCase {
        bool m_playSolution;
        int m_position;
        int m_expected;
    };
    const std::vector<TSolvedCase> cases = {
        {false, 0, 0}, {false, 1999, 0}, {false, 2000, 1}, {false, 2004, 1}, {true, 30, 2}, {true, 2000, 2},
    };
    for (const TSolvedCase& c : cases) {
        TestEngine engine({moves_fixture::openPuzzle()});
        ASSERT_TRUE(engine.load(1));
        if (c.m_playSolution) {
            ASSERT_TRUE(engine.record(moves_fixture::openPuzzle().m_solutions[0]));
        }
        // Writes the move count directly, so the limit is reached without playing thousands of
        // moves. The board stays as the solution left it.
        engine.state().m_historyPosition = c.m_position;
        EXPECT_EQ(engine->Px_TestGameState(EUserSide), c.m_expected) << c.m_playSolution << "@" << c.m_position;
    }
}

// The step that joins is counted and ends the slide. After 4D, piece 4 is at row 4, column 5;
// going left it passes column 4 freely and at column 3 meets pieces 3 and 5, which gives 2. A move
// blocked at once gives 0.
TEST(HowManyTimes, CountsTheSlideAndStopsAtTheJoin) {
    struct TSlideCase {
        const char* m_setup;
        int m_key;
        char m_direction;
        int m_expected;
    };
    const std::vector<TSlideCase> cases = {
        {"", 6, 'R', 4},   // to the far edge
        {"", 6, 'U', 1},   // stopped by a tacklo piece it does not join
        {"", 2, 'R', 1},   // the first step joins
        {"4D", 4, 'L', 2}, // the second step joins
        {"", 4, 'D', 2},
        {"", 1, 'U', 0},
    };
    for (const TSlideCase& c : cases) {
        TestEngine engine({moves_fixture::joinsPuzzle()});
        ASSERT_TRUE(engine.load(1));
        ASSERT_TRUE(engine.record(c.m_setup));
        CGameSpecificMove move(static_cast<unsigned char>(c.m_key), static_cast<signed char>(deltaOf(c.m_direction)));
        const CGameState before = engine.state();
        EXPECT_EQ(engine->Px_HowManyTimes(EUserSide, move), c.m_expected) << c.m_setup << " " << c.m_key << c.m_direction;
        // Compares the whole state byte for byte, so a field the slide changed and did not restore
        // shows up whichever one it is.
        EXPECT_EQ(std::memcmp(&before, &engine.state(), sizeof(CGameState)), 0) << "live state changed";
    }
}

// The generated list for this board gives the same move with join 0, so the flag is set by hand
// here to test the answer for a move that arrives already marked as joining.
TEST(HowManyTimes, AMoveKnownToJoinSlidesOnce) {
    TestEngine engine({moves_fixture::openPuzzle()});
    ASSERT_TRUE(engine.load(1));
    CGameSpecificMove move(3, -1);
    move.m_join = 1;
    EXPECT_EQ(engine->Px_HowManyTimes(EUserSide, move), 1);
}

TEST(HowManyTimes, UprightTutorialSlides) {
    CTackloEngine engine;
    CNewGameSettings settings;
    settings.seed = 7;
    settings.genre = EPuzzleSetTutorial;
    ASSERT_TRUE(engine.Px_InitialiseNewGame(EUserSide, &settings));
    CGameSpecificMove up(1, -kGridStride);
    CGameSpecificMove right(1, 1);
    // Counting leaves the state alone, so both directions are measured from the same starting
    // position.
    EXPECT_EQ(engine.Px_HowManyTimes(EUserSide, up), 3);
    EXPECT_EQ(engine.Px_HowManyTimes(EUserSide, right), 2);
}

}  // namespace
