// Reads level-definitions entries back from their bytes, written from the asset's layout table
// alone so that it does not share a mistake with the writer.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

struct DecodedEntry {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::array<std::uint8_t, 35> cells{};
    std::array<std::uint8_t, 35> tacklo{};
    std::array<std::uint8_t, 2> padding{};
    std::array<std::int32_t, 35> colours{};

    bool operator==(const DecodedEntry&) const = default;
};

constexpr int kEntrySize = 220;
constexpr int kEntryCount = 601;

// Entry `index` of a file image, entry 0 first.
DecodedEntry decodeEntry(const std::vector<std::uint8_t>& file, int index);

// Prints the entry as board rows, so that a failed comparison shows the picture.
std::ostream& operator<<(std::ostream& out, const DecodedEntry& entry);
