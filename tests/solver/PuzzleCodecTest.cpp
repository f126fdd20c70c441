// The catalogue byte encoding: round trips, the stored orientation against the upright one,
// and clear errors for malformed bytes.
#include <gtest/gtest.h>

#include "tools/solver/PuzzleCodec.h"
#include "tools/solver/PuzzleText.h"

namespace tacklo {
namespace {

// The first tutorial puzzle: the target piece at the bottom left, its target at the top right.
const std::vector<uint8_t> kTutorialOne = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x01, 0x01, 0x00, 0x00,
    0x00, 0x20, 0x01, 0x01, 0x00, 0x00, 0x00, 0x20, 0x22, 0x25, 0x25, 0x25, 0x01, 0x01, 0x20, 0x25,
    0x25, 0x25, 0x01, 0x01, 0x20, 0x25, 0x25, 0x25, 0x25, 0x25, 0x20, 0x25, 0x25, 0x25, 0x25, 0x25,
    0x20, 0x22, 0x23, 0x01, 0x1C, 0x01, 0x1E, 0x01, 0x1E, 0x01, 0x1C, 0x01, 0x1E, 0x21};

// Decoding and then encoding must give back the very same bytes, so a change to either side that
// alters the stored form fails here even when both still agree with each other.
TEST(PuzzleCodec, TutorialOneDecodesAndRoundTrips) {
    EncodedPuzzle p;
    size_t used = 0;
    std::string error;
    ASSERT_TRUE(decodePuzzle(kTutorialOne.data(), kTutorialOne.size(), p, used, error)) << error;
    // The closing 0x21 is the last byte, so the decoder must report the whole array as consumed.
    EXPECT_EQ(used, kTutorialOne.size());
    EXPECT_EQ(p.puzzle.width, 5);
    EXPECT_EQ(p.puzzle.height, 4);
    EXPECT_EQ(drawBoard(p.puzzle), (std::vector<std::string>{".....", ".....", "AA...", "AA..."}));
    EXPECT_EQ(drawTarget(p.puzzle), (std::vector<std::string>{"...AA", "...AA", ".....", "....."}));
    ASSERT_EQ(p.solutions.size(), 1u);
    // The five pairs after 0x23 are the moves: 01 1C, 01 1E, 01 1E, 01 1C, 01 1E.
    EXPECT_EQ(p.solutions[0].size(), 5u);
    std::vector<uint8_t> again;
    encodePuzzle(p, again);
    EXPECT_EQ(again, kTutorialOne);
}

TEST(PuzzleCodec, UprightTurnMatchesTheLoader) {
    EncodedPuzzle p;
    size_t used = 0;
    std::string error;
    ASSERT_TRUE(decodePuzzle(kTutorialOne.data(), kTutorialOne.size(), p, used, error)) << error;
    // The reflection runs across the diagonal from bottom left to top right. With rows and columns
    // counted from 0, stored cell (r, c) of this 5 x 4 board lands on (4 - c, 3 - r), so the
    // piece's corner (2, 0) goes to (4, 1).
    const Puzzle up = reflected(p.puzzle);
    // Upright: 4 wide, 5 tall, target piece at rows 4-5, columns 1-2, target at rows 1-2, columns 3-4.
    EXPECT_EQ(drawBoard(up), (std::vector<std::string>{"....", "....", "....", "AA..", "AA.."}));
    EXPECT_EQ(drawTarget(up), (std::vector<std::string>{"..AA", "..AA", "....", "....", "...."}));
    // Reflecting twice restores the puzzle, so the same function converts both ways.
    EXPECT_EQ(reflected(up), p.puzzle);
    // Directions must follow the cells: one row up in the stored form becomes one column to the
    // right when upright.
    EXPECT_EQ(reflected(Dir::Up), Dir::Right);
    EXPECT_EQ(reflected(Dir::Right), Dir::Up);
    EXPECT_EQ(reflected(Dir::Down), Dir::Left);
    EXPECT_EQ(reflected(Dir::Left), Dir::Down);
}

TEST(PuzzleCodec, TacklePiecesAndTablesRoundTrip) {
    Puzzle p;
    std::string error;
    ASSERT_TRUE(puzzleFromDrawing({"AAb.", "AAcD"}, {"..AA", "..AA"}, p, error)) << error;
    // The second solution is empty, to show that it keeps its place in the list rather than
    // vanishing.
    EncodedPuzzle e{p, {{{1, Dir::Right}}, {}}};
    std::vector<uint8_t> bytes;
    encodePuzzle(e, bytes);
    // The encoder appends to the vector, so a second call yields a table of two puzzles, which the
    // '$' then ends.
    encodePuzzle(e, bytes);
    bytes.push_back('$');
    std::vector<EncodedPuzzle> table;
    ASSERT_TRUE(decodeTable(bytes.data(), bytes.size(), table, error)) << error;
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].puzzle, p);
    EXPECT_EQ(table[1].solutions, e.solutions);
    // Keys follow the letters, b = 2, c = 3 and D = 4, and lower case marks a tacklo piece.
    EXPECT_TRUE(table[1].puzzle.tacklo[2] && table[1].puzzle.tacklo[3]);
    EXPECT_FALSE(table[1].puzzle.tacklo[4]);
}

