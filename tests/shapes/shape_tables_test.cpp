// Checks the shape tables against what classification relies on: tiles that match the cells,
// the exact names and colour bytes, and an order in which every shape, and every small group
// that tacklo joins can make, is found as itself rather than as a smaller shape inside it.
#include "engine/data/ShapeTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The names in table order; other code looks shapes up by index, so this list is the contract.
const char* const kListedNames[KShapeCount] = {
    "4x5_MegaCross_1", "5x4_MegaCross_2", "4x5_MegaCross_3", "5x4_MegaCross_4", "3x5_Crossbow_1",
    "5x3_Crossbow_2", "5x3_BigT_1", "3x5_BigT_2", "5x3_BigT_3", "3x5_BigT_4", "3x4_JumpPig_1",
    "4x3_JumpPig_2", "3x4_JumpPig_3", "4x3_JumpPig_4", "3x4_JumpPig_5", "4x3_JumpPig_6",
    "3x4_JumpPig_7", "4x3_JumpPig_8", "2x4_Pig_1", "4x2_Pig_2", "2x4_Pig_3", "4x2_Pig_4",
    "2x4_Pig_5", "4x2_Pig_6", "2x4_Pig_7", "4x2_Pig_8", "5x1_squatT_1", "2x5_squatT_2",
    "5x2_squatT_3", "2x5_squatT_4", "5x2_Truncheon_1", "2x5_Truncheon_2", "5x2_Truncheon_3",
    "2x5_Truncheon_4", "5x2_Truncheon_5", "2x5_Truncheon_6", "5x2_Truncheon_7", "2x5_Truncheon_8",
    "2x4_Key_1", "4x2_Key_2", "2x4_Key_3", "4x2_Key_4", "2x4_Key_5", "4x2_Key_6", "2x4_Key_7",
    "4x2_Key_8", "3x3_Hook_1", "3x3_Hook_2", "3x3_Hook_3", "3x3_Hook_4", "3x3_Hook_5", "3x3_Hook_6",
    "3x3_Hook_7", "3x3_Hook_8", "2x5_LLLS_1", "5x2_LLLS_2", "2x5_LLLS_3", "5x2_LLLS_5",
    "2x5_LLLS_5", "5x2_LLLS_6", "2x5_LLLS_7", "5x2_LLLS_8", "3x4_LLSS_1", "4x3_LLSS_2",
    "3x4_LLSS_3", "4x3_LLSS_4", "3x4_LLSS_5", "4x3_LLSS_6", "3x4_LLSS_7", "4x3_LLSS_8",
    "2x5_Pogo_1", "5x2_Pogo_2", "2x5_Pogo_3", "5x2_Pogo_5", "2x5_Pogo_5", "5x2_Pogo_6",
    "2x5_Pogo_7", "5x2_Pogo_8", "3x4_Crank_1", "4x3_Crank_2", "3x4_Crank_3", "4x3_Crank_4",
    "3x4_Crank_5", "4x3_Crank_6", "3x4_Crank_7", "4x3_Crank_8", "3x4_Winch_1", "4x3_Winch_2",
    "3x4_Winch_3", "4x3_Winch_4", "3x4_Winch_5", "4x3_Winch_6", "3x4_Winch_7", "4x3_Winch_8",
    "2x4_Staple_1", "4x2_Staple_2", "2x4_Staple_3", "4x2_Staple_4", "5x1_bar_1", "1x5_bar_2",
    "3x4_LJigsaw_1", "4x3_LJigsaw_2", "3x4_LJigsaw_3", "4x3_LJigsaw_4", "3x4_LJigsaw_5",
    "4x3_LJigsaw_6", "3x4_LJigsaw_7", "4x3_LJigsaw_8", "4x4_Scissor_1", "4x4_Scissor_2",
    "4x4_Scissor_3", "4x4_Scissor_4", "3x4_Y_1", "4x3_y_2", "3x4_y_3", "4x3_y_4", "3x4_y_5",
    "4x3_y_6", "3x4_y_7", "4x3_y_8", "3x4_Christ_1", "4x3_Christ_2", "3x4_Christ_3", "4x3_Christ_4",
    "2x4_One_1", "4x2_One_2", "2x4_One_3", "4x2_One_4", "2x4_One_5", "4x2_One_6", "2x4_One_7",
    "4x2_One_8", "4x2_LLS_1", "2x4_LLS_2", "4x2_LLS_3", "2x4_LLS_4", "4x2_LLS_5", "2x4_LLS_6",
    "4x2_LLS_7", "2x4_LLS_8", "4x2_ZigZag_1", "2x4_ZigZag_2", "4x2_ZigZag_3", "2x4_ZigZag_4",
    "4x2_ZigZag_5", "2x4_ZigZag_6", "4x2_ZigZag_7", "2x4_ZigZag_8", "4x1_bar_1", "1x4_bar_2",
    "3x3_fighter_1", "3x3_fighter_2", "3x3_fighter_3", "3x3_fighter_4", "3x3_star", "3x3_Jigsaw_1",
    "3x3_Jigsaw_2", "3x3_Jigsaw_3", "3x3_Jigsaw_4", "3x3_Jigsaw_5", "3x3_Jigsaw_6", "3x3_Jigsaw_7",
    "3x3_Jigsaw_8", "3x3_LZigZag_1", "3x3_LZigZag_2", "3x3_LZigZag_3", "3x3_LZigZag_4",
    "3x2_ZigZag_1", "2x3_ZigZag_2", "3x2_ZigZag_3", "2x3_ZigZag_4", "3x3_OZigZag_1",
    "3x3_OZigZag_2", "3x3_OZigZag_3", "3x3_OZigZag_4", "3x2_U_1", "2x3_U_2", "3x2_U_3", "2x3_U_4",
    "3x3_L_1", "3x3_L_2", "3x3_L_3", "3x3_L_4", "3x3_BT_1", "3x3_BT_2", "3x3_BT_3", "3x3_BT_4",
    "3x2_LS_1", "2x3_LS_2", "3x2_LS_3", "2x3_LS_4", "3x2_LS_5", "2x3_LS_6", "3x2_LS_7", "2x3_LS_8",
    "3x3_OT_1", "3x3_OT_2", "3x3_OT_3", "3x3_OT_4", "2x2_square", "2x3_T_1", "3x2_T_2", "2x3_T_3",
    "3x2_T_4", "3x1_bar_1", "1x3_bar_2", "2x2_L_1", "2x2_L_2", "2x2_L_3", "2x2_L_4", "3x2_H_1",
    "2x3_H_2", "3x2_OL_1", "2x3_OL_2", "3x2_OL_3", "2x3_OL_4", "3x2_OL_5", "2x3_OL_6", "3x2_OL_7",
    "2x3_OL_8", "1x2_bar_1", "2x1_bar_2", "2x2_Diag_1", "2x2_Diag_2", "3x3_Diag_1", "3x3_Diag_2",
    "3x1_OpenPair_1", "1x3_OpenPair_2", "single_block",
};

