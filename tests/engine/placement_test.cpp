// Hidden gem and creature placement at load, and the butterfly draw.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "PuzzleFixtures.h"
#include "engine/TackloEngine.h"

namespace {

// Loads puzzles from a small catalogue into a real engine and reads the placement back from its
// state. Unlike the step-by-step replay, these tests check rules that have to hold whatever the
// exact draws are.
class PlacementTest : public ::testing::Test {
protected:
    PlacementTest() { m_engine->setCatalogue(m_catalogue.view()); }

    // Returns the engine's result so that each test can stop at a failed load instead of checking
    // an old state.
    bool load(int genre, int number, int difficulty, int level, int seed) {
        CNewGameSettings settings = settingsFor(genre, number, 1, 0, seed);
        settings.difficulty = difficulty;
        settings.level = level;
        return m_engine->Px_InitialiseNewGame(EUserSide, &settings);
    }
    const CGameState& state() const { return m_engine->m_gameState; }
    // A plain piece: has a record, is not the target and cannot join.
    bool onPlainPiece(int column, int row) const {
        // Looks the cell up by its group key, with column and row counted from 1. Empty cells,
        // cells outside the board and the target are all refused.
        const int key = state().KeyAt(row * kGridStride + column);
        return key != 0 && key != kCellOutside && key != 1 && state().m_tacklo[key] == 0;
    }

    std::unique_ptr<CTackloEngine> m_engine = std::make_unique<CTackloEngine>();
    // Levels 1..30 are the same 14-piece board; level 31 has tacklo pieces only. The gem and
    // the creatures' kinds follow the puzzle number, so variety needs many numbers.
    static std::vector<TFixturePuzzle> levels() {
        std::vector<TFixturePuzzle> puzzles(30, fixtures::largest());
        puzzles.push_back(fixtures::joins());
        return puzzles;
    }
    // The three lists are levels, demonstrations and tutorials. Tutorials 4 to 6 use a board with
    // plain pieces, which the fixed items need.
    CFixtureCatalogue m_catalogue{
        levels(),
        {},
        {fixtures::tutorialOne(), fixtures::tutorialOne(), fixtures::tutorialOne(), fixtures::plainShapes(),
         fixtures::plainShapes(), fixtures::plainShapes()}};
};

TEST_F(PlacementTest, ALevelPuzzlesGemIsTheSameOnEveryLoad) {
    ASSERT_TRUE(load(EPuzzleSetLevels, 2, 1, 7, 111));  // every seventh level has a gem
    // Copied by value, because state() refers to the live state and the loads below replace it.
    const int column = state().m_gemColumn;
    const int row = state().m_gemRow;
    const int kind = state().m_gemKind;
    EXPECT_GE(kind, 1);
    EXPECT_LE(kind, 4);
    EXPECT_TRUE(onPlainPiece(column, row));
    for (int seed : {1, 2, 999999}) {
        ASSERT_TRUE(load(EPuzzleSetLevels, 2, 1, 7, seed));
        EXPECT_EQ(state().m_gemColumn, column) << seed;
        EXPECT_EQ(state().m_gemRow, row) << seed;
        EXPECT_EQ(state().m_gemKind, kind) << seed;
    }
}

// Level 1 is not a multiple of 7, so it is the difficulty alone that forces the gem here.
TEST_F(PlacementTest, TheHardestDifficultyAlwaysHidesAGem) {
    for (int puzzle = 1; puzzle <= 5; ++puzzle) {
        ASSERT_TRUE(load(EPuzzleSetLevels, puzzle, 5, 1, 17));
        EXPECT_NE(state().m_gemKind, 0) << puzzle;
    }
}

// The 120 loads combine four seeds with thirty puzzle numbers. The seeds also vary the difficulty
// and give levels 2 to 5, none of them a multiple of 7, so gems come and go by chance and
// creatures are tried both with and without one.
TEST_F(PlacementTest, CreaturesSitOnPlainPiecesInPairsThatBelongTogether) {
    std::set<int> kindsA;
    int pairs = 0;
    for (int seed = 1; seed <= 4; ++seed) {
        for (int puzzle = 1; puzzle <= 30; ++puzzle) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " puzzle " << puzzle);
            ASSERT_TRUE(load(EPuzzleSetLevels, puzzle, 1 + seed % 4, 1 + seed % 6, seed));
            const CGameState& s = state();
            if (s.m_creatureAKind != 0) {
                kindsA.insert(s.m_creatureAKind);
                EXPECT_TRUE(onPlainPiece(s.m_creatureAColumn, s.m_creatureARow));
            }
            if (s.m_creatureBKind != 0) {
                EXPECT_TRUE(onPlainPiece(s.m_creatureBColumn, s.m_creatureBRow));
                // Both creatures may sit on the same piece, but not in the same cell.
                EXPECT_FALSE(s.m_creatureBColumn == s.m_creatureAColumn && s.m_creatureBRow == s.m_creatureARow);
            }
            if (s.m_creatureAKind != 0 && s.m_creatureBKind != 0) {
                ++pairs;
                EXPECT_EQ(s.m_creatureAKind + s.m_creatureBKind, 11);  // a frog with a ladybird
            }
            if (s.m_creatureAKind == 7) {
                EXPECT_EQ(s.m_creatureBKind, 0);  // the mole comes alone
            }
            // The saved start carries the same placement, so a restart keeps it.
            EXPECT_EQ(m_engine->m_savedState.m_gemKind, s.m_gemKind);
            EXPECT_EQ(m_engine->m_savedState.m_creatureAKind, s.m_creatureAKind);
            EXPECT_EQ(m_engine->m_savedState.m_creatureBColumn, s.m_creatureBColumn);
        }
    }
    // Each of the three kinds has to turn up at least once, otherwise the rules for pairs and for
    // kind 7 might pass without being tried.
    EXPECT_EQ(kindsA, (std::set<int>{5, 6, 7}));
    EXPECT_GT(pairs, 0);
}

