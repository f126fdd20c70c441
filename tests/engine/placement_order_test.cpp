// The exact draws behind the hidden gem, the creatures and the butterfly. A level's gem must be
// where it was on every device and every version, so these tests replay the draws step by step
// with generators of their own and compare cell for cell, over many puzzle numbers, difficulties
// and levels and over boards with none, one, two and many plain pieces.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PuzzleFixtures.h"
#include "engine/TackloEngine.h"

namespace {

// The defaults describe an item that was not placed: kind 0 at column 1, row 1. The tests compare
// positions even when nothing is hidden, so these values matter.
struct TPlacement {
    int m_gem[3] = {1, 1, 0};  // column, row, kind
    int m_a[3] = {0, 1, 1};    // kind, column, row
    int m_b[3] = {0, 1, 1};
};

// The draws of a level or demonstration puzzle, from the state as it stands after loading.
TPlacement expectedPlacement(const CGameState& s) {
    // Keys of the pieces that can hide something: not the target, key 1, and not tacklo. They stay
    // in record order, because the draws below pick by index.
    std::vector<int> plain;
    for (int i = 1; i <= s.m_shapeCount; ++i) {
        if (s.m_shapes[i].m_tacklo == 0 && s.m_shapes[i].m_key != 1) {
            plain.push_back(s.m_shapes[i].m_key);
        }
    }
    const int count = static_cast<int>(plain.size());
    TPlacement out;
    // Seeded from the puzzle number alone, puzzle 2 giving 240, so neither the settings' seed nor
    // the time of loading can move the gem.
    CFRandom r1(static_cast<std::uint32_t>(s.m_puzzleNumber * 120));
    bool gem = false;
    // Difficulty 5 makes no chance draw at all, which shifts all later draws by one compared with
    // the other difficulties.
    if (s.m_difficulty == 5) {
        gem = count >= 1;
    } else {
        // Drawn even when the level is a multiple of 7 or no plain piece exists. Skipping it in
        // those cases would change everything drawn afterwards.
        const int d = r1.Ra_GenRandomNumber(s.m_difficulty == 4 ? 5 : 6);
        gem = count >= 1 && (d == 0 || s.m_level % 7 == 0);
    }
    // Walks along the plain pieces: an even draw steps on, an odd one stops, and the last piece
    // ends the walk. With three pieces, two even draws lead to index 2 after a third draw whose
    // value no longer matters. With one piece or none it still uses up one draw and returns 0.
    auto choose = [&r1, count]() {
        int j = 0;
        std::uint32_t v = r1.Ra_GenNextRandomNumber();
        while (v % 2 == 0 && j < count - 1) {
            ++j;
            v = r1.Ra_GenNextRandomNumber();
        }
        return j;
    };
    // Resolves a cell through the group map. Columns and rows count from 1.
    auto keyAt = [&s](int column, int row) { return s.m_groupMap[s.m_board[row * kGridStride + column]]; };
    bool chosen = false;
    if (gem) {
        const int key = plain[choose()];
        chosen = true;
        int column = 0;
        int row = 0;
        // Tries random cells until one belongs to the chosen piece, with the column drawn before
        // the row. Each failed try uses up two draws of the same generator that later decides the
        // kind.
        do {
            column = r1.Ra_GenRandomNumber(s.m_width) + 1;
            row = r1.Ra_GenRandomNumber(s.m_height) + 1;
        } while (keyAt(column, row) != key);
        // The result is dropped, but the draw has to be made or the kind would come from the wrong
        // number.
        r1.Ra_GenRandomNumber(4);
        static const int kKinds[16] = {3, 3, 3, 3, 3, 3, 4, 4, 2, 4, 2, 4, 2, 3, 1, 1};
        out.m_gem[0] = column;
        out.m_gem[1] = row;
        // The table sets the odds: out of 16 entries, kind 3 has seven, kind 4 four, kind 2 three
        // and kind 1 two.
        out.m_gem[2] = kKinds[r1.Ra_GenRandomNumber(16)];
    }
    // Creature cells come from the state's own seed, while the pieces and kinds keep using r1. A
    // creature can thus sit elsewhere on the same piece when the seed differs.
    CFRandom r2(s.m_random.seed());
    r1.Ra_GenNextRandomNumber();
    for (int t = 1; t <= 2; ++t) {
        // With a gem placed, the first creature needs at least two plain pieces and the second at
        // least three. Without a gem both get their chance.
        if (!(t < count || !gem)) {
            continue;
        }
        // The chance is 1 in 4 for the first creature and 1 in 5 for the second when there is a
        // gem, and 1 in 2 for either when there is none. A miss uses up one more draw.
        if (r1.Ra_GenRandomNumber(gem ? t + 3 : 2) != 0) {
            r1.Ra_GenRandomNumber(1);
            continue;
        }
        int j = choose();
        // Once a piece has been chosen, index 0 is replaced by 1. With a single plain piece that
        // runs past the end, so the second creature is dropped below.
        if (j == 0 && chosen) {
            j = 1;
        }
        if (j >= count) {
            continue;
        }
        chosen = true;
        int* slot = t == 1 ? out.m_a : out.m_b;
        bool found = false;
        // The search gives up after 1000 tries and leaves the slot at its defaults. The second
        // creature may share a piece with the first but not its cell.
        for (int tries = 0; tries < 1000 && !found; ++tries) {
            const int column = r2.Ra_GenRandomNumber(s.m_width) + 1;
            const int row = r2.Ra_GenRandomNumber(s.m_height) + 1;
            found = keyAt(column, row) == plain[j] && !(t == 2 && column == out.m_a[1] && row == out.m_a[2]);
            if (found) {
                slot[1] = column;
                slot[2] = row;
            }
        }
        if (!found) {
            continue;
        }
        if (t == 1 || out.m_a[0] == 0) {
            static const int kCreatures[6] = {5, 7, 6, 7, 5, 6};
            slot[0] = kCreatures[r1.Ra_GenRandomNumber(6)];
        } else {
            // The second kind follows from the first without a draw: 5 goes with 6, and 7 allows
            // no partner. In that last case the column and row found above stay set although the
            // kind is 0.
            slot[0] = out.m_a[0] == 5 ? 6 : out.m_a[0] == 6 ? 5 : 0;
        }
    }
    return out;
}

class PlacementOrder : public ::testing::Test {
protected:
    PlacementOrder() { m_engine->setCatalogue(m_catalogue.view()); }

