// The history collapse: loops and returns to the start leave the history, and the live state is
// the one the kept moves lead to.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "MovesFixture.h"

namespace {

using moves_fixture::entries;
using moves_fixture::samePosition;
using moves_fixture::steps;
using moves_fixture::TestEngine;

// Gives a written path the same form as entries() gives a recorded history, piece and delta, so
// the two can be compared directly.
std::vector<std::pair<int, int>> entriesOf(const std::string& path) {
    std::vector<std::pair<int, int>> out;
    for (const moves_fixture::TStep& step : steps(path)) {
        out.emplace_back(step.m_piece, moves_fixture::deltaOf(step.m_direction));
    }
    return out;
}

struct TCollapseCase {
    const char* m_name;
    int m_puzzle;       // 1 open board, 2 joins board
    const char* m_path;
    bool m_eachMove;    // collapse after every move as the player does, or once at the end
    // Written like m_path; empty when the whole path cancels out.
    const char* m_kept;
};

class CollapseCases : public testing::TestWithParam<TCollapseCase> {};

// Checks the history and the live state separately, since the right entries could still stand
// beside a board or join left over from a removed move.
TEST_P(CollapseCases, KeepsTheShortestPathTaken) {
    const TCollapseCase& c = GetParam();
    const std::vector<moves_fixture::TPuzzleText> puzzles = {moves_fixture::openPuzzle(), moves_fixture::joinsPuzzle()};
    TestEngine engine(puzzles);
    ASSERT_TRUE(engine.load(c.m_puzzle));
    if (c.m_eachMove) {
        ASSERT_TRUE(engine.playPath(c.m_path));
    } else {
        ASSERT_TRUE(engine.record(c.m_path));
        engine->Px_CollapseMoveHistory(EUserSide);
    }
    EXPECT_EQ(entries(engine.state()), entriesOf(c.m_kept));
    EXPECT_EQ(engine.state().m_historyPosition, engine.state().m_historyLength);

    // The reference is a fresh engine that has only ever made the kept moves.
    TestEngine replayed(puzzles);
    ASSERT_TRUE(replayed.load(c.m_puzzle));
    ASSERT_TRUE(replayed.record(c.m_kept));
    EXPECT_TRUE(samePosition(replayed.state(), engine.state()));
}

// In "3U 2R 2U 2L 2D" piece 2 goes round a square and returns to the position after 3U, so 3U
// alone stays. In "3U 2R 3D 2L 1D" the fourth move restores the start, so everything up to it goes
// and 1D stays. In "2R 2R 2L" the first move makes a join, so the return is to the joined position
// and not to the start, and that first move is kept.
INSTANTIATE_TEST_SUITE_P(
    Paths, CollapseCases,
    testing::Values(
        TCollapseCase{"AwayAndBackIsNothing", 1, "2R 2L", true, ""},
        TCollapseCase{"LoopBackToTheFirstMoveLeavesIt", 1, "3U 2R 2U 2L 2D", true, "3U"},
        TCollapseCase{"LoopBackToTheFirstMoveRecordedAtOnce", 1, "3U 2R 2U 2L 2D", false, "3U"},
        TCollapseCase{"LoopInTheMiddle", 1, "3U 2R 1R 1D 1L 1U 2R", true, "3U 2R 2R"},
        TCollapseCase{"BackAtTheStartThenOn", 1, "3U 2R 3D 2L 1D", true, "1D"},
        TCollapseCase{"NestedLoopsThenTheStartRecordedAtOnce", 1, "3U 2R 2U 2L 2D 3D 1R", false, "1R"},
        TCollapseCase{"JoinedGroupAwayAndBackKeepsTheJoin", 2, "2R 2R 2L", true, "2R"},
        TCollapseCase{"NoDetourKeepsEverything", 2, "6R 2R 2R 4D", true, "6R 2R 2R 4D"}),
    [](const testing::TestParamInfo<TCollapseCase>& param) { return std::string(param.param.m_name); });

// Dropping the away-and-back pair must not undo the join made by the first move: 3 and 5 stay in
// group 2, whose tacklo flag is cleared, while piece 4 took no part and keeps its flag.
TEST(Collapse, AJoinThatStaysKeepsItsFlags) {
    TestEngine engine({moves_fixture::joinsPuzzle()});
    ASSERT_TRUE(engine.load(1));
    ASSERT_TRUE(engine.playPath("2R 2R 2L"));
    EXPECT_EQ(engine.state().m_tacklo[2], 0);
    EXPECT_EQ(engine.state().m_groupMap[3], 2);
    EXPECT_EQ(engine.state().m_groupMap[5], 2);
    EXPECT_EQ(engine.state().m_tacklo[4], 1);
}

}  // namespace

