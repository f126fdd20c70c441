// The shape tables: every shape drawn as cells, with its tile codes worked out from the
// drawing at compile time, so a reviewer reads shapes and the bytes cannot disagree with them.
#include "engine/data/ShapeTables.h"

namespace {

constexpr int kSide = 5;  // patterns are 5 x 5
constexpr unsigned char kOutside = '%';
constexpr unsigned char kEndOfScan = 0x1a;

// Tile code per set of joined neighbours, indexed by up 1 | down 2 | left 4 | right 8.
constexpr char kTileCodes[] = "'+-).659,347*:8(";
// The square has tiles of its own, one per corner, in row order.
constexpr char kSquareCodes[] = "01/2";

// Not constexpr on purpose: a drawing that reaches it stops the build.
void malformedShapeDrawing() {}

struct Cells {
    bool at[kSide][kSide] = {};
    int count = 0;
};

// A drawing is rows joined by "/", with "X" for a cell and "." for a gap.
consteval Cells parseDrawing(const char* drawing)
{
    Cells cells;
    int row = 0;
    int column = 0;
    for (const char* p = drawing; *p != '\0'; ++p) {
        if (*p == '/') {
            ++row;
            column = 0;
            continue;
        }
        if (row >= kSide || column >= kSide || (*p != 'X' && *p != '.')) {
            malformedShapeDrawing();
        }
        if (*p == 'X') {
            cells.at[row][column] = true;
            ++cells.count;
        }
        ++column;
    }
    return cells;
}

consteval bool isCell(const Cells& cells, int row, int column)
{
    return row >= 0 && row < kSide && column >= 0 && column < kSide && cells.at[row][column];
}

consteval bool isSquare(const Cells& cells)
{
    return cells.count == 4 && cells.at[0][0] && cells.at[0][1] && cells.at[1][0] && cells.at[1][1];
}

// Byte `index` (row by row) of the pattern of `drawing`: "%" off the shape, else the tile
// that joins the cell to its orthogonal neighbours in the same shape.
consteval unsigned char patternByte(const char* drawing, int index)
{
    const Cells cells = parseDrawing(drawing);
    const int row = index / kSide;
    const int column = index % kSide;
    if (!cells.at[row][column]) {
        return kOutside;
    }
    if (isSquare(cells)) {
        return static_cast<unsigned char>(kSquareCodes[row * 2 + column]);
    }
    const int joins = (isCell(cells, row - 1, column) ? 1 : 0) | (isCell(cells, row + 1, column) ? 2 : 0)
        | (isCell(cells, row, column - 1) ? 4 : 0) | (isCell(cells, row, column + 1) ? 8 : 0);
    return static_cast<unsigned char>(kTileCodes[joins]);
}

// The two entries after the last shape: the first stops every scan, the second is empty.
consteval unsigned char closingByte(int entry, int index)
{
    return entry == KShapeCount && index == 0 ? kEndOfScan : kOutside;
}

}  // namespace