    // Returns the live state, which the next load overwrites. EXPECT_TRUE is used because gtest's
    // fatal assertions need a function returning void.
    const CGameState& load(int genre, int number, int difficulty, int level, int seed) {
        CNewGameSettings settings = settingsFor(genre, number, 1, 0, seed);
        settings.difficulty = difficulty;
        settings.level = level;
        EXPECT_TRUE(m_engine->Px_InitialiseNewGame(EUserSide, &settings));
        return m_engine->m_gameState;
    }

    // The puzzle number seeds the gem's draws, so the four boards repeat under many numbers:
    // fourteen pieces, two plain pieces, one plain piece, only tacklo pieces.
    static std::vector<TFixturePuzzle> levels() {
        const std::vector<std::string> target = {"%%%%%", "%%%%%", "%%%%%", "%%%11", "%%%11"};
        const TFixturePuzzle boards[4] = {fixtures::largest(),
                                          {{"11...", "11.2.", ".....", "..33.", "....."}, target, {}},
                                          {{"11...", "11...", ".....", "..3..", "..3.."}, target, {}},
                                          fixtures::joins()};
        std::vector<TFixturePuzzle> puzzles;
        for (int i = 0; i < kPuzzles; ++i) {
            // Puzzle n gets board (n - 1) % 4, so each board appears under 12 of the 48 numbers;
            // puzzle 6, for example, has two plain pieces.
            puzzles.push_back(boards[i % 4]);
        }
        return puzzles;
    }

