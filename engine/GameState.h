// The puzzle engine's game state: one plain, fixed-size record whose byte image is also the
// in-level save file. Copies and saves are block copies, so every offset below is binding and
// checked at compile time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Random.h"

// Board geometry: 13 x 13 byte grids, cell = row * 13 + column, rows and columns from 1.
constexpr int kGridStride = 13;
constexpr int kGridBytes = 170;  // 169 cells and one spare byte
constexpr unsigned char kCellEmpty = 0x00;
constexpr unsigned char kCellOutside = 0x1f;
constexpr unsigned char kTargetFree = '%';

constexpr int kMaxPieces = 26;         // piece numbers 1..26
constexpr int kPieceSlots = 32;        // per-piece tables are indexed by any board byte 0..31
constexpr int kShapeSlots = 27;        // shape records 0..26; record 0 answers failed lookups
constexpr int kKeySlots = 27;          // per-key tables, index = key 0..26
constexpr int kMaxTargetCells = 20;
constexpr int kMaxJoins = 9;
constexpr int kMaxSolutions = 10;
constexpr int kMaxSolutionMoves = 161;
constexpr int kMaxHistory = 2004;
constexpr int kKnownShapeSlots = 238;
constexpr int kNoShape = 229;          // shape index of a key without a record
constexpr int kNotAKnownShape = 238;   // TestIfKnownSolnShape: nothing new was formed
constexpr int kSaveImageBytes = 52492;  // the in-level save: start position plus history

// One move: the group's key, the grid-index change, the join flag and the position key after it.
struct CGameSpecificMove {
    CGameSpecificMove() = default;
    CGameSpecificMove(unsigned char key, signed char delta) : m_key(key), m_delta(delta) {}

    std::uint8_t m_key = 0;
    std::int8_t m_delta = 0;      // +1 right, -1 left, +13 down, -13 up
    std::uint8_t m_join = 0;      // 1 when the move joins the group to a tacklo piece
    std::uint8_t m_spare = 0;
    std::uint32_t m_positionKey = 0;  // first half of the position key after the move
};

// One classified group as the play screen draws it.
struct TShapeLocation {
    std::uint8_t m_key;
    std::uint8_t m_pad[3];
    std::int32_t m_shape;    // index into KShapeList
    std::int32_t m_anchor;   // grid index of the shape's first cell in its top row
    std::int32_t m_column;   // grid column of the pattern's left edge
    std::int32_t m_row;      // grid row of the pattern's top edge
    std::int32_t m_unused;
    std::int32_t m_colour;   // 1..7; 0 for the target piece
    std::int32_t m_tacklo;   // current tacklo flag of the key when classified
};

// Where two tacklo pieces met: on the edge to the right of, or below, a cell (1-based, one
// coordinate ends in .5).
struct TJoinRecord {
    std::int32_t m_type;  // 1: edge between a cell and the cell to its right; 0: the cell below
    float m_column;
    float m_row;
};

// One required cell of the target: the piece that must cover it at the end.
struct TTargetCell {
    std::uint8_t m_piece;
    std::uint8_t m_pad[3];
    std::int32_t m_cell;
};

// The saved start position: the first 36,452 bytes of every game state.
class CGameStateSave {
public:
    // The first record 1..count with this key, or record 0 when there is none.
    [[nodiscard]] TShapeLocation GetShape(unsigned char key) const;
    // Lists the edges where pieces that were tacklo before the last move now touch; returns the count.
    int CreateJoinList();
    // kNotAKnownShape unless the move joins its group into a shape no stored solution forms;
    // then that shape's index.
    [[nodiscard]] int TestIfKnownSolnShape(CGameSpecificMove move) const;
    // 0 for no butterfly, else its kind 1..6; draws from the state's generator.
    int GetButterfly();

    // The key covering a grid cell: 0 empty, 0x1f outside, else the group's key.
    [[nodiscard]] int KeyAt(int cell) const { return m_groupMap[m_board[cell]]; }