// A pattern is a 5 by 5 square stored row by row, so byte i stands for row i / 5, column i % 5;
// byte 6 is row 1, column 1.
constexpr int kSide = 5;

using Cell = std::pair<int, int>;  // row, column
using Cells = std::set<Cell>;

// Width comes first, as in the "WxH" of the names, while a Cell has its row first. Keep the two
// orders apart when filling either with braces.
struct Box {
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

// Patterns lie end to end at a fixed size, so shape 2 starts at byte 50. There is no range check;
// besides the shapes, the two closing entries after them may be asked for.
const unsigned char* patternOf(int shape)
{
    return KShapeList + shape * KShapePatternSize;
}

std::string patternText(int shape)
{
    // The length is given because no zero byte separates one pattern from the next.
    return std::string(reinterpret_cast<const char*>(patternOf(shape)), KShapePatternSize);
}

// Any byte but '%' counts as a cell, whatever its tile. The position inside the 5 by 5 square is
// kept, so a pattern that did not sit in its corner would show up as such.
Cells cellsOf(int shape)
{
    Cells cells;
    for (int i = 0; i < KShapePatternSize; ++i) {
        if (patternOf(shape)[i] != '%') {
            cells.insert({i / kSide, i % kSide});
        }
    }
    return cells;
}

// Shifts may be negative and the result may leave the 5 by 5 square; nothing is clipped.
Cells moved(const Cells& cells, int rows, int columns)
{
    Cells out;
    for (const auto& [r, c] : cells) {
        out.insert({r + rows, c + columns});
    }
    return out;
}

Cells normalised(const Cells& cells)
{
    // A start value above any row or column met here, so the first cell always replaces it. An
    // empty set passes through and stays empty.
    int top = kSide * kSide;
    int left = kSide * kSide;
    for (const auto& [r, c] : cells) {
        top = std::min(top, r);
        left = std::min(left, c);
    }
    return moved(cells, -top, -left);
}

// The old column becomes the row and the negated old row the column, so the top row ends up as the
// right-hand column. The negative columns this makes are shifted back to 0: a 1 wide, 3 high bar
// gives columns 0, -1, -2 and then 2, 1, 0.
Cells turnedClockwise(const Cells& cells)
{
    Cells out;
    for (const auto& [r, c] : cells) {
        out.insert({c, -r});
    }
    return normalised(out);
}

// Flips left and right only. Together with the four turns this reaches every orientation, so no
// separate top to bottom flip is needed.
Cells mirrored(const Cells& cells)
{
    Cells out;
    for (const auto& [r, c] : cells) {
        out.insert({r, -c});
    }
    return normalised(out);
}

std::set<Cells> orientationsOf(const Cells& cells)
{
    // The set drops orientations that look alike: the 2x2 square leaves one, a straight bar two, a
    // shape without any symmetry all eight. Its size is therefore the number of table entries the
    // family should have.
    std::set<Cells> out;
    Cells turned = normalised(cells);
    for (int i = 0; i < 4; ++i) {
        out.insert(turned);
        out.insert(mirrored(turned));
        turned = turnedClockwise(turned);
    }
    return out;
}

// Measures from row 0 and column 0, so the cells must be normalised first; otherwise the empty
// margin is counted in. An empty set gives 0 by 0.
Box boxOf(const Cells& cells)
{
    Box box;
    for (const auto& [r, c] : cells) {
        box.width = std::max(box.width, c + 1);
        box.height = std::max(box.height, r + 1);
    }
    return box;
}

// Spreads from one cell to its neighbours and compares how many it reached with how many there
// are. Cells touching only at a corner count as apart. The set must not be empty, since the first
// cell is read without a check.
bool isConnected(const Cells& cells)
{
    std::set<Cell> seen = {*cells.begin()};
    std::vector<Cell> open = {*cells.begin()};
    while (!open.empty()) {
        const auto [r, c] = open.back();
        open.pop_back();
        for (const Cell& next : {Cell{r - 1, c}, Cell{r + 1, c}, Cell{r, c - 1}, Cell{r, c + 1}}) {
            // insert() reports true only on the first visit, so a cell is queued once and the loop
            // ends even where cells form a ring.
            if (cells.count(next) != 0 && seen.insert(next).second) {
                open.push_back(next);
            }
        }
    }
    return seen.size() == cells.size();
}

// True when `inner`, shifted somehow, lies wholly inside `outer`.
bool fitsInside(const Cells& inner, const Cells& outer)
{
    // Only shifts are tried, no turns or mirror images, because those are table entries of their
    // own.
    const Cells from = normalised(inner);
    const Cells into = normalised(outer);
    const Box small = boxOf(from);
    const Box large = boxOf(into);
    // Stops where the inner box would stick out of the outer one. A 2x2 box in a 3 wide, 2 high
    // one gets two tries, at columns 0 and 1; a box too wide or too high gets none and the answer
    // is false.
    for (int rows = 0; rows + small.height <= large.height; ++rows) {
        for (int columns = 0; columns + small.width <= large.width; ++columns) {
            const Cells shifted = moved(from, rows, columns);
            // std::includes needs both ranges sorted, which the sets guarantee.
            if (std::includes(into.begin(), into.end(), shifted.begin(), shifted.end())) {
                return true;
            }
        }
    }
    return false;
}

// The bounding box a name announces ("3x4_..." is 3 wide, 4 high); false for names without one.
bool announcedBox(const std::string& name, Box& box)
{
    // Expects one digit on either side of the 'x'. On false the box is left as the caller passed
    // it.
    if (name.size() < 4 || name[1] != 'x' || name[3] != '_') {
        return false;
    }
    box = {name[0] - '0', name[2] - '0'};
    return true;
}

// The family part of a name: "3x4_LJigsaw_5" -> "LJigsaw".
std::string stemOf(const std::string& name)
{
    Box box;
    // The announced box and its underscore are always four characters.
    std::string stem = announcedBox(name, box) ? name.substr(4) : name;
    // Only a last part that starts with a digit is cut, so "single_block" keeps its whole name.
    const auto underscore = stem.rfind('_');
    if (underscore != std::string::npos && underscore + 1 < stem.size()
        && std::isdigit(static_cast<unsigned char>(stem[underscore + 1]))) {
        stem.erase(underscore);
    }
    return stem;
}

// Orientations of one shape stand together and share the stem (whatever its case: "Y" and
// "y") and the longer side of their box, which keeps "2x2_Diag" and "3x3_Diag" apart.
std::string familyOf(int shape)
{
    const std::string name = KShapeName[shape];
    Box box;
    // The longer side is the same for a shape lying or standing: "3x4_Y_1" and "4x3_y_2" both
    // become "y/4". It also separates the bars, "bar/5" from "bar/4". A name without a box gets 0.
    const int longSide = announcedBox(name, box) ? std::max(box.width, box.height) : 0;
    std::string stem = stemOf(name);
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return stem + "/" + std::to_string(longSide);
}

// --- the engine's scan, as the tables are used ------------------------------------------------

constexpr int kGrid = 13;
// Stands for everything outside the playing area, both in the border cells and for reads past the
// grid.
constexpr unsigned char kOffBoard = 0x1f;
// Any value would serve that is neither 0, an empty cell, nor kOffBoard.
constexpr unsigned char kGroupKey = 5;

struct Board {
    std::array<unsigned char, kGrid * kGrid> cell {};
    int width = 7;
    int height = 7;
};

// A board holding one group; grid rows and columns count from 1.
Board boardWith(const Cells& group, int row, int column)
{
    Board board;
    // The whole grid starts as off the board and only rows and columns 1 to 7 are then opened.
    // That leaves a border on all sides, so a pattern hanging over an edge meets a value that
    // differs from the group's key.
    board.cell.fill(kOffBoard);
    for (int r = 1; r <= board.height; ++r) {
        for (int c = 1; c <= board.width; ++c) {
            board.cell[r * kGrid + c] = 0;
        }
    }
    // The row and column given are where the group's cell {0, 0} goes. Nothing checks the fit: a
    // group placed too far out would overwrite the border.
    for (const auto& [r, c] : group) {
        board.cell[(row + r) * kGrid + column + c] = kGroupKey;
    }
    return board;
}

// Only the upper limits are tested, as the scan starts at 1 and adds to it. Without the column
// test, a read past the right end would land in the next row.
unsigned char at(const Board& board, int row, int column)
{
    return row < kGrid && column < kGrid ? board.cell[row * kGrid + column] : kOffBoard;
}

// The position is that of the pattern's top-left corner, even when that corner is an empty place
// of the pattern. A shape of -1 means nothing matched.
struct Match {
    int shape = -1;
    int row = 0;
    int column = 0;
};

// First shape, in table order, that fits inside the group, anchored on the first cell of the
// pattern's top row.
Match classify(const Board& board)
{
    // Shapes are tried in table order and the first fit wins, over the whole board, before the
    // next shape is looked at. This is why the order of the table decides what a group is drawn
    // as.
    for (int s = 0; s < KShapeCount && patternOf(s)[0] != 0x1a; ++s) {
        const unsigned char* pattern = patternOf(s);
        int anchor = 0;
        // Finds the first filled place in the top row: a pattern starting "%-" is anchored at
        // column 1. The limit keeps it within the row even if that row were empty.
        while (anchor < kSide - 1 && pattern[anchor] == '%') {
            ++anchor;
        }
        for (int r = 1; r <= board.height; ++r) {
            for (int c = 1; c <= board.width; ++c) {
                // The key is read under the anchor, since the pattern's corner may lie over an
                // empty cell or another piece.
                const unsigned char key = at(board, r, c + anchor);
                if (key == 0 || key == kOffBoard) {
                    continue;
                }
                bool fits = true;
                for (int i = 0; i < KShapePatternSize && fits; ++i) {
                    // Empty places of the pattern are not compared, so the group may have cells
                    // the shape lacks. A match therefore means "fits inside", not "is equal".
                    fits = pattern[i] == '%' || at(board, r + i / kSide, c + i % kSide) == key;
                }
                if (fits) {
                    return {s, r, c};
                }
            }
        }
    }
    return {};
}

// The shape a group would be drawn as, or -1 when that shape leaves some of its cells out.
int drawnWholeAs(const Cells& group)
{
    // Leaves room for a group of five either way: rows 2 to 6 and columns 1 to 5 of a board of 7.
    // Row and column differ, so mixing them up would show.
    const int row = 2;
    const int column = 1;
    const Match match = classify(boardWith(group, row, column));
    // The shape is tested before its cells are read, as -1 is no valid index. The matched cells
    // are then shifted back into the group's own coordinates and must equal it completely; the
    // group has to be normalised for that.
    if (match.shape < 0 || moved(cellsOf(match.shape), match.row - row, match.column - column) != group) {
        return -1;
    }
    return match.shape;
}

std::set<Cells> fixedPolyominoes(int size)
{
    // Starts from a single cell and adds one neighbouring cell per round, so every result is
    // connected. Turned and mirrored forms count as different.
    std::set<Cells> grown = {Cells{{0, 0}}};
    for (int n = 1; n < size; ++n) {
        std::set<Cells> next;
        for (const Cells& poly : grown) {
            for (const auto& [r, c] : poly) {
                for (const Cell& add : {Cell{r - 1, c}, Cell{r + 1, c}, Cell{r, c - 1}, Cell{r, c + 1}}) {
                    // An occupied place would add nothing and leave a group one cell short.
                    if (poly.count(add) == 0) {
                        Cells bigger = poly;
                        bigger.insert(add);
                        // The same form is reached from several starting cells and in several
                        // positions; moved into the corner, these become equal and the set keeps
                        // one.
                        next.insert(normalised(bigger));
                    }
                }
            }
        }
        grown = std::move(next);
    }
    return grown;
}

// A slash starts a new row, 'X' is a cell, and any other character is a gap that still moves one
// column on. "XX./.X./.XX" gives row 0 columns 0 and 1, row 1 column 1, row 2 columns 1 and 2.
Cells parseDrawing(const char* drawing)
{
    Cells cells;
    int row = 0;
    int column = 0;
    for (const char* p = drawing; *p != '\0'; ++p) {
        if (*p == '/') {
            ++row;
            column = 0;
        } else {
            if (*p == 'X') {
                cells.insert({row, column});
            }
            ++column;
        }
    }
    return cells;
}

}  // namespace