    static constexpr int kPuzzles = 48;
    std::unique_ptr<CTackloEngine> m_engine = std::make_unique<CTackloEngine>();
    CFixtureCatalogue m_catalogue{levels(), {fixtures::largest()}, {}};
};

// Levels 7 and 14 force a gem wherever a plain piece exists, and the others leave it to chance
// below difficulty 5. The seed changes with puzzle and level so that the creature search takes
// many paths. The demonstration set holds a single puzzle.
TEST_F(PlacementOrder, GemAndCreaturesFollowTheDrawsStepByStep) {
    int gems = 0;
    int creatureA = 0;
    int pairs = 0;
    for (int genre : {EPuzzleSetLevels, EPuzzleSetDemo}) {
        for (int puzzle = 1; puzzle <= (genre == EPuzzleSetDemo ? 1 : kPuzzles); ++puzzle) {
            for (int difficulty = 1; difficulty <= 5; ++difficulty) {
                for (int level : {1, 6, 7, 14, 20}) {
                    const int seed = 1000 + puzzle * 37 + level;
                    SCOPED_TRACE(testing::Message() << "genre " << genre << " puzzle " << puzzle << " difficulty "
                                                    << difficulty << " level " << level);
                    const CGameState& s = load(genre, puzzle, difficulty, level, seed);
                    const TPlacement want = expectedPlacement(s);
                    EXPECT_EQ(s.m_gemColumn, want.m_gem[0]);
                    EXPECT_EQ(s.m_gemRow, want.m_gem[1]);
                    EXPECT_EQ(s.m_gemKind, want.m_gem[2]);
                    EXPECT_EQ(s.m_creatureAKind, want.m_a[0]);
                    EXPECT_EQ(s.m_creatureAColumn, want.m_a[1]);
                    EXPECT_EQ(s.m_creatureARow, want.m_a[2]);
                    EXPECT_EQ(s.m_creatureBKind, want.m_b[0]);
                    EXPECT_EQ(s.m_creatureBColumn, want.m_b[1]);
                    EXPECT_EQ(s.m_creatureBRow, want.m_b[2]);
                    gems += s.m_gemKind != 0;
                    creatureA += s.m_creatureAKind != 0;
                    pairs += s.m_creatureAKind != 0 && s.m_creatureBKind != 0;
                }
            }
        }
    }
    // The cases above must reach every branch: gems, lone creatures and pairs.
    EXPECT_GT(gems, 100);
    EXPECT_GT(creatureA, 50);
    EXPECT_GT(pairs, 5);
}

// In these cases the range is 2 plus 3 for each hidden item: 2 with none, 5 with a gem, 8 with two
// items and 11 with all three.
TEST_F(PlacementOrder, ButterflyDrawsItsChanceThenAKindUnlikeTheLastTwo) {
    struct Case {
        int m_gem;
        int m_a;
        int m_b;
        int m_range;  // the chance draw: 1 in m_range
    };
    const Case cases[] = {{0, 0, 0, 2}, {3, 0, 0, 5}, {0, 5, 6, 8}, {2, 7, 0, 8}, {1, 5, 6, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_range);
        // Reloading gives each case a fresh generator and butterfly memory; the kinds are then
        // overwritten to set the number of hidden items.
        load(EPuzzleSetLevels, 1, 1, 1, 4242);
        CGameState& s = m_engine->m_gameState;
        s.m_gemKind = c.m_gem;
        s.m_creatureAKind = c.m_a;
        s.m_creatureBKind = c.m_b;
        // Must be taken before the first GetButterfly call, or the two sequences would be out of
        // step.
        CFRandom shadow(s.m_random.seed());
        int last = s.m_lastButterfly;
        int before = s.m_previousButterfly;
        for (int i = 0; i < 200; ++i) {
            int want = 0;
            if (shadow.Ra_GenRandomNumber(c.m_range) == 0) {
                // Repeats until the kind differs from the last two. At most two of the six are
                // ruled out, so a valid kind remains. A missed chance draws nothing more and
                // leaves the memory as it was.
                do {
                    want = shadow.Ra_GenRandomNumber(6) + 1;
                } while (want == last || want == before);
                before = last;
                last = want;
            }
            ASSERT_EQ(s.GetButterfly(), want) << "draw " << i;
            ASSERT_EQ(s.m_lastButterfly, last);
            ASSERT_EQ(s.m_previousButterfly, before);
        }
    }
}

}  // namespace
