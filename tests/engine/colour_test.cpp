// Colour assignment: preferred colours and the second pass, the palettes a puzzle number picks,
// random colours for tacklo pieces, and colours that stay with their pieces after loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "PuzzleFixtures.h"
#include "engine/TackloEngine.h"

namespace {

std::map<int, int> colourByKey(const CGameState& state) {
    std::map<int, int> colours;
    for (int i = 1; i <= state.m_shapeCount; ++i) {
        colours[state.m_shapes[i].m_key] = state.m_shapes[i].m_colour;
    }
    return colours;
}

const std::vector<std::string> kPlainShapes = fixtures::plainShapes().m_board;

TEST(Colours, PreferredColoursFirstThenTheFirstFreeOne) {
    // Target, two vertical bars (preferred colour 5) and a single block: few enough records to
    // give each its own class. The last bar takes 5, the single block 1, the other bar the
    // first free colour from 2.
    auto state = boardState({"1123", "1123", "...4"});
    state->ReClassifyShapesOnBoard(0);
    const std::map<int, int> expected = {{1, 0}, {2, 2}, {3, 5}, {4, 1}};
    EXPECT_EQ(colourByKey(*state), expected);
    for (const auto& [key, colour] : expected) {
        EXPECT_EQ(state->m_colour[key], colour) << key;
    }
}

TEST(Colours, EnoughColoursGiveEveryPieceItsOwnClass) {
    auto state = boardState(kPlainShapes, 11);  // 11 mod 11 = 0 reserves nothing
    state->ReClassifyShapesOnBoard(0);
    const std::map<int, int> expected = {{1, 0}, {2, 1}, {3, 5}, {4, 4}, {5, 3}, {6, 2}};
    EXPECT_EQ(colourByKey(*state), expected);
}

TEST(Colours, PuzzleOneKeepsItsPlainPiecesToTwoColours) {
    auto state = boardState(kPlainShapes, 1);
    state->ReClassifyShapesOnBoard(0);
    const std::map<int, int> expected = {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 3}};
    EXPECT_EQ(colourByKey(*state), expected);
}

TEST(Colours, EachPuzzleNumberUsesOnlyItsPalette) {
    struct Palette {
        int m_variant;
        std::set<int> m_reserved;
        int m_limit;
    };
    const Palette palettes[] = {
        {0, {}, 7},
        {1, {2, 4, 5, 6, 7}, 2},
        {2, {2, 3, 5, 6, 7}, 2},
        {3, {2, 4, 6, 7}, 3},
        {4, {1, 3, 4, 5, 7}, 2},
        {5, {2, 3, 5, 6, 7}, 2},
        {6, {1, 2, 3, 4, 6}, 2},
        {7, {1, 2, 4, 6}, 3},
        {8, {2, 3, 6, 7}, 3},
        {9, {1, 3, 5, 6, 7}, 2},
        {10, {}, 7},
    };
    for (const Palette& p : palettes) {
        for (int puzzle : {p.m_variant, p.m_variant + 11, p.m_variant + 44}) {
            if (puzzle == 0) {
                continue;
            }
            SCOPED_TRACE(puzzle);
            auto state = boardState(kPlainShapes, puzzle);
            state->ReClassifyShapesOnBoard(0);
            std::set<int> used;
            for (const auto& [key, colour] : colourByKey(*state)) {
                if (key != 1) {
                    EXPECT_EQ(p.m_reserved.count(colour), 0u) << "key " << key << " colour " << colour;
                    used.insert(colour);
                }
            }
            EXPECT_LE(static_cast<int>(used.size()), p.m_limit);
        }
    }
}

TEST(Colours, PalettesNeedFivePlainShapedRecords) {
    // Four records: puzzle 1's palette does not apply, so the bars keep distinct colours.
    auto few = boardState({"1123", "1123", "...4"}, 1);
    few->ReClassifyShapesOnBoard(0);
    EXPECT_NE(few->GetShape(2).m_colour, few->GetShape(3).m_colour);
    // A specially drawn shape among them switches the palette off as well.
    auto special = boardState({"1133.", "1122.", "54666", "54...", "7.7.."}, 1);
    special->ReClassifyShapesOnBoard(0);
    ASSERT_EQ(special->m_plainShapes, 0);
    std::set<int> used;
    for (const auto& [key, colour] : colourByKey(*special)) {
        if (key != 1) {
            used.insert(colour);
        }
    }
    EXPECT_GT(used.size(), 2u);
}