TEST(ShapeTables, NamesAreTheListedOnesInTableOrder)
{
    for (int s = 0; s < KShapeCount; ++s) {
        EXPECT_STREQ(KShapeName[s], kListedNames[s]) << "shape " << s;
    }
}

TEST(ShapeTables, ClosingEntriesEndTheScan)
{
    const std::string endOfScan = patternText(KShapeCount);
    // classify() stops on this byte as well as on the count, so a scan that relies on the mark
    // alone ends here too.
    EXPECT_EQ(endOfScan[0], '\x1a');
    EXPECT_EQ(endOfScan.substr(1), std::string(KShapePatternSize - 1, '%'));
    // A pattern without a single filled place has nothing that could fail to match, so the scan
    // has to end on the entry before it.
    EXPECT_EQ(patternText(KShapeCount + 1), std::string(KShapePatternSize, '%'));
}

TEST(ShapeTables, TellingPatternsAreExact)
{
    // Samples compared byte for byte. Shape 199, the square, matters most: it has tiles of its
    // own, which the neighbour test below leaves out.
    const struct {
        int shape;
        const char* pattern;
    } kPrinted[] = {
        {0, "%-%%%%)%%%,(*.%%)%%%%+%%%"},
        {98, ",***.%%%%%%%%%%%%%%%%%%%%"},
        {108, "%-%%%,(*.%%)%%%%+%%%%%%%%"},
        {154, "%-%%%,(.%%%+%%%%%%%%%%%%%"},
        {171, ",.%%%%%%%%%,.%%%%%%%%%%%%"},
        {195, "-%%%%)%'%%+%%%%%%%%%%%%%%"},
        {199, "01%%%/2%%%%%%%%%%%%%%%%%%"},
        {222, "'%%%%%'%%%%%%%%%%%%%%%%%%"},
        {226, "'%'%%%%%%%%%%%%%%%%%%%%%%"},
        {228, "'%%%%%%%%%%%%%%%%%%%%%%%%"},
    };
    for (const auto& printed : kPrinted) {
        EXPECT_EQ(patternText(printed.shape), printed.pattern) << KShapeName[printed.shape];
    }
}

