// Builds every entry of the level-definitions asset and writes it out.
#include "LevelDefTable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Runs a LevelDefBuilder over the puzzle numbers from 1 up, keeps the results in an array indexed
// by that number, and turns the array into the asset's bytes. build has to come first, since
// encode and writeFile take the array as it stands, all zero until then. encode puts each entry at
// its index times 220, and writeFile sends that image through a temporary file and a rename.
// Failures come back as false with a message for the user.
static_assert(sizeof(LevelDef) == LevelDefTable::kEntryBytes);

namespace {

void putInt32(std::uint8_t* out, std::int32_t value) {
    // Shifting the unsigned bits fixes the byte order whatever the host's: 99 is stored as 63 00
    // 00 00 in hex.
    const auto bits = static_cast<std::uint32_t>(value);
    out[0] = static_cast<std::uint8_t>(bits);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
    out[2] = static_cast<std::uint8_t>(bits >> 16);
    out[3] = static_cast<std::uint8_t>(bits >> 24);
}

std::string systemError(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

bool LevelDefTable::build(CTackloEngine& engine, std::string& error) {
    m_entries.fill(LevelDef{});
    m_built = 0;
    LevelDefBuilder builder(engine);
    for (int puzzle = 1; puzzle < kLevelDefCount; ++puzzle) {
        const LevelDefResult result = builder.build(puzzle, m_entries[puzzle]);
        if (result.m_outcome == LevelDefOutcome::DoesNotFit) {
            error = "level puzzle " + std::to_string(puzzle) + " stands " + std::to_string(result.m_width) +
                    " cells wide and " + std::to_string(result.m_height) +
                    " tall; an entry holds at most 5 by 7";
            return false;
        }
        if (result.m_outcome == LevelDefOutcome::Built) {
            ++m_built;
        }
    }
    return true;
}

// Width is at 0, height at 4, the 35 tile codes at 8 to 42 and the 35 tacklo flags at 43 to 77.
// Bytes 78 and 79 stay zero from the memset, and the 35 colours run from 80 to the end at 220.
void LevelDefTable::encodeEntry(const LevelDef& def, std::uint8_t* out) {
    std::memset(out, 0, kEntryBytes);
    putInt32(out, def.width);
    putInt32(out + 4, def.height);
    constexpr int kCells = kLevelDefStride * LevelDefBuilder::kRows;
    for (int i = 0; i < kCells; ++i) {
        out[8 + i] = def.cells[i];
        out[43 + i] = def.tacklo[i];
        putInt32(out + 80 + 4 * i, def.colours[i]);
    }
}

std::vector<std::uint8_t> LevelDefTable::encode() const {
    std::vector<std::uint8_t> bytes(kFileBytes);
    for (int i = 0; i < kLevelDefCount; ++i) {
        encodeEntry(m_entries[i], bytes.data() + i * kEntryBytes);
    }
    return bytes;
}

bool LevelDefTable::writeFile(const std::string& path, std::string& error) const {
    const std::vector<std::uint8_t> bytes = encode();
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = systemError("cannot create", temporary);
        return false;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        // The message is made before fclose and remove, as either may change errno.
        error = systemError("cannot write", temporary);
        std::fclose(file);
        std::remove(temporary.c_str());
        return false;
    }
    // fwrite may have left data in the stdio buffer, so a full disk can show up only at this
    // flush.
    if (std::fclose(file) != 0) {
        error = systemError("cannot write", temporary);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = systemError("cannot replace", path);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
