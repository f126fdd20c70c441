// Shape classification: which shape each group is drawn as, where its record points, the order
// of the records, the plain-shapes flag, and the shape and join queries the play screen makes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PuzzleFixtures.h"
#include "engine/TackloEngine.h"
#include "engine/data/ShapeTables.h"

namespace {

struct TExpectedRecord {
    int m_key;
    const char* m_shape;
    int m_row;
    int m_column;
    int m_anchorColumn;
};

struct TClassifyCase {
    const char* m_name;
    std::vector<std::string> m_rows;
    std::vector<TExpectedRecord> m_records;
    int m_plainShapes;
};

class ClassifyTest : public ::testing::TestWithParam<TClassifyCase> {};

TEST_P(ClassifyTest, GroupsGetTheFirstShapeThatFits) {
    const TClassifyCase& c = GetParam();
    auto state = boardState(c.m_rows);
    state->ReClassifyShapesOnBoard(0);
    ASSERT_EQ(state->m_shapeCount, static_cast<int>(c.m_records.size()));
    for (std::size_t i = 0; i < c.m_records.size(); ++i) {
        const TExpectedRecord& e = c.m_records[i];
        const TShapeLocation& r = state->m_shapes[i + 1];
        SCOPED_TRACE(testing::Message() << "record " << i + 1);
        EXPECT_EQ(r.m_key, e.m_key);
        EXPECT_STREQ(KShapeName[r.m_shape], e.m_shape);
        EXPECT_EQ(r.m_row, e.m_row);
        EXPECT_EQ(r.m_column, e.m_column);
        EXPECT_EQ(r.m_anchor, e.m_row * kGridStride + e.m_anchorColumn);
        EXPECT_EQ(state->m_shapeIndex[e.m_key], r.m_shape);
    }
    EXPECT_EQ(state->m_plainShapes, c.m_plainShapes);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ClassifyTest,
    ::testing::Values(
        TClassifyCase{"TargetAlone", {"....", "11..", "11.."}, {{1, "2x2_square", 2, 1, 1}}, 1},
        // The star's top row starts with "%", so its anchor lies one column right of its edge.
        TClassifyCase{"Star", {"....", "..2.", ".222", "..2."}, {{2, "3x3_star", 2, 2, 3}}, 1},
        TClassifyCase{"LongBar", {"22222"}, {{2, "5x1_bar_1", 1, 1, 1}}, 1},
        // A piece whose cells lie apart is still one shape, and marks the board as special.
        TClassifyCase{"SplitPiece", {"2.2", "..."}, {{2, "3x1_OpenPair_1", 1, 1, 1}}, 0},
        TClassifyCase{"Diagonal", {".2", "2."}, {{2, "2x2_Diag_2", 1, 1, 2}}, 0},
        // Shapes are listed largest first; equal shapes by ascending key even when the scan
        // meets the higher key first.
        TClassifyCase{"EqualShapesByKey",
                      {"1133.", "1122.", "54666", "54...", "....."},
                      {{1, "2x2_square", 1, 1, 1},
                       {6, "3x1_bar_1", 3, 3, 3},
                       {4, "1x2_bar_1", 3, 2, 2},
                       {5, "1x2_bar_1", 3, 1, 1},
                       {2, "2x1_bar_2", 2, 3, 3},
                       {3, "2x1_bar_2", 1, 3, 3}},
                      1},
        TClassifyCase{"EmptyBoard", {"...", "..."}, {}, 1}),
    [](const testing::TestParamInfo<TClassifyCase>& param) { return std::string(param.param.m_name); });

TEST(ClassifyGroups, JoinedPiecesAreClassifiedUnderTheirKey) {
    auto state = boardState({"23.", "..."});
    state->ReClassifyShapesOnBoard(0);
    ASSERT_EQ(state->m_shapeCount, 2);
    state->m_groupMap[3] = 2;
    state->ReClassifyShapesOnBoard(0);
    ASSERT_EQ(state->m_shapeCount, 1);
    EXPECT_EQ(state->m_shapes[1].m_key, 2);
    EXPECT_EQ(state->m_shapes[1].m_shape, shapeNamed("2x1_bar_2"));
    EXPECT_EQ(state->m_shapeIndex[3], kNoShape);
}

TEST(ClassifyGroups, RecordsCarryTheTackloFlagOfTheirKey) {
    auto state = boardState({"g.2", "g.2"});  // g is tacklo piece 3
    state->ReClassifyShapesOnBoard(0);
    ASSERT_EQ(state->m_shapeCount, 2);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(state->m_shapes[i].m_tacklo, state->m_shapes[i].m_key == 3 ? 1 : 0);
    }
}

