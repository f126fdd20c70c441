// The whole level-definitions asset: entry 0 empty, then one entry per level puzzle 1..600,
// and its little-endian byte image.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "LevelDefBuilder.h"

class LevelDefTable {
public:
    static constexpr int kEntryBytes = 220;
    static constexpr int kFileBytes = kLevelDefCount * kEntryBytes;

    // Describes level puzzles 1..600 from the engine's catalogue; numbers it does not hold stay
    // empty. False, with a message naming the puzzle, when a board does not fit an entry: the
    // picker would show a wrong icon, so the asset is not made at all.
    [[nodiscard]] bool build(CTackloEngine& engine, std::string& error);

    // The file's bytes, every entry field by field.
    [[nodiscard]] std::vector<std::uint8_t> encode() const;
    static void encodeEntry(const LevelDef& def, std::uint8_t* out);

    // Writes the image beside `path` and renames it into place, so an interrupted run never
    // leaves a short file that a later build would take as up to date.
    [[nodiscard]] bool writeFile(const std::string& path, std::string& error) const;

    [[nodiscard]] const LevelDef& entry(int puzzle) const { return m_entries[puzzle]; }
    [[nodiscard]] int builtCount() const { return m_built; }

private:
    std::array<LevelDef, kLevelDefCount> m_entries{};
    int m_built = 0;
};