    std::uint8_t m_frameworkHeader[116];
    CFRandom m_random{0u};                     // colours and the butterfly
    std::uint8_t m_board[kGridBytes];
    std::uint8_t m_startBoard[kGridBytes];     // the board as loaded
    std::uint8_t m_target[kGridBytes];         // kTargetFree or the piece required
    std::uint8_t m_pad630[2];
    std::int32_t m_tacklo[kPieceSlots];        // 1: the piece can still join
    std::int32_t m_tackloAtLoad[kPieceSlots];  // 1: was a tacklo piece when loaded
    std::int32_t m_tackloPrevious[kPieceSlots];  // current flags before the last played move
    std::uint8_t m_groupMap[kPieceSlots];      // key per piece number (identity at load)
    std::int32_t m_shapeCount;
    TShapeLocation m_shapes[kShapeSlots];
    std::int32_t m_colour[kKeySlots];          // colour per key
    std::int32_t m_initialShapeCount;          // 0 while the puzzle is loading
    TShapeLocation m_initialShapes[kShapeSlots];
    std::int32_t m_width;
    std::int32_t m_height;
    std::uint8_t m_scratch2900[16];
    std::uint8_t m_highestPiece;
    std::uint8_t m_pad2917[3];
    std::uint8_t m_scratch2920[332];
    std::int32_t m_shapeIndex[kKeySlots];         // per key; kNoShape when unclassified
    std::int32_t m_initialShapeIndex[kKeySlots];  // per piece number; rows of the key tables
    // Settings copy.
    std::int32_t m_puzzleNumber;
    std::int32_t m_genre;
    std::int32_t m_difficulty;
    std::int32_t m_level;
    std::int32_t m_colourCount;
    std::int32_t m_reserved[5];
    std::uint8_t m_scratch3508[16016];
    std::uint8_t m_scratch19524[4];
    std::uint32_t m_positionKey[2];            // (0, 0) at the start position
    std::int32_t m_targetCount;
    TTargetCell m_targetCells[kMaxTargetCells];
    std::uint8_t m_scratch19700[160];
    std::uint8_t m_targetPiece;
    std::uint8_t m_pad19861[3];
    std::uint8_t m_scratch19864[1224];
    std::int32_t m_playback;
    std::int32_t m_mainSolutionLength;
    std::int32_t m_targetMoveCount;            // length of the first stored solution
    CGameSpecificMove m_mainSolution[kMaxSolutionMoves];
    std::int32_t m_solutionCount;
    CGameSpecificMove m_solutions[kMaxSolutions][kMaxSolutionMoves];
    std::int32_t m_solutionLength[kMaxSolutions];
    std::uint8_t m_scratch35312[8];
    std::int32_t m_portrait;
    std::int32_t m_joinCount;
    std::uint8_t m_scratch35328[12];
    TJoinRecord m_joins[kMaxJoins];
    std::int32_t m_plainShapes;                // 1 when no shape name has "O" or "Diag"
    std::int32_t m_knownSolutionShape[kKnownShapeSlots];  // per shape index
    std::uint8_t m_scratch36404[4];
    std::int32_t m_gemColumn;
    std::int32_t m_gemRow;
    std::int32_t m_gemKind;                    // 0 none, 1..4
    std::int32_t m_creatureAKind;              // 0 none, 5..7
    std::int32_t m_creatureAColumn;
    std::int32_t m_creatureARow;
    std::int32_t m_creatureBKind;
    std::int32_t m_creatureBColumn;
    std::int32_t m_creatureBRow;
    std::int32_t m_lastButterfly;
    std::int32_t m_previousButterfly;
};

// The live state: the start-position part, the move history, and scratch that is not saved.
class CGameState : public CGameStateSave {
public:
    // Rebuilds the shape records, the shape index per key and the colours from the board.
    // The argument is ignored.
    void ReClassifyShapesOnBoard(int);

    // True when an image read from outside (the in-level file) has every count and index
    // within its table, so that replaying its history cannot step outside the state, and stands
    // at the start of its history, as every save does.
    [[nodiscard]] bool IsSaveImageUsable() const;