TEST(ShapeQueries, GetShapeFindsTheKeyOrAnswersRecordZero) {
    auto state = boardState({"11.", "113"});
    state->m_shapes[0] = TShapeLocation{};
    state->ReClassifyShapesOnBoard(0);
    EXPECT_EQ(state->GetShape(3).m_key, 3);
    EXPECT_EQ(state->GetShape(3).m_shape, KShapeSingle);
    EXPECT_EQ(state->GetShape(1).m_shape, KShapeSquare);
    const TShapeLocation missing = state->GetShape(2);
    EXPECT_EQ(missing.m_key, 0);
    EXPECT_EQ(missing.m_shape, 0);
}

// The join list reads the flags from before the last move, so these boards set them directly.
TEST(JoinList, ListsTheEdgesBetweenPiecesThatWereTackloBeforeTheMove) {
    struct Case {
        const char* m_name;
        std::vector<std::string> m_rows;
        std::vector<int> m_previouslyTacklo;
        std::vector<TJoinRecord> m_joins;
    };
    const Case cases[] = {
        {"SideBySide", {"23", ".."}, {2, 3}, {{1, 1.5f, 1.0f}}},
        {"OneAbove", {"2.", "3."}, {2, 3}, {{0, 1.0f, 1.5f}}},
        {"OneNotTacklo", {"23", ".."}, {2}, {}},
        {"SamePieceTouchesItself", {"22", ".."}, {2}, {}},
        // Columns are scanned left to right, each from the top.
        {"LShape", {"23", "4."}, {2, 3, 4}, {{1, 1.5f, 1.0f}, {0, 1.0f, 1.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        auto state = boardState(c.m_rows);
        for (int p : c.m_previouslyTacklo) {
            state->m_tackloPrevious[p] = 1;
        }
        ASSERT_EQ(state->CreateJoinList(), static_cast<int>(c.m_joins.size()));
        ASSERT_EQ(state->m_joinCount, static_cast<int>(c.m_joins.size()));
        for (std::size_t i = 0; i < c.m_joins.size(); ++i) {
            EXPECT_EQ(state->m_joins[i].m_type, c.m_joins[i].m_type);
            EXPECT_FLOAT_EQ(state->m_joins[i].m_column, c.m_joins[i].m_column);
            EXPECT_FLOAT_EQ(state->m_joins[i].m_row, c.m_joins[i].m_row);
        }
    }
}

TEST(JoinList, KeepsTheFirstNineEdges) {
    // Alternating pieces in a 4 x 4 block meet along 24 edges.
    auto state = boardState({"2323", "3232", "2323", "3232"});
    state->m_tackloPrevious[2] = state->m_tackloPrevious[3] = 1;
    EXPECT_EQ(state->CreateJoinList(), kMaxJoins);
    EXPECT_EQ(state->m_joinCount, kMaxJoins);
}

TEST(JoinList, AfterAJoiningMoveOnlyTheMoversEdgesAreListed) {
    auto engine = std::make_unique<CTackloEngine>();
    const CFixtureCatalogue catalogue({fixtures::joins()}, {}, {});
    engine->setCatalogue(catalogue.view());
    const CNewGameSettings settings = settingsFor(EPuzzleSetLevels, 1, 0);
    ASSERT_TRUE(engine->Px_InitialiseNewGame(EUserSide, &settings));
    CGameSpecificMove join(2, 1);
    ASSERT_TRUE(engine->Px_IsMoveLegal(EUserSide, join));
    ASSERT_TRUE(engine->Px_AddMoveToHistory(EUserSide, join, 0));
    // f now sits at row 4, column 2, next to g at column 3.
    ASSERT_EQ(engine->m_gameState.CreateJoinList(), 1);
    EXPECT_EQ(engine->m_gameState.m_joins[0].m_type, 1);
    EXPECT_FLOAT_EQ(engine->m_gameState.m_joins[0].m_column, 2.5f);
    EXPECT_FLOAT_EQ(engine->m_gameState.m_joins[0].m_row, 4.0f);
    // A move that joins nothing leaves nothing to list.
    CGameSpecificMove target(1, 1);
    ASSERT_TRUE(engine->Px_IsMoveLegal(EUserSide, target));
    ASSERT_TRUE(engine->Px_AddMoveToHistory(EUserSide, target, 0));
    EXPECT_EQ(engine->m_gameState.CreateJoinList(), 0);
}

}  // namespace