// Largest shapes first, because a group is drawn as the first shape that fits inside it: no
// shape may fit inside a later one, or a group shaped like the later one would lose cells.
// A family's orientations stand together: the drawing, its quarter turns clockwise, then the
// same for its mirror image, each orientation once. The numbers are the colour scheme bytes.
#define TACKLO_SHAPES(SHAPE) \
    /* MegaCross: a cross of a five-cell and a four-cell bar */ \
    SHAPE("4x5_MegaCross_1", ".X../.X../XXXX/.X../.X..", 2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x4_MegaCross_2", "..X../XXXXX/..X../..X..",  2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x5_MegaCross_3", "..X./..X./XXXX/..X./..X.", 2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x4_MegaCross_4", "..X../..X../XXXXX/..X..",  2, 0, 1, 1, 1, 1, 1, 1) \
    /* Crossbow: a five-cell stock with a three-cell bow across its middle */ \
    SHAPE("3x5_Crossbow_1",  ".X./.X./XXX/.X./.X.",      2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x3_Crossbow_2",  "..X../XXXXX/..X..",        2, 0, 1, 1, 1, 1, 1, 1) \
    /* BigT: a five-cell bar on a two-cell stem */ \
    SHAPE("5x3_BigT_1",      "XXXXX/..X../..X..",        2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x5_BigT_2",      "..X/..X/XXX/..X/..X",      2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x3_BigT_3",      "..X../..X../XXXXX",        2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x5_BigT_4",      "X../X../XXX/X../X..",      2, 0, 1, 1, 1, 1, 1, 1) \
    /* JumpPig: the pig with a leg kicked out to the side */ \
    SHAPE("3x4_JumpPig_1",   "XX./XXX/X../X..",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_JumpPig_2",   "XXXX/..XX/..X.",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_JumpPig_3",   "..X/..X/XXX/.XX",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_JumpPig_4",   ".X../XX../XXXX",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_JumpPig_5",   ".XX/XXX/..X/..X",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_JumpPig_6",   "..X./..XX/XXXX",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_JumpPig_7",   "X../X../XXX/XX.",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_JumpPig_8",   "XXXX/XX../.X..",           2, 0, 1, 1, 1, 1, 1, 1) \
    /* Pig: a square body on a two-cell leg */ \
    SHAPE("2x4_Pig_1",       "XX/XX/X./X.",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_Pig_2",       "XXXX/..XX",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_Pig_3",       ".X/.X/XX/XX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_Pig_4",       "XX../XXXX",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_Pig_5",       "XX/XX/.X/.X",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_Pig_6",       "..XX/XXXX",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_Pig_7",       "X./X./XX/XX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_Pig_8",       "XXXX/XX..",                2, 0, 1, 1, 1, 1, 1, 1) \
    /* squatT: a five-cell bar with a one-cell stem in the middle (wide, so 5x2 despite the name) */ \
    SHAPE("5x1_squatT_1",    "XXXXX/..X..",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x5_squatT_2",    ".X/.X/XX/.X/.X",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x2_squatT_3",    "..X../XXXXX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x5_squatT_4",    "X./X./XX/X./X.",           2, 0, 1, 1, 1, 1, 1, 1) \
    /* Truncheon: a five-cell bar with a side handle next to one end */ \
    SHAPE("5x2_Truncheon_1", "XXXXX/.X...",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x5_Truncheon_2", ".X/XX/.X/.X/.X",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x2_Truncheon_3", "...X./XXXXX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x5_Truncheon_4", "X./X./X./XX/X.",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x2_Truncheon_5", "XXXXX/...X.",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x5_Truncheon_6", ".X/.X/.X/XX/.X",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x2_Truncheon_7", ".X.../XXXXX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x5_Truncheon_8", "X./XX/X./X./X.",           2, 0, 1, 1, 1, 1, 1, 1) \
    /* Key: a shank with two bits */ \
    SHAPE("2x4_Key_1",       "XX/X./XX/X.",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_Key_2",       "XXXX/.X.X",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_Key_3",       ".X/XX/.X/XX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_Key_4",       "X.X./XXXX",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_Key_5",       "XX/.X/XX/.X",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_Key_6",       ".X.X/XXXX",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_Key_7",       "X./XX/X./XX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_Key_8",       "XXXX/X.X.",                2, 0, 1, 1, 1, 1, 1, 1) \
    /* Hook: a shank with its top bent over */ \
    SHAPE("3x3_Hook_1",      "XXX/X.X/X..",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x3_Hook_2",      "XXX/..X/.XX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x3_Hook_3",      "..X/X.X/XXX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x3_Hook_4",      "XX./X../XXX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x3_Hook_5",      "XXX/X.X/..X",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x3_Hook_6",      ".XX/..X/XXX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x3_Hook_7",      "X../X.X/XXX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x3_Hook_8",      "XXX/X../XX.",              2, 0, 1, 1, 1, 1, 1, 1) \
    /* LLLS: a five-cell bar with a foot */ \
    SHAPE("2x5_LLLS_1",      "X./X./X./X./XX",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x2_LLLS_2",      "XXXXX/X....",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x5_LLLS_3",      "XX/.X/.X/.X/.X",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x2_LLLS_5",      "....X/XXXXX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x5_LLLS_5",      ".X/.X/.X/.X/XX",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x2_LLLS_6",      "X..../XXXXX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x5_LLLS_7",      "XX/X./X./X./X.",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x2_LLLS_8",      "XXXXX/....X",              2, 0, 1, 1, 1, 1, 1, 1) \
    /* LLSS: a four-cell bar with a two-cell foot */ \
    SHAPE("3x4_LLSS_1",      "X../X../X../XXX",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_LLSS_2",      "XXXX/X.../X...",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_LLSS_3",      "XXX/..X/..X/..X",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_LLSS_4",      "...X/...X/XXXX",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_LLSS_5",      "..X/..X/..X/XXX",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_LLSS_6",      "X.../X.../XXXX",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_LLSS_7",      "XXX/X../X../X..",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_LLSS_8",      "XXXX/...X/...X",           2, 0, 1, 1, 1, 1, 1, 1) \
    /* Pogo: a four-cell pole with a foot rest and the spring below it */ \
    SHAPE("2x5_Pogo_1",      "X./X./X./XX/.X",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x2_Pogo_2",      ".XXXX/XX...",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x5_Pogo_3",      "X./XX/.X/.X/.X",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x2_Pogo_5",      "...XX/XXXX.",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x5_Pogo_5",      ".X/.X/.X/XX/X.",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x2_Pogo_6",      "XX.../.XXXX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x5_Pogo_7",      ".X/XX/X./X./X.",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("5x2_Pogo_8",      "XXXX./...XX",              2, 0, 1, 1, 1, 1, 1, 1) \
    /* Crank: two bends in opposite directions */ \
    SHAPE("3x4_Crank_1",     "X../XXX/..X/..X",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_Crank_2",     "..XX/..X./XXX.",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_Crank_3",     "X../X../XXX/..X",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_Crank_4",     ".XXX/.X../XX..",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_Crank_5",     "..X/XXX/X../X..",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_Crank_6",     "XXX./..X./..XX",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_Crank_7",     "..X/..X/XXX/X..",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_Crank_8",     "XX../.X../.XXX",           2, 0, 1, 1, 1, 1, 1, 1) \
    /* Winch: a handle, an arm and a three-cell shaft */ \
    SHAPE("3x4_Winch_1",     "XX./.XX/..X/..X",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_Winch_2",     "...X/..XX/XXX.",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_Winch_3",     "X../X../XX./.XX",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_Winch_4",     ".XXX/XX../X...",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_Winch_5",     ".XX/XX./X../X..",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_Winch_6",     "XXX./..XX/...X",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_Winch_7",     "..X/..X/.XX/XX.",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_Winch_8",     "X.../XX../.XXX",           2, 0, 1, 1, 1, 1, 1, 1) \
    /* Staple: both ends of a four-cell bar bent the same way */ \
    SHAPE("2x4_Staple_1",    "XX/X./X./XX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_Staple_2",    "XXXX/X..X",                2, 0, 22, 1, 1, 1, 1, 1) \
    SHAPE("2x4_Staple_3",    "XX/.X/.X/XX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_Staple_4",    "X..X/XXXX",                2, 0, 1, 1, 1, 1, 1, 1) \
    /* bar: five in a line */ \
    SHAPE("5x1_bar_1",       "XXXXX",                    2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("1x5_bar_2",       "X/X/X/X/X",                2, 0, 1, 1, 1, 1, 1, 1) \
    /* LJigsaw: the jigsaw piece with a long stem */ \
    SHAPE("3x4_LJigsaw_1",   ".XX/XX./.X./.X.",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_LJigsaw_2",   "..X./XXXX/...X",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_LJigsaw_3",   ".X./.X./.XX/XX.",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_LJigsaw_4",   "X.../XXXX/.X..",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_LJigsaw_5",   "XX./.XX/.X./.X.",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_LJigsaw_6",   "...X/XXXX/..X.",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_LJigsaw_7",   ".X./.X./XX./.XX",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_LJigsaw_8",   ".X../XXXX/X...",           2, 0, 1, 1, 1, 1, 1, 1) \
    /* Scissor: two four-cell bars crossing near their ends */ \
    SHAPE("4x4_Scissor_1",   ".X../XXXX/.X../.X..",      2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x4_Scissor_2",   "..X./XXXX/..X./..X.",      2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x4_Scissor_3",   "..X./..X./XXXX/..X.",      2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x4_Scissor_4",   ".X../.X../XXXX/.X..",      2, 0, 1, 1, 1, 1, 1, 1) \
    /* Y: a stem forking into a raised and a level arm */ \
    SHAPE("3x4_Y_1",         "X../XXX/.X./.X.",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_y_2",         "..XX/XXX./..X.",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_y_3",         ".X./.X./XXX/..X",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_y_4",         ".X../.XXX/XX..",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_y_5",         "..X/XXX/.X./.X.",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_y_6",         "..X./XXX./..XX",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_y_7",         ".X./.X./XXX/X..",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_y_8",         "XX../.XXX/.X..",           2, 0, 1, 1, 1, 1, 1, 1) \
    /* Christ: the latin cross */ \
    SHAPE("3x4_Christ_1",    ".X./XXX/.X./.X.",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_Christ_2",    "..X./XXXX/..X.",           2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x4_Christ_3",    ".X./.X./XXX/.X.",          2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x3_Christ_4",    ".X../XXXX/.X..",           2, 0, 1, 1, 1, 1, 1, 1) \
    /* One: the figure 1, a four-cell bar with a flag */ \
    SHAPE("2x4_One_1",       ".X/XX/.X/.X",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_One_2",       "..X./XXXX",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_One_3",       "X./X./XX/X.",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_One_4",       "XXXX/.X..",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_One_5",       "X./XX/X./X.",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_One_6",       "XXXX/..X.",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_One_7",       ".X/.X/XX/.X",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_One_8",       ".X../XXXX",                2, 0, 1, 1, 1, 1, 1, 1) \
    /* LLS: a four-cell bar with a foot */ \
    SHAPE("4x2_LLS_1",       "X.../XXXX",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_LLS_2",       "XX/X./X./X.",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_LLS_3",       "XXXX/...X",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_LLS_4",       ".X/.X/.X/XX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_LLS_5",       "...X/XXXX",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_LLS_6",       "X./X./X./XX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_LLS_7",       "XXXX/X...",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_LLS_8",       "XX/.X/.X/.X",              2, 0, 1, 1, 1, 1, 1, 1) \
    /* ZigZag: a three-cell and a two-cell bar, offset by one row */ \
    SHAPE("4x2_ZigZag_1",    "XXX./..XX",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_ZigZag_2",    ".X/.X/XX/X.",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_ZigZag_3",    "XX../.XXX",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_ZigZag_4",    ".X/XX/X./X.",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_ZigZag_5",    ".XXX/XX..",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_ZigZag_6",    "X./XX/.X/.X",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("4x2_ZigZag_7",    "..XX/XXX.",                2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("2x4_ZigZag_8",    "X./X./XX/.X",              2, 0, 1, 1, 1, 1, 1, 1) \
    /* bar: four in a line */ \
    SHAPE("4x1_bar_1",       "XXXX",                     2, 0, 21, 21, 1, 1, 1, 1) \
    SHAPE("1x4_bar_2",       "X/X/X/X",                  2, 0, 1, 21, 1, 1, 1, 1) \
    /* fighter: a wing swept back in three steps */ \
    SHAPE("3x3_fighter_1",   "X../XX./.XX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x3_fighter_2",   ".XX/XX./X..",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x3_fighter_3",   "XX./.XX/..X",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x3_fighter_4",   "..X/.XX/XX.",              2, 0, 1, 1, 1, 1, 1, 1) \
    /* star: the plus sign */ \
    SHAPE("3x3_star",        ".X./XXX/.X.",              4, 0, 2, 2, 2, 2, 8, 1) \
    /* Jigsaw: a jigsaw piece with three knobs */ \
    SHAPE("3x3_Jigsaw_1",    ".XX/XX./.X.",              2, 0, 3, 3, 2, 2, 8, 1) \
    SHAPE("3x3_Jigsaw_2",    ".X./XXX/..X",              2, 0, 3, 3, 2, 2, 8, 1) \
    SHAPE("3x3_Jigsaw_3",    ".X./.XX/XX.",              2, 0, 3, 3, 2, 2, 8, 1) \
    SHAPE("3x3_Jigsaw_4",    "X../XXX/.X.",              2, 0, 3, 3, 2, 2, 8, 1) \
    SHAPE("3x3_Jigsaw_5",    "XX./.XX/.X.",              2, 0, 3, 3, 2, 2, 8, 1) \
    SHAPE("3x3_Jigsaw_6",    "..X/XXX/.X.",              2, 0, 3, 3, 2, 2, 8, 1) \
    SHAPE("3x3_Jigsaw_7",    ".X./XX./.XX",              2, 0, 3, 3, 2, 2, 8, 1) \
    SHAPE("3x3_Jigsaw_8",    ".X./XXX/X..",              2, 0, 3, 3, 2, 2, 8, 1) \
    /* LZigZag: a long zigzag over three rows */ \
    SHAPE("3x3_LZigZag_1",   "XX./.X./.XX",              3, 0, 4, 4, 4, 2, 8, 1) \
    SHAPE("3x3_LZigZag_2",   "..X/XXX/X..",              3, 0, 4, 4, 4, 2, 8, 1) \
    SHAPE("3x3_LZigZag_3",   ".XX/.X./XX.",              3, 0, 4, 4, 4, 2, 8, 1) \
    SHAPE("3x3_LZigZag_4",   "X../XXX/..X",              3, 0, 4, 4, 4, 2, 8, 1) \
    /* ZigZag: two dominoes offset by one cell */ \
    SHAPE("3x2_ZigZag_1",    "XX./.XX",                  3, 0, 5, 5, 4, 2, 8, 1) \
    SHAPE("2x3_ZigZag_2",    ".X/XX/X.",                 3, 0, 5, 5, 4, 2, 8, 1) \
    SHAPE("3x2_ZigZag_3",    ".XX/XX.",                  3, 0, 5, 5, 4, 2, 8, 1) \
    SHAPE("2x3_ZigZag_4",    "X./XX/.X",                 3, 0, 5, 5, 4, 2, 8, 1) \
    /* OZigZag: the zigzag pulled apart, two dominoes a row apart */ \
    SHAPE("3x3_OZigZag_1",   "XX./.../.XX",              3, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("3x3_OZigZag_2",   "..X/X.X/X..",              3, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("3x3_OZigZag_3",   ".XX/.../XX.",              3, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("3x3_OZigZag_4",   "X../X.X/..X",              3, 0, 0, 0, 0, 0, 0, 0) \
    /* U: a cup */ \
    SHAPE("3x2_U_1",         "X.X/XXX",                  4, 0, 7, 7, 7, 2, 8, 1) \
    SHAPE("2x3_U_2",         "XX/X./XX",                 4, 0, 7, 7, 7, 2, 8, 1) \
    SHAPE("3x2_U_3",         "XXX/X.X",                  4, 0, 7, 7, 7, 2, 8, 1) \
    SHAPE("2x3_U_4",         "XX/.X/XX",                 4, 0, 7, 7, 7, 2, 8, 1) \
    /* L: two three-cell arms at a right angle */ \
    SHAPE("3x3_L_1",         "X../X../XXX",              5, 0, 8, 8, 8, 8, 8, 1) \
    SHAPE("3x3_L_2",         "XXX/X../X..",              5, 0, 8, 8, 8, 8, 8, 1) \
    SHAPE("3x3_L_3",         "XXX/..X/..X",              5, 0, 8, 8, 8, 8, 8, 1) \
    SHAPE("3x3_L_4",         "..X/..X/XXX",              5, 0, 8, 8, 8, 8, 8, 1) \
    /* BT: a three-cell bar on a two-cell stem */ \
    SHAPE("3x3_BT_1",        "XXX/.X./.X.",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x3_BT_2",        "..X/XXX/..X",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x3_BT_3",        ".X./.X./XXX",              2, 0, 1, 1, 1, 1, 1, 1) \
    SHAPE("3x3_BT_4",        "X../XXX/X..",              2, 0, 1, 1, 1, 1, 1, 1) \
    /* LS: a three-cell bar with a foot */ \
    SHAPE("3x2_LS_1",        "X../XXX",                  5, 0, 9, 9, 8, 9, 9, 9) \
    SHAPE("2x3_LS_2",        "XX/X./X.",                 5, 0, 9, 9, 8, 9, 9, 9) \
    SHAPE("3x2_LS_3",        "XXX/..X",                  5, 0, 9, 9, 8, 9, 9, 9) \
    SHAPE("2x3_LS_4",        ".X/.X/XX",                 5, 0, 9, 9, 8, 9, 9, 9) \
    SHAPE("3x2_LS_5",        "..X/XXX",                  5, 0, 9, 9, 8, 9, 9, 9) \
    SHAPE("2x3_LS_6",        "X./X./XX",                 5, 0, 9, 9, 8, 9, 9, 9) \
    SHAPE("3x2_LS_7",        "XXX/X..",                  5, 0, 9, 9, 8, 9, 9, 9) \
    SHAPE("2x3_LS_8",        "XX/.X/.X",                 5, 0, 9, 9, 8, 9, 9, 9) \
    /* OT: the T with its stem pulled away from the bar */ \
    SHAPE("3x3_OT_1",        "X../X.X/X..",              6, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("3x3_OT_2",        "XXX/.../.X.",              6, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("3x3_OT_3",        "..X/X.X/..X",              6, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("3x3_OT_4",        ".X./.../XXX",              6, 0, 0, 0, 0, 0, 0, 0) \
    /* square: the only shape drawn with the square's own tiles */ \
    SHAPE("2x2_square",      "XX/XX",                    5, 0, 12, 12, 12, 8, 8, 1) \
    /* T: a three-cell bar with a one-cell stem */ \
    SHAPE("2x3_T_1",         "X./XX/X.",                 6, 0, 13, 13, 7, 2, 8, 1) \
    SHAPE("3x2_T_2",         "XXX/.X.",                  6, 0, 13, 13, 7, 2, 8, 1) \
    SHAPE("2x3_T_3",         ".X/XX/.X",                 6, 0, 13, 13, 7, 2, 8, 1) \
    SHAPE("3x2_T_4",         ".X./XXX",                  6, 0, 13, 13, 7, 2, 8, 1) \
    /* bar: three in a line */ \
    SHAPE("3x1_bar_1",       "XXX",                      2, 0, 23, 11, 1, 1, 1, 1) \
    SHAPE("1x3_bar_2",       "X/X/X",                    2, 0, 11, 11, 1, 1, 1, 1) \
    /* L: a corner of three cells */ \
    SHAPE("2x2_L_1",         "X./XX",                    5, 0, 14, 14, 8, 8, 8, 1) \
    SHAPE("2x2_L_2",         "XX/X.",                    5, 0, 14, 14, 8, 8, 8, 1) \
    SHAPE("2x2_L_3",         "XX/.X",                    5, 0, 14, 14, 8, 8, 8, 1) \
    SHAPE("2x2_L_4",         ".X/XX",                    5, 0, 14, 14, 8, 8, 8, 1) \
    /* H: the two uprights of an H, one cell apart (no crossbar fits in 3x2) */ \
    SHAPE("3x2_H_1",         "X.X/X.X",                  2, 0, 15, 15, 15, 15, 15, 15) \
    SHAPE("2x3_H_2",         "XX/../XX",                 2, 0, 15, 15, 15, 15, 15, 15) \
    /* OL: the L with a gap in its long arm */ \
    SHAPE("3x2_OL_1",        "X../X.X",                  5, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("2x3_OL_2",        "XX/../X.",                 5, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("3x2_OL_3",        "X.X/..X",                  5, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("2x3_OL_4",        ".X/../XX",                 5, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("3x2_OL_5",        "..X/X.X",                  5, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("2x3_OL_6",        "X./../XX",                 5, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("3x2_OL_7",        "X.X/X..",                  5, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("2x3_OL_8",        "XX/../.X",                 5, 0, 0, 0, 0, 0, 0, 0) \
    /* bar: a domino */ \
    SHAPE("1x2_bar_1",       "X/X",                      5, 0, 17, 17, 1, 1, 1, 1) \
    SHAPE("2x1_bar_2",       "XX",                       5, 0, 24, 17, 1, 1, 1, 1) \
    /* Diag: two cells touching at a corner */ \
    SHAPE("2x2_Diag_1",      "X./.X",                    5, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("2x2_Diag_2",      ".X/X.",                    5, 0, 0, 0, 0, 0, 0, 0) \
    /* Diag: two corners of a 3x3 square facing across it */ \
    SHAPE("3x3_Diag_1",      "X../.../..X",              6, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("3x3_Diag_2",      "..X/.../X..",              6, 0, 0, 0, 0, 0, 0, 0) \
    /* OpenPair: two cells with a gap between them */ \
    SHAPE("3x1_OpenPair_1",  "X.X",                      3, 0, 0, 0, 0, 0, 0, 0) \
    SHAPE("1x3_OpenPair_2",  "X/./X",                    3, 0, 0, 0, 0, 0, 0, 0) \
    /* single_block: one cell */ \
    SHAPE("single_block",    "X",                        1, 0, 20, 20, 20, 20, 20, 20)

#define TACKLO_PATTERN_25(byteOf, argument) \
    byteOf(argument, 0), byteOf(argument, 1), byteOf(argument, 2), byteOf(argument, 3), byteOf(argument, 4), \
    byteOf(argument, 5), byteOf(argument, 6), byteOf(argument, 7), byteOf(argument, 8), byteOf(argument, 9), \
    byteOf(argument, 10), byteOf(argument, 11), byteOf(argument, 12), byteOf(argument, 13), byteOf(argument, 14), \
    byteOf(argument, 15), byteOf(argument, 16), byteOf(argument, 17), byteOf(argument, 18), byteOf(argument, 19), \
    byteOf(argument, 20), byteOf(argument, 21), byteOf(argument, 22), byteOf(argument, 23), byteOf(argument, 24)

#define TACKLO_COUNT_SHAPE(name, drawing, ...) +1
#define TACKLO_SHAPE_NAME(name, drawing, ...) name,
#define TACKLO_SHAPE_PATTERN(name, drawing, ...) TACKLO_PATTERN_25(patternByte, drawing),
#define TACKLO_SHAPE_SCHEME(name, drawing, ...) {__VA_ARGS__},

static_assert(0 TACKLO_SHAPES(TACKLO_COUNT_SHAPE) == KShapeCount, "one line per shape");

const unsigned char KShapeList[KShapeEntries * KShapePatternSize] = {
    TACKLO_SHAPES(TACKLO_SHAPE_PATTERN)
    TACKLO_PATTERN_25(closingByte, KShapeCount),
    TACKLO_PATTERN_25(closingByte, KShapeCount + 1),
};

const char* const KShapeName[KShapeCount] = {TACKLO_SHAPES(TACKLO_SHAPE_NAME)};

const signed char KColourScheme[KShapeCount][8] = {TACKLO_SHAPES(TACKLO_SHAPE_SCHEME)};

#undef TACKLO_SHAPE_SCHEME
#undef TACKLO_SHAPE_PATTERN
#undef TACKLO_SHAPE_NAME
#undef TACKLO_COUNT_SHAPE
#undef TACKLO_PATTERN_25
#undef TACKLO_SHAPES