// Each tile names the neighbours (in the same shape) that the cell is drawn joined to.
TEST(ShapeTables, EveryTileMatchesTheCellsAroundIt)
{
    // Sixteen codes, one for each combination of the four sides. A cell joined above and to the
    // right, for example, must be '3'.
    const struct {
        char code;
        bool up, down, left, right;
    } kTiles[] = {
        {'\'', false, false, false, false}, {'(', true, true, true, true},
        {')', true, true, false, false}, {'*', false, false, true, true},
        {'+', true, false, false, false}, {',', false, false, false, true},
        {'-', false, true, false, false}, {'.', false, false, true, false},
        {'3', true, false, false, true}, {'4', false, true, false, true},
        {'5', false, true, true, false}, {'6', true, false, true, false},
        {'7', true, true, false, true}, {'8', false, true, true, true},
        {'9', true, true, true, false}, {':', true, false, true, true},
    };
    for (int s = 0; s < KShapeCount; ++s) {
        if (s == KShapeSquare) {
            continue;  // its own tiles, checked exactly above
        }
        const Cells cells = cellsOf(s);
        for (const auto& [r, c] : cells) {
            const char code = static_cast<char>(patternOf(s)[r * kSide + c]);
            const auto tile = std::find_if(std::begin(kTiles), std::end(kTiles),
                                           [code](const auto& t) { return t.code == code; });
            // Has to stop the test, because the lines below read through the iterator found.
            ASSERT_NE(tile, std::end(kTiles)) << KShapeName[s] << ": unknown tile '" << code << "'";
            // Compares both ways: a join drawn towards an empty place fails just like a neighbour
            // without a join. Places outside the square, such as row -1, are simply not in the
            // set.
            EXPECT_EQ(tile->up, cells.count({r - 1, c}) == 1) << KShapeName[s] << " row " << r << " column " << c;
            EXPECT_EQ(tile->down, cells.count({r + 1, c}) == 1) << KShapeName[s] << " row " << r << " column " << c;
            EXPECT_EQ(tile->left, cells.count({r, c - 1}) == 1) << KShapeName[s] << " row " << r << " column " << c;
            EXPECT_EQ(tile->right, cells.count({r, c + 1}) == 1) << KShapeName[s] << " row " << r << " column " << c;
        }
    }
}