TEST(Colours, TackloPiecesDrawDistinctColoursThatAvoidSpecialShapes) {
    // Two tacklo pieces beside a split piece, whose open-pair shape is drawn specially.
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        auto state = boardState({"11.g", "11.g", "2.2h"}, 11, seed);
        state->ReClassifyShapesOnBoard(0);
        const int special = state->GetShape(2).m_colour;
        const int g = state->GetShape(3).m_colour;
        const int h = state->GetShape(4).m_colour;
        EXPECT_GE(g, 1);
        EXPECT_LE(g, 6);
        EXPECT_GE(h, 1);
        EXPECT_LE(h, 6);
        EXPECT_NE(g, special);
        EXPECT_NE(h, special);
        EXPECT_NE(g, h);
        // The random colour is the record's only; the key's colour is left for the passes.
        EXPECT_EQ(state->m_colour[3], 0);
        EXPECT_EQ(state->m_colour[4], 0);
    }
}

TEST(Colours, TackloColoursFollowTheSeed) {
    std::set<std::pair<int, int>> seen;
    for (int seed = 1; seed <= 20; ++seed) {
        auto a = boardState({"11.g", "11.g", "...h"}, 11, seed);
        auto b = boardState({"11.g", "11.g", "...h"}, 11, seed);
        a->ReClassifyShapesOnBoard(0);
        b->ReClassifyShapesOnBoard(0);
        EXPECT_EQ(colourByKey(*a), colourByKey(*b)) << seed;
        seen.insert({a->GetShape(3).m_colour, a->GetShape(4).m_colour});
    }
    EXPECT_GT(seen.size(), 3u);
}

class ColourInheritance : public ::testing::Test {
protected:
    void SetUp() override {
        m_engine->setCatalogue(m_catalogue.view());
        const CNewGameSettings settings = settingsFor(EPuzzleSetLevels, 1, 0);
        ASSERT_TRUE(m_engine->Px_InitialiseNewGame(EUserSide, &settings));
        const CGameState& s = m_engine->m_gameState;
        for (int i = 1; i <= s.m_initialShapeCount; ++i) {
            m_initial[s.m_initialShapes[i].m_key] = s.m_initialShapes[i].m_colour;
        }
    }
    void play(int key, int delta) {
        CGameSpecificMove move(static_cast<unsigned char>(key), static_cast<signed char>(delta));
        ASSERT_TRUE(m_engine->Px_IsMoveLegal(EUserSide, move)) << key << " " << delta;
        ASSERT_TRUE(m_engine->Px_AddMoveToHistory(EUserSide, move, 0));
    }

    std::unique_ptr<CTackloEngine> m_engine = std::make_unique<CTackloEngine>();
    CFixtureCatalogue m_catalogue{{fixtures::joins()}, {}, {}};
    std::map<int, int> m_initial;
};

TEST_F(ColourInheritance, AJoinedGroupShowsTheMoversColour) {
    ASSERT_EQ(m_initial.size(), 5u);
    play(2, 1);   // f joins g
    play(4, -kGridStride);  // h joins j
    play(2, -kGridStride);
    const CGameState& s = m_engine->m_gameState;
    ASSERT_EQ(s.m_shapeCount, 3);
    EXPECT_EQ(s.GetShape(2).m_colour, m_initial[2]);
    EXPECT_EQ(s.GetShape(4).m_colour, m_initial[4]);
    EXPECT_EQ(s.GetShape(1).m_colour, 0);
    EXPECT_EQ(s.GetShape(3).m_key, 0);  // g has no record of its own any more
}

TEST_F(ColourInheritance, ColoursSurviveRewindAndReplay) {
    play(2, 1);
    play(1, 1);
    ASSERT_TRUE(m_engine->Px_RewindMoves(EUserSide, 2));
    EXPECT_EQ(colourByKey(m_engine->m_gameState), m_initial);
    ASSERT_TRUE(m_engine->Px_FastForwardMoves(EUserSide, 2));
    EXPECT_EQ(m_engine->m_gameState.GetShape(2).m_colour, m_initial[2]);
}

}  // namespace