    std::int32_t m_historyLength;
    std::int32_t m_historyPosition;
    CGameSpecificMove m_history[kMaxHistory];
    // Not part of the saved image.
    std::int32_t m_displacement[kPieceSlots];  // per piece: sum of its deltas since the last restore
    std::uint8_t m_scratch52620[18528];
};

static_assert(sizeof(CGameSpecificMove) == 8);
static_assert(offsetof(CGameSpecificMove, m_key) == 0);
static_assert(offsetof(CGameSpecificMove, m_delta) == 1);
static_assert(offsetof(CGameSpecificMove, m_join) == 2);
static_assert(offsetof(CGameSpecificMove, m_positionKey) == 4);

static_assert(sizeof(TShapeLocation) == 32);
static_assert(offsetof(TShapeLocation, m_shape) == 4);
static_assert(offsetof(TShapeLocation, m_anchor) == 8);
static_assert(offsetof(TShapeLocation, m_column) == 12);
static_assert(offsetof(TShapeLocation, m_row) == 16);
static_assert(offsetof(TShapeLocation, m_unused) == 20);
static_assert(offsetof(TShapeLocation, m_colour) == 24);
static_assert(offsetof(TShapeLocation, m_tacklo) == 28);

static_assert(sizeof(TJoinRecord) == 12);
static_assert(sizeof(TTargetCell) == 8);
static_assert(offsetof(TTargetCell, m_cell) == 4);