// Level 7 and difficulty 5 would each force a gem on a board with plain pieces, so this shows that
// the lack of such a piece comes first. Positions stay at the default of 1.
TEST_F(PlacementTest, WithoutPlainPiecesNothingIsHidden) {
    for (int difficulty = 1; difficulty <= 5; ++difficulty) {
        ASSERT_TRUE(load(EPuzzleSetLevels, 31, difficulty, 7, 5));
        EXPECT_EQ(state().m_gemKind, 0);
        EXPECT_EQ(state().m_creatureAKind, 0);
        EXPECT_EQ(state().m_creatureBKind, 0);
        EXPECT_EQ(state().m_gemColumn, 1);
        EXPECT_EQ(state().m_gemRow, 1);
    }
}

// Level 7 is passed on purpose: it would force a gem in a level puzzle, yet only tutorial 4 has
// one, of kind 3. Tutorial 5 has a creature of kind 7, and the others have neither.
TEST_F(PlacementTest, TutorialsHideOnlyTheirFixedItems) {
    struct Case {
        int m_puzzle;
        int m_gemKind;
        int m_creatureKind;
    };
    const Case cases[] = {{1, 0, 0}, {3, 0, 0}, {4, 3, 0}, {5, 0, 7}, {6, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_puzzle);
        ASSERT_TRUE(load(EPuzzleSetTutorial, c.m_puzzle, 1, 7, 3));
        EXPECT_EQ(state().m_gemKind, c.m_gemKind);
        EXPECT_EQ(state().m_creatureAKind, c.m_creatureKind);
        EXPECT_EQ(state().m_creatureBKind, 0);
        const bool placed = c.m_gemKind != 0 || c.m_creatureKind != 0;
        // Reads the column of whichever item the tutorial has. With no item it falls to the
        // creature's column, which then holds the default 1.
        EXPECT_EQ(c.m_gemKind != 0 ? state().m_gemColumn : state().m_creatureAColumn, placed ? 3 : 1);
    }
}

// Only real butterflies are recorded, so the rule reaches across empty draws: after 3, nothing, 5,
// the next one can be neither 3 nor 5.
TEST_F(PlacementTest, ButterfliesNeverRepeatEitherOfTheLastTwo) {
    ASSERT_TRUE(load(EPuzzleSetLevels, 1, 1, 1, 77));
    CGameState& s = m_engine->m_gameState;
    std::vector<int> kinds;
    int none = 0;
    for (int i = 0; i < 300; ++i) {
        const int kind = s.GetButterfly();
        if (kind == 0) {
            ++none;
            continue;
        }
        ASSERT_GE(kind, 1);
        ASSERT_LE(kind, 6);
        if (!kinds.empty()) {
            EXPECT_NE(kind, kinds.back());
        }
        if (kinds.size() >= 2) {
            EXPECT_NE(kind, kinds[kinds.size() - 2]);
        }
        kinds.push_back(kind);
    }
    // Empty draws must occur as well, or the rule would never be tested across a gap.
    EXPECT_GT(none, 0);
    EXPECT_GT(kinds.size(), 10u);
}

// Tutorial 6 has to give a butterfly on each of 20 calls, and the other tutorials tried here on
// none, so chance plays no part in tutorials.
TEST_F(PlacementTest, OnlyTheSixthTutorialHasAButterfly) {
    for (int puzzle : {1, 4, 5}) {
        ASSERT_TRUE(load(EPuzzleSetTutorial, puzzle, 1, 1, 9));
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(m_engine->m_gameState.GetButterfly(), 0) << puzzle;
        }
    }
    ASSERT_TRUE(load(EPuzzleSetTutorial, 6, 1, 1, 9));
    for (int i = 0; i < 20; ++i) {
        EXPECT_NE(m_engine->m_gameState.GetButterfly(), 0);
    }
}

}  // namespace