// The scan lays a pattern with its corner on the group's top-left cell, so a pattern must touch
// its own top row and left column; and the name's "WxH" tells the box.
TEST(ShapeTables, PatternsSitInTheCornerAndFillTheBoxTheirNameGives)
{
    // Shapes whose name gives the wrong box or none. They are looked up first, so the name is not
    // asked.
    const struct {
        int shape;
        Box box;
    } kUnannounced[] = {
        {26, {5, 2}},  // "5x1_squatT_1": a T needs two rows, like the rest of its family
        {KShapeSingle, {1, 1}},
    };
    for (int s = 0; s < KShapeCount; ++s) {
        const Cells cells = cellsOf(s);
        ASSERT_FALSE(cells.empty()) << KShapeName[s];
        // Moving cells into the corner changes nothing only if they were there already.
        EXPECT_EQ(normalised(cells), cells) << KShapeName[s] << " does not touch row 0 and column 0";
        Box expected;
        const auto special = std::find_if(std::begin(kUnannounced), std::end(kUnannounced),
                                          [s](const auto& u) { return u.shape == s; });
        if (special != std::end(kUnannounced)) {
            expected = special->box;
        } else {
            ASSERT_TRUE(announcedBox(KShapeName[s], expected)) << KShapeName[s];
        }
        const Box box = boxOf(cells);
        EXPECT_EQ(box, expected) << KShapeName[s] << " is " << box.width << "x" << box.height;
    }
}

