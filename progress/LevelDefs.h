// Decoding of the level-definitions asset "level-defs.bin": 220-byte entries, entry i for
// puzzle number i. The bytes come from a file, so an entry whose size would take the picker
// outside its cell arrays is left empty.
#pragma once

#include <cstddef>
#include <cstdint>

#include "progress/LevelInfo.h"

constexpr size_t kLevelDefSize = 220;

// One entry from its 220 bytes; an empty LevelDef when its width or height is out of range.
[[nodiscard]] LevelDef decodeLevelDef(const uint8_t* p);

// Fills out[0..] from the whole entries in bytes, at most `capacity` of them; returns how many.
size_t decodeLevelDefs(const uint8_t* bytes, size_t size, LevelDef* out, size_t capacity);
