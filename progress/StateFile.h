// The progress file's byte layout: 57,890 bytes, little-endian, packed, in a fixed field order.
// Encoding and decoding go field by field so the file never depends on how the compiler lays
// out our structs. Decoding treats the bytes as untrusted: anything a later screen would use
// as an index beyond its table makes the whole file unusable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "progress/ProgressRecord.h"

constexpr int32_t kStateFileVersion = 2;
constexpr size_t kStateFileSize = 57890;

enum class StateFileError {
  None,
  Empty,
  WrongSize,
  WrongVersion,
  BadValue,
};

struct StateFileResult {
  StateFileError error = StateFileError::None;
  const char* field = "";  // the field that failed a check, for the log
  [[nodiscard]] bool ok() const { return error == StateFileError::None; }
};

// Writes exactly kStateFileSize bytes into out.
void encodeStateFile(const ProgressRecord& record, uint8_t* out);

// Decodes into `record` only when every check passes; on failure `record` is left as it was.
[[nodiscard]] StateFileResult decodeStateFile(const uint8_t* bytes, size_t size, ProgressRecord& record);

[[nodiscard]] const char* describe(StateFileError error);