static_assert(sizeof(CGameStateSave) == 36452);
static_assert(offsetof(CGameStateSave, m_random) == 116);
static_assert(offsetof(CGameStateSave, m_board) == 120);
static_assert(offsetof(CGameStateSave, m_startBoard) == 290);
static_assert(offsetof(CGameStateSave, m_target) == 460);
static_assert(offsetof(CGameStateSave, m_pad630) == 630);
static_assert(offsetof(CGameStateSave, m_tacklo) == 632);
static_assert(offsetof(CGameStateSave, m_tackloAtLoad) == 760);
static_assert(offsetof(CGameStateSave, m_tackloPrevious) == 888);
static_assert(offsetof(CGameStateSave, m_groupMap) == 1016);
static_assert(offsetof(CGameStateSave, m_shapeCount) == 1048);
static_assert(offsetof(CGameStateSave, m_shapes) == 1052);
static_assert(sizeof(CGameStateSave::m_shapes) == 864);
static_assert(offsetof(CGameStateSave, m_colour) == 1916);
static_assert(sizeof(CGameStateSave::m_colour) == 108);
static_assert(offsetof(CGameStateSave, m_initialShapeCount) == 2024);
static_assert(offsetof(CGameStateSave, m_initialShapes) == 2028);
static_assert(sizeof(CGameStateSave::m_initialShapes) == 864);
static_assert(offsetof(CGameStateSave, m_width) == 2892);
static_assert(offsetof(CGameStateSave, m_height) == 2896);
static_assert(offsetof(CGameStateSave, m_scratch2900) == 2900);
static_assert(offsetof(CGameStateSave, m_highestPiece) == 2916);
static_assert(offsetof(CGameStateSave, m_scratch2920) == 2920);
static_assert(offsetof(CGameStateSave, m_shapeIndex) == 3252);
static_assert(sizeof(CGameStateSave::m_shapeIndex) == 108);
static_assert(offsetof(CGameStateSave, m_initialShapeIndex) == 3360);
static_assert(sizeof(CGameStateSave::m_initialShapeIndex) == 108);
static_assert(offsetof(CGameStateSave, m_puzzleNumber) == 3468);
static_assert(offsetof(CGameStateSave, m_genre) == 3472);
static_assert(offsetof(CGameStateSave, m_difficulty) == 3476);
static_assert(offsetof(CGameStateSave, m_level) == 3480);
static_assert(offsetof(CGameStateSave, m_colourCount) == 3484);
static_assert(offsetof(CGameStateSave, m_reserved) == 3488);
static_assert(offsetof(CGameStateSave, m_scratch3508) == 3508);
static_assert(sizeof(CGameStateSave::m_scratch3508) == 16016);
static_assert(offsetof(CGameStateSave, m_scratch19524) == 19524);
static_assert(offsetof(CGameStateSave, m_positionKey) == 19528);
static_assert(offsetof(CGameStateSave, m_targetCount) == 19536);
static_assert(offsetof(CGameStateSave, m_targetCells) == 19540);
static_assert(sizeof(CGameStateSave::m_targetCells) == 160);
static_assert(offsetof(CGameStateSave, m_scratch19700) == 19700);
static_assert(offsetof(CGameStateSave, m_targetPiece) == 19860);
static_assert(offsetof(CGameStateSave, m_scratch19864) == 19864);
static_assert(sizeof(CGameStateSave::m_scratch19864) == 1224);
static_assert(offsetof(CGameStateSave, m_playback) == 21088);
static_assert(offsetof(CGameStateSave, m_mainSolutionLength) == 21092);
static_assert(offsetof(CGameStateSave, m_targetMoveCount) == 21096);
static_assert(offsetof(CGameStateSave, m_mainSolution) == 21100);
static_assert(sizeof(CGameStateSave::m_mainSolution) == 1288);
static_assert(offsetof(CGameStateSave, m_solutionCount) == 22388);
static_assert(offsetof(CGameStateSave, m_solutions) == 22392);
static_assert(sizeof(CGameStateSave::m_solutions) == 12880);
static_assert(offsetof(CGameStateSave, m_solutionLength) == 35272);
static_assert(sizeof(CGameStateSave::m_solutionLength) == 40);
static_assert(offsetof(CGameStateSave, m_scratch35312) == 35312);
static_assert(offsetof(CGameStateSave, m_portrait) == 35320);
static_assert(offsetof(CGameStateSave, m_joinCount) == 35324);
static_assert(offsetof(CGameStateSave, m_scratch35328) == 35328);
static_assert(offsetof(CGameStateSave, m_joins) == 35340);
static_assert(sizeof(CGameStateSave::m_joins) == 108);
static_assert(offsetof(CGameStateSave, m_plainShapes) == 35448);
static_assert(offsetof(CGameStateSave, m_knownSolutionShape) == 35452);
static_assert(sizeof(CGameStateSave::m_knownSolutionShape) == 952);
static_assert(offsetof(CGameStateSave, m_scratch36404) == 36404);
static_assert(offsetof(CGameStateSave, m_gemColumn) == 36408);
static_assert(offsetof(CGameStateSave, m_gemRow) == 36412);
static_assert(offsetof(CGameStateSave, m_gemKind) == 36416);
static_assert(offsetof(CGameStateSave, m_creatureAKind) == 36420);
static_assert(offsetof(CGameStateSave, m_creatureAColumn) == 36424);
static_assert(offsetof(CGameStateSave, m_creatureARow) == 36428);
static_assert(offsetof(CGameStateSave, m_creatureBKind) == 36432);
static_assert(offsetof(CGameStateSave, m_creatureBColumn) == 36436);
static_assert(offsetof(CGameStateSave, m_creatureBRow) == 36440);
static_assert(offsetof(CGameStateSave, m_lastButterfly) == 36444);
static_assert(offsetof(CGameStateSave, m_previousButterfly) == 36448);

// CGameState adds members to a base that has them too, so it is not standard-layout and offsetof
// on it is only conditionally supported; the compilers we build with lay it out plainly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(CGameState) == 71148);
static_assert(offsetof(CGameState, m_historyLength) == 36452);
static_assert(offsetof(CGameState, m_historyPosition) == 36456);
static_assert(offsetof(CGameState, m_history) == 36460);
static_assert(sizeof(CGameState::m_history) == 16032);
static_assert(offsetof(CGameState, m_displacement) == kSaveImageBytes);
#pragma GCC diagnostic pop
