// The move rules as the reference board plays them: legality, when a move joins, which pieces
// join, and that a joined group never joins again.
#include <gtest/gtest.h>

#include "tools/solver/PuzzleText.h"
#include "tools/solver/RuleBoard.h"

namespace tacklo {
namespace {

Puzzle drawn(const std::vector<std::string>& board) {
    Puzzle p;
    std::string error;
    const std::vector<std::string> target(board.size(), std::string(board[0].size(), '.'));
    EXPECT_TRUE(puzzleFromDrawing(board, target, p, error)) << error;
    return p;
}

struct JoinCase {
    const char* name;
    std::vector<std::string> board;
    uint8_t key;
    Dir dir;
    bool legal;
    bool join;
    std::vector<std::string> after;  // board drawn by key after the move ("." empty)
};

std::vector<std::string> byKey(const RuleBoard& b) {
    std::vector<std::string> rows(b.height(), std::string(b.width(), '.'));
    for (int i = 0; i < b.width() * b.height(); ++i) {
        const uint8_t k = b.keyAt(i);
        rows[i / b.width()][i % b.width()] = pieceChar(k, k != 0 && k != Puzzle::kWall && b.tackloNow(k));
    }
    return rows;
}

TEST(RuleBoard, MovesAndJoins) {
    const std::vector<JoinCase> cases = {
        {"tacklo next to tacklo joins", {"b.c", "..."}, 2, Dir::Right, true, true, {".BB", "..."}},
        {"plain next to tacklo does not", {"B.c", "..."}, 2, Dir::Right, true, false, {".Bc", "..."}},
        {"tacklo next to plain does not", {"b.C", "..."}, 2, Dir::Right, true, false, {".bC", "..."}},
        {"touching diagonally does not", {"b..", "..c"}, 2, Dir::Right, true, false, {".b.", "..c"}},
        {"sliding along a neighbour joins", {"bb.", "..c"}, 2, Dir::Right, true, true, {".BB", "..B"}},
        {"moving away does not join", {"bc.", "..."}, 2, Dir::Down, true, false, {".c.", "b.."}},
        {"two neighbours join at once", {".c.", "b..", ".d."}, 2, Dir::Right, true, true,
         {".B.", ".B.", ".B."}},
        {"occupied cell blocks", {"bc.", "..."}, 2, Dir::Right, false, false, {}},
        {"edge blocks", {"b..", "..."}, 2, Dir::Left, false, false, {}},
        {"wall blocks", {"b#.", "..."}, 2, Dir::Right, false, false, {}},
    };
    for (const JoinCase& c : cases) {
        RuleBoard board(drawn(c.board));
        RuleMove move;
        ASSERT_EQ(board.findMove(c.key, c.dir, move), c.legal) << c.name;
        if (!c.legal) continue;
        EXPECT_EQ(move.join, c.join) << c.name;
        board.play(move);
        EXPECT_EQ(byKey(board), c.after) << c.name;
    }
}

TEST(RuleBoard, JoinedGroupNeverJoinsAgain) {
    RuleBoard board(drawn({"b.c.d"}));
    RuleMove move;
    ASSERT_TRUE(board.findMove(2, Dir::Right, move));
    EXPECT_TRUE(move.join);
    board.play(move);
    // Group 2 is now b + c at columns 2-3; moving right brings it next to d.
    ASSERT_TRUE(board.findMove(2, Dir::Right, move));
    EXPECT_FALSE(move.join);
    board.play(move);
    EXPECT_TRUE(board.tackloNow(4));
    // d moving onto the group does not join either: the group's flags are gone.
    ASSERT_FALSE(board.findMove(4, Dir::Left, move));
    EXPECT_EQ(board.groupOf(3), 2);
}

TEST(RuleBoard, JoinedPieceMovesWithTheMoverKey) {
    RuleBoard board(drawn({"b.c", "..."}));
    RuleMove move;
    ASSERT_TRUE(board.findMove(2, Dir::Right, move));
    board.play(move);
    ASSERT_TRUE(board.findMove(2, Dir::Down, move));
    board.play(move);
    EXPECT_EQ(byKey(board), (std::vector<std::string>{"...", ".BB"}));
    EXPECT_EQ(board.raw(5), 2);  // the joined piece's cell now holds the mover's key
    EXPECT_FALSE(board.findMove(3, Dir::Up, move));
}

}  // namespace
}  // namespace tacklo
