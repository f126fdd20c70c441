// What the game remembers about one catalogue puzzle, and the picture description the picker
// draws for it. Both are records of fixed size; the files that carry them are written field by
// field (see StateFile), so these structs only need their offsets for documentation and checks.
#pragma once

#include <cstddef>
#include <cstdint>

enum Medal : int32_t { MEDAL_NONE = 0, MEDAL_BRONZE = 1, MEDAL_SILVER = 2, MEDAL_GOLD = 3 };

// One puzzle's record, 48 bytes in the progress file.
struct LevelInfo {
  uint32_t bestTime = 0;   // ms; compared unsigned
  int32_t bestMoves = 0;
  int32_t timesPlayed = 0;
  uint8_t completed = 0;
  uint8_t reserved13[3] = {};
  int32_t medal = MEDAL_NONE;
  uint8_t gemFound = 0;
  uint8_t clearedAtFirstCompletion = 0;  // byte 21: kept as read, cleared when first solved
  uint8_t reserved22[2] = {};
  int32_t category = -1;  // -1 never started, 0..4 difficulty, 5 bonus
  uint8_t frogFound = 0;
  uint8_t ladybirdFound = 0;
  uint8_t moleFound = 0;
  uint8_t butterflyCaught = 0;
  uint8_t reserved32[4] = {};
  uint8_t perfect = 0;
  uint8_t reserved37[3] = {};
  int32_t lockout = 0;
  uint8_t resetBest = 0;
  uint8_t reserved45[3] = {};
};

static_assert(sizeof(LevelInfo) == 48);
static_assert(offsetof(LevelInfo, bestMoves) == 4);
static_assert(offsetof(LevelInfo, timesPlayed) == 8);
static_assert(offsetof(LevelInfo, completed) == 12);
static_assert(offsetof(LevelInfo, medal) == 16);
static_assert(offsetof(LevelInfo, gemFound) == 20);
static_assert(offsetof(LevelInfo, clearedAtFirstCompletion) == 21);
static_assert(offsetof(LevelInfo, category) == 24);
static_assert(offsetof(LevelInfo, frogFound) == 28);
static_assert(offsetof(LevelInfo, butterflyCaught) == 31);
static_assert(offsetof(LevelInfo, perfect) == 36);
static_assert(offsetof(LevelInfo, lockout) == 40);
static_assert(offsetof(LevelInfo, resetBest) == 44);

// One puzzle's start position as the picker draws it, 220 bytes in "level-defs.bin".
// Cells are row-major with a fixed stride of 5: cell (row r, column c) is index 5r + c.
struct LevelDef {
  int32_t width = 0;   // 1..5
  int32_t height = 0;  // 1..7
  uint8_t cells[35] = {};   // 39..58: piece frame prefix (code - 39); anything else is empty
  uint8_t tacklo[35] = {};  // non-zero for a tacklo cell
  uint8_t padding[2] = {};
  int32_t colours[35] = {};  // 0..7 colour suffix, 99 for the target piece
};

static_assert(sizeof(LevelDef) == 220);
static_assert(offsetof(LevelDef, cells) == 8);
static_assert(offsetof(LevelDef, tacklo) == 43);
static_assert(offsetof(LevelDef, colours) == 80);

constexpr int kLevelDefStride = 5;
constexpr int kLevelDefCount = 601;     // entry 0 and puzzles 1..600
constexpr int kLevelRecordCount = 1201; // all stored; only 0..600 are used
constexpr int kLevelPuzzleCount = 600;
constexpr int kDifficultyCount = 5;