TEST(ShapeTables, NoTwoShapesAreTheSame)
{
    for (int s = 0; s < KShapeCount; ++s) {
        for (int t = 0; t < s; ++t) {
            EXPECT_NE(cellsOf(s), cellsOf(t)) << KShapeName[t] << " and " << KShapeName[s];
        }
    }
}

// A family is every orientation of one shape, each once, side by side.
TEST(ShapeTables, FamiliesHoldEveryOrientationOnce)
{
    // No step in the loop head: the next run starts where the last one ended.
    for (int first = 0; first < KShapeCount;) {
        int end = first + 1;
        // Only neighbours in the table are joined into a run. A family split in two places would
        // make two runs, and each would lack orientations.
        while (end < KShapeCount && familyOf(end) == familyOf(first)) {
            ++end;
        }
        std::set<Cells> members;
        for (int s = first; s < end; ++s) {
            members.insert(cellsOf(s));
        }
        // Catches a missing orientation and a foreign shape alike.
        EXPECT_EQ(members, orientationsOf(cellsOf(first))) << "family of " << KShapeName[first];
        // A repeated shape disappears in the set, so the count of entries has to be compared
        // separately.
        EXPECT_EQ(static_cast<int>(members.size()), end - first) << "family of " << KShapeName[first];
        first = end;
    }
}

