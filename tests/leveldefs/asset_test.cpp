// The asset the build made from the compiled catalogue: its size, that it matches the catalogue
// compiled now, and that every entry it holds is a picture the picker can draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "EntryDecoder.h"
#include "LevelDefTable.h"

namespace {

constexpr int kTargetColour = 99;
constexpr int kPalette[] = {6, 7, 0, 1, 4, 2, 3};

std::vector<std::uint8_t> builtAsset() {
    std::ifstream in(TACKLO_LEVEL_DEFS_ASSET, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything the picker relies on in one entry; returns a reason, or "" when the entry is sound.
std::string fault(const DecodedEntry& e) {
    if (e.width < 1 || e.width > 5 || e.height < 1 || e.height > 7) {
        return "size";
    }
    if (e.padding[0] != 0 || e.padding[1] != 0) {
        return "padding";
    }
    std::vector<int> target;
    for (int i = 0; i < 35; ++i) {
        const bool onBoard = i / 5 < e.height && i % 5 < e.width;
        const bool coded = e.cells[i] >= 39 && e.cells[i] <= 58;
        if (!coded) {
            if (e.cells[i] != 0 || e.tacklo[i] != 0 || e.colours[i] != 0) {
                return "empty cell " + std::to_string(i) + " carries data";
            }
            continue;
        }
        if (!onBoard) {
            return "cell " + std::to_string(i) + " lies off the board";
        }
        if (e.colours[i] == kTargetColour) {
            target.push_back(i);
        } else if (std::find(std::begin(kPalette), std::end(kPalette), e.colours[i]) == std::end(kPalette)) {
            return "cell " + std::to_string(i) + " colour " + std::to_string(e.colours[i]);
        }
    }
    // The target piece is always a 2 x 2 square, drawn with the four main-piece frames.
    if (target.size() != 4) {
        return "target piece has " + std::to_string(target.size()) + " cells";
    }
    const int top = target[0];
    if (target[1] != top + 1 || target[2] != top + 5 || target[3] != top + 6 || e.cells[top] != 48 ||
        e.cells[top + 1] != 49 || e.cells[top + 5] != 47 || e.cells[top + 6] != 50 || e.tacklo[top] != 0) {
        return "target piece is not the square";
    }
    return "";
}

TEST(LevelDefAssetTest, BuiltFileMatchesTheCompiledCatalogueAndDrawsEveryEntry) {
    const std::vector<std::uint8_t> file = builtAsset();
    ASSERT_EQ(file.size(), 601u * 220u) << TACKLO_LEVEL_DEFS_ASSET;

    auto engine = std::make_unique<CTackloEngine>();
    LevelDefTable table;
    std::string error;
    ASSERT_TRUE(table.build(*engine, error)) << error;
    EXPECT_TRUE(table.encode() == file) << "the asset is older than the compiled catalogue";

    EXPECT_EQ(decodeEntry(file, 0), DecodedEntry{});
    for (int n = 1; n < kEntryCount; ++n) {
        const DecodedEntry entry = decodeEntry(file, n);
        if (entry != DecodedEntry{}) {
            EXPECT_EQ(fault(entry), "") << "entry " << n << "\n" << entry;
        }
    }
}

}  // namespace
