// The level-definitions decoder; see LevelDefs.h.
#include "progress/LevelDefs.h"

#include <algorithm>

namespace {

int32_t readInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

constexpr int32_t kMaxLevelDefHeight = 7;

}  // namespace

LevelDef decodeLevelDef(const uint8_t* p) {
  LevelDef def;
  def.width = readInt32(p);
  def.height = readInt32(p + 4);
  if (def.width < 0 || def.width > kLevelDefStride || def.height < 0 || def.height > kMaxLevelDefHeight) {
    return LevelDef{};
  }
  for (int i = 0; i < 35; ++i) {
    def.cells[i] = p[8 + i];
    def.tacklo[i] = p[43 + i];
    def.colours[i] = readInt32(p + 80 + 4 * i);
  }
  return def;
}

size_t decodeLevelDefs(const uint8_t* bytes, size_t size, LevelDef* out, size_t capacity) {
  const size_t count = std::min(size / kLevelDefSize, capacity);
  for (size_t i = 0; i < count; ++i) out[i] = decodeLevelDef(bytes + i * kLevelDefSize);
  return count;
}