TEST(ShapeTables, OnlyTheOpenFamiliesAreInPieces)
{
    // The uprights of "H" stand apart because a 3x2 box leaves no room for a crossbar.
    const std::set<std::string> kOpen = {"OZigZag", "OT", "OL", "Diag", "OpenPair", "H"};
    for (int s = 0; s < KShapeCount; ++s) {
        // Works both ways: a listed family that hangs together fails as well as an unlisted one in
        // pieces. The stem is compared with its case, and "OT" is not "T".
        EXPECT_EQ(isConnected(cellsOf(s)), kOpen.count(stemOf(KShapeName[s])) == 0) << KShapeName[s];
    }
}

// Otherwise a group shaped like the later shape would be drawn as the earlier one, cells missing.
TEST(ShapeTables, NoShapeFitsInsideALaterOne)
{
    for (int s = 0; s < KShapeCount; ++s) {
        const Cells later = cellsOf(s);
        // Only earlier shapes are tried. A small shape inside a bigger one that stands before it
        // does no harm, since the bigger one is found first. A new shape must therefore go before
        // everything that fits inside it.
        for (int t = 0; t < s; ++t) {
            EXPECT_FALSE(fitsInside(cellsOf(t), later)) << KShapeName[t] << " fits inside " << KShapeName[s];
        }
    }
}

TEST(ShapeTables, AGroupShapedLikeAShapeIsClassifiedAsIt)
{
    // From row and column 3, a side of five ends at 7, the last open one.
    const Cell kPlaces[] = {{1, 1}, {3, 3}};  // top-left corner and against the far edges
    for (int s = 0; s < KShapeCount; ++s) {
        for (const auto& [row, column] : kPlaces) {
            const Match match = classify(boardWith(cellsOf(s), row, column));
            EXPECT_EQ(match.shape, s) << KShapeName[s] << " at " << row << "," << column << " classified as "
                                      << (match.shape < 0 ? "nothing" : KShapeName[match.shape]);
            // The position counts too: the right shape found one cell off would be drawn in the
            // wrong place.
            EXPECT_EQ(match.row, row) << KShapeName[s];
            EXPECT_EQ(match.column, column) << KShapeName[s];
        }
    }
}

// Tacklo pieces are single cells and dominoes, so two of them joined make at most four cells:
// every such group, in every orientation, must be drawn whole.
TEST(ShapeTables, EveryGroupOfUpToFourCellsIsDrawnWhole)
{
    // Indexed by size, so entry 0 is only a filler. Two forms of domino, six of three cells and
    // nineteen of four, with turned and mirrored ones counted apart.
    const std::size_t kFixedCount[] = {0, 1, 2, 6, 19};  // guards the enumeration itself
    for (int size = 1; size <= 4; ++size) {
        const std::set<Cells> polys = fixedPolyominoes(size);
        ASSERT_EQ(polys.size(), kFixedCount[size]);
        for (const Cells& poly : polys) {
            const int shape = drawnWholeAs(poly);
            EXPECT_GE(shape, 0) << size << "-cell group drawn with cells missing";
            if (shape >= 0) {
                // Both sides sit in the corner, so they can be compared without a shift.
                EXPECT_EQ(cellsOf(shape), poly);
            }
        }
    }
}