TEST(PuzzleCodec, MalformedBytesAreRejected) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* expect;
    };
    // Each entry pairs broken bytes with a fragment of the message expected, so failing for
    // another reason does not pass.
    const std::vector<Case> cases = {
        {"empty", {}, "section not closed"},
        {"ragged rows", {1, 1, 0x20, 1, 0x20, 0x22, 0x25, 0x25, 0x20, 0x25, 0x20, 0x22, 0x21}, "same width"},
        {"unknown cell byte", {1, 60, 0x20, 0x22, 0x25, 0x25, 0x20, 0x22, 0x21}, "names no piece"},
        {"row not closed", {1, 0x22, 0x25, 0x20, 0x22, 0x21}, "not closed by a space"},
        {"target of another size", {1, 0x20, 0x22, 0x25, 0x25, 0x20, 0x22, 0x21}, "size of the board"},
        {"bad direction", {1, 0x20, 0x22, 0x25, 0x20, 0x22, 0x23, 1, 0x40, 0x21}, "bad move pair"},
        {"missing end", {1, 0x20, 0x22, 0x25, 0x20, 0x22, 0x23, 1, 0x1b}, "not closed by !"},
        {"too wide", std::vector<uint8_t>(12, 0), "same width"},
    };
    for (Case c : cases) {
        // Closing the row and the section leaves the twelve-cell width as the first fault met. The
        // loop copies each case so that it can append here.
        if (std::string(c.name) == "too wide") c.bytes.insert(c.bytes.end(), {0x20, 0x22});
        EncodedPuzzle p;
        size_t used = 0;
        std::string error;
        EXPECT_FALSE(decodePuzzle(c.bytes.data(), c.bytes.size(), p, used, error)) << c.name;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
    }
}

TEST(PuzzleText, DrawingErrorsNameRowAndColumn) {
    Puzzle p;
    std::string error;
    EXPECT_FALSE(puzzleFromDrawing({"AA", "A?"}, {"..", ".."}, p, error));
    // Rows and columns in messages count from 1.
    EXPECT_NE(error.find("row 2, column 2"), std::string::npos) << error;
    // A and a share one key, so a drawing can't use both.
    EXPECT_FALSE(puzzleFromDrawing({"Aa"}, {".."}, p, error));
    EXPECT_NE(error.find("both as plain and as tacklo"), std::string::npos) << error;
    EXPECT_FALSE(puzzleFromDrawing({"AA", "A"}, {"..", ".."}, p, error));
}

}  // namespace
}  // namespace tacklo
