// The progress file's byte layout: 57,890 bytes, little-endian, packed, in a fixed field order.
// Encoding and decoding go field by field so the file never depends on how the compiler lays
// out our structs. Decoding treats the bytes as untrusted but as the player's: a file of the
// right size and version is kept, and only a field the game reads whose value the game could
// never have produced is reset, alone (a puzzle record as a whole).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "progress/ProgressRecord.h"

constexpr int32_t kStateFileVersion = 2;
constexpr size_t kStateFileSize = 57890;

// Counters that screens add to (credits, hints, bombs, creatures, streaks, open puzzles) are
// held at or below this, which no player reaches, so that no addition anywhere can overflow.
constexpr int32_t kCounterLimit = 1'000'000'000;
// The longest lockout: set after the solution was shown, then counted down.
constexpr int32_t kMaxLockout = 5;
// Bonus puzzles per difficulty.
constexpr int32_t kBonusPuzzleCount = 20;

enum class StateFileError {
  None,
  Empty,
  WrongSize,
  WrongVersion,
};

// One field the decoder reset to its default, for the log.
struct FieldReset {
  const char* field = "";  // e.g. "m_background" or "record lockout"
  int index = -1;          // the array index or puzzle number; -1 for a single field
  int64_t value = 0;       // the value found in the file
  bool inRecord = false;   // a puzzle record's field: the whole record was reset
};

struct StateFileResult {
  StateFileError error = StateFileError::None;
  std::vector<FieldReset> resets;
  [[nodiscard]] bool ok() const { return error == StateFileError::None; }
};

// Writes exactly kStateFileSize bytes into out.
void encodeStateFile(const ProgressRecord& record, uint8_t* out);

// A file of the wrong size or version is refused and `record` left as it was. Otherwise every
// field is decoded into `record`, and each field the game reads that is out of its range is
// reset to its default and listed in the result.
[[nodiscard]] StateFileResult decodeStateFile(const uint8_t* bytes, size_t size, ProgressRecord& record);

// Resets every out-of-range field the game reads, as the decoder does; empty for any state the
// game itself can reach.
std::vector<FieldReset> resetFieldsOutOfRange(ProgressRecord& record);

[[nodiscard]] const char* describe(StateFileError error);
// "m_background = 200" or "record 17 lockout = -1".
[[nodiscard]] std::string describe(const FieldReset& reset);