// The collapse as first written: a quadratic search for the last return to each position,
// erasing as it goes, then the cut after a return to the start. The engine finds the same
// entries through a hash of the keys.
std::vector<std::uint32_t> literalCollapse(std::vector<std::uint32_t> keys) {
    // The size is read again on each pass because the vector shrinks. Writing i + 1 < size, not i
    // < size - 1, keeps an empty vector from wrapping the unsigned subtraction.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        // Searching from the end finds the last return, so loops nested inside go with it. Entry i
        // stays and i + 1 to j are erased: 5 7 8 5 9 becomes 5 9. The break is needed because j
        // may now lie beyond the end.
        for (std::size_t j = keys.size() - 1; j > i; --j) {
            if (keys[j] == keys[i]) {
                keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i) + 1, keys.begin() + static_cast<std::ptrdiff_t>(j) + 1);
                break;
            }
        }
    }
    // Key 0 marks the starting position, so that entry goes along with everything before it. This
    // has to follow the first pass, which leaves at most one zero: 4 0 6 0 9 becomes 4 0 9 and
    // then 9, whereas cutting first would leave 6 0 9.
    for (std::size_t j = 0; j < keys.size(); ++j) {
        if (keys[j] == 0) {
            keys.erase(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(j) + 1);
            break;
        }
    }
    return keys;
}

TEST(Collapse, RandomWalksCollapseLikeTheQuadraticSearch) {
    const std::uint32_t seed = 20240611u;
    std::cout << "collapse walk seed " << seed << "\n";
    // The standard fixes the output of mt19937, and the plain modulo below adds nothing that
    // depends on the library, so the seed gives the same numbers everywhere.
    std::mt19937 random(seed);
    const std::vector<moves_fixture::TPuzzleText> puzzles = {moves_fixture::openPuzzle(), moves_fixture::joinsPuzzle()};
    for (int walk = 0; walk < 60; ++walk) {
        TestEngine engine(puzzles);
        // Even walks use the open board, odd ones the joins board.
        ASSERT_TRUE(engine.load(1 + walk % 2));
        const int length = 1 + static_cast<int>(random() % 400);
        for (int step = 0; step < length; ++step) {
            CGameSpecificMove* list = nullptr;
            const int count = engine->Px_GenerateMoves(EUserSide, &list);
            ASSERT_GT(count, 0);
            CGameSpecificMove move = list[random() % count];
            // Recorded without collapsing in between, so loops and returns pile up for the single
            // collapse after the walk.
            ASSERT_TRUE(engine->Px_AddMoveToHistory(EUserSide, move, 0));
        }
        // The keys have to be taken before the engine collapses, which rewrites the history they
        // come from.
        const std::vector<std::uint32_t> expected = literalCollapse(engine.historyKeys());
        engine->Px_CollapseMoveHistory(EUserSide);
        SCOPED_TRACE(testing::Message() << "walk " << walk << " of " << length << " moves");
        ASSERT_EQ(engine.historyKeys(), expected);
        EXPECT_EQ(engine.state().m_historyPosition, engine.state().m_historyLength);
    }
}
