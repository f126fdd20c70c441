// Fuzz target: the "level-defs.bin" decoder on any bytes. Every entry it keeps has a size the
// picker's cell arrays hold, and an entry it refuses is wholly empty.
#include "FuzzTarget.h"

#include "progress/LevelDefs.h"

#include <cstring>
#include <memory>

#ifndef TACKLO_ASSET_DIR
#error "TACKLO_ASSET_DIR names the built assets the seeds are taken from"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto defs = std::make_unique<LevelDef[]>(kLevelDefCount);
    const std::size_t count = decodeLevelDefs(data, size, defs.get(), kLevelDefCount);
    fuzz::check(count == std::min<std::size_t>(size / kLevelDefSize, kLevelDefCount), "every whole entry is read");
    const LevelDef empty;
    for (std::size_t i = 0; i < count; ++i) {
        const LevelDef& def = defs[i];
        fuzz::check(def.width >= 0 && def.width <= kLevelDefStride && def.height >= 0 && def.height <= 7,
                    "a kept entry fits the cell arrays");
        // The picker's walk over the cells.
        int pieces = 0;
        for (int r = 0; r < def.height; ++r) {
            for (int c = 0; c < def.width; ++c) {
                const int cell = kLevelDefStride * r + c;
                pieces += def.cells[cell] >= 39 && def.cells[cell] <= 58 ? 1 : 0;
                pieces += def.colours[cell] == 99 ? 1 : 0;
            }
        }
        fuzz::check(pieces <= 2 * 35, "no more pieces than cells");
        if (def.width == 0 && def.height == 0) {
            const std::uint8_t* p = data + i * kLevelDefSize;
            const bool sizeInRange = p[0] <= kLevelDefStride && (p[1] | p[2] | p[3]) == 0 && p[4] <= 7 &&
                                     (p[5] | p[6] | p[7]) == 0;
            fuzz::check(sizeInRange || std::memcmp(&def, &empty, sizeof def) == 0, "a refused entry is empty");
        }
    }
    return 0;
}

// The table the level-definitions tool built, whole and as its first few entries.
bool makeFuzzSeeds(const std::string& dir) {
    std::string bytes;
    if (!fuzz::readWholeFile(std::string(TACKLO_ASSET_DIR) + "/globals/level-defs.bin", bytes) || bytes.size() < 3 * kLevelDefSize) {
        return false;
    }
    return fuzz::writeSeed(dir, "level-defs.bin", bytes) &&
           fuzz::writeSeed(dir, "first-three", bytes.substr(0, 3 * kLevelDefSize)) &&
           fuzz::writeSeed(dir, "entry-600", bytes.substr(600 * kLevelDefSize, kLevelDefSize));
}