// Joins of three pieces reach five cells; every pentomino but the P is in the table in every
// orientation (no family has the P's 2x3 box with eight orientations to spare).
TEST(ShapeTables, PentominoGroupsWithAFamilyAreDrawnWhole)
{
    const struct {
        const char* letter;
        const char* drawing;
    } kPentominoes[] = {
        {"I", "XXXXX"},       {"L", "X.../XXXX"},     {"N", "XXX./..XX"},   {"Y", ".X/XX/.X/.X"},
        {"F", ".XX/XX./.X."}, {"Z", "XX./.X./.XX"},   {"X", ".X./XXX/.X."}, {"U", "X.X/XXX"},
        {"V", "X../X../XXX"}, {"T", "XXX/.X./.X."},   {"W", "X../XX./.XX"},
    };
    for (const auto& pentomino : kPentominoes) {
        // One drawing per letter is enough, as the mirrored forms are made here as well. F yields
        // eight groups and X one; over the eleven letters 55 groups are tried.
        for (const Cells& orientation : orientationsOf(parseDrawing(pentomino.drawing))) {
            EXPECT_GE(drawnWholeAs(orientation), 0) << pentomino.letter << " pentomino";
        }
    }
}

TEST(ShapeTables, ColourSchemeBytesAreTheListedOnes)
{
    using Scheme = std::array<signed char, 8>;
    // Applies to any shape not covered by a range below, such as 183 to 186, which fall between
    // two of them.
    const Scheme kPlain = {2, 0, 1, 1, 1, 1, 1, 1};
    // Both ends of a range belong to it, and no two ranges overlap. Inserting or moving a shape in
    // the table shifts the indices, so these ranges have to move with it.
    const struct {
        int first;
        int last;
        Scheme scheme;
    } kExceptions[] = {
        {95, 95, {2, 0, 22, 1, 1, 1, 1, 1}},       {148, 148, {2, 0, 21, 21, 1, 1, 1, 1}},
        {149, 149, {2, 0, 1, 21, 1, 1, 1, 1}},     {154, 154, {4, 0, 2, 2, 2, 2, 8, 1}},
        {155, 162, {2, 0, 3, 3, 2, 2, 8, 1}},      {163, 166, {3, 0, 4, 4, 4, 2, 8, 1}},
        {167, 170, {3, 0, 5, 5, 4, 2, 8, 1}},      {171, 174, {3, 0, 0, 0, 0, 0, 0, 0}},
        {175, 178, {4, 0, 7, 7, 7, 2, 8, 1}},      {179, 182, {5, 0, 8, 8, 8, 8, 8, 1}},
        {187, 194, {5, 0, 9, 9, 8, 9, 9, 9}},      {195, 198, {6, 0, 0, 0, 0, 0, 0, 0}},
        {199, 199, {5, 0, 12, 12, 12, 8, 8, 1}},   {200, 203, {6, 0, 13, 13, 7, 2, 8, 1}},
        {204, 204, {2, 0, 23, 11, 1, 1, 1, 1}},    {205, 205, {2, 0, 11, 11, 1, 1, 1, 1}},
        {206, 209, {5, 0, 14, 14, 8, 8, 8, 1}},    {210, 211, {2, 0, 15, 15, 15, 15, 15, 15}},
        {212, 219, {5, 0, 0, 0, 0, 0, 0, 0}},      {220, 220, {5, 0, 17, 17, 1, 1, 1, 1}},
        {221, 221, {5, 0, 24, 17, 1, 1, 1, 1}},    {222, 223, {5, 0, 0, 0, 0, 0, 0, 0}},
        {224, 225, {6, 0, 0, 0, 0, 0, 0, 0}},      {226, 227, {3, 0, 0, 0, 0, 0, 0, 0}},
        {228, 228, {1, 0, 20, 20, 20, 20, 20, 20}},
    };
    for (int s = 0; s < KShapeCount; ++s) {
        Scheme expected = kPlain;
        for (const auto& exception : kExceptions) {
            if (s >= exception.first && s <= exception.last) {
                expected = exception.scheme;
            }
        }
        Scheme actual;
        // Copied into an array so that all eight bytes are compared at once and a failure prints
        // the whole row.
        std::copy(std::begin(KColourScheme[s]), std::end(KColourScheme[s]), actual.begin());
        EXPECT_EQ(actual, expected) << KShapeName[s];
    }
}
