// Checks the built sprite sheets in both art folders against the inventory: every listed frame
// is there, every sheet parses and matches its texture, "low" is exactly half of "high", no
// frame is blank, and the board tiles of one piece meet without a seam.
#include "Inventory.h"
#include "SheetReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kFolders[] = {"high", "low"};

class ArtAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* dir = std::getenv("TACKLO_ASSET_DIR");
        ASSERT_NE(dir, nullptr) << "TACKLO_ASSET_DIR is not set";
        std::string error;
        ASSERT_TRUE(s_inventory.load(std::string(TACKLO_INVENTORY_DIR) + "/frames.txt",
                                     std::string(TACKLO_INVENTORY_DIR) + "/sheets.txt", error))
            << error;
        for (const char* folder : kFolders) {
            for (const auto& name : s_inventory.sheets()) {
                Sheet sheet;
                const bool ok = readSheet(std::string(dir) + "/" + folder + "/" + name, sheet, error);
                ASSERT_TRUE(ok) << error;
                s_sheets[folder][name] = sheet;
            }
        }
    }

    static void TearDownTestSuite() {
        for (auto& [folder, sheets] : s_sheets) {
            for (auto& [name, sheet] : sheets) releaseSheet(sheet);
        }
        s_sheets.clear();
    }

    // The sheet holding a frame, and the frame, in one art folder.
    static const Sheet& sheetOf(const std::string& folder, const std::string& frame) {
        for (const auto& f : s_inventory.frames()) {
            if (f.name == frame) return s_sheets.at(folder).at(f.sheet);
        }
        static const Sheet none;
        return none;
    }

    static Inventory s_inventory;
    static std::map<std::string, std::map<std::string, Sheet>> s_sheets;
};

Inventory ArtAssets::s_inventory;
std::map<std::string, std::map<std::string, Sheet>> ArtAssets::s_sheets;

TEST_F(ArtAssets, EverySheetIsFormatTwoAndItsTextureHasTheStatedSize) {
    for (const auto& [folder, sheets] : s_sheets) {
        for (const auto& [name, sheet] : sheets) {
            SCOPED_TRACE(folder + "/" + name);
            EXPECT_EQ(sheet.format, 2);
            EXPECT_EQ(sheet.texture, "sheet.png");
            EXPECT_EQ(cairo_image_surface_get_width(sheet.image), sheet.width);
            EXPECT_EQ(cairo_image_surface_get_height(sheet.image), sheet.height);
            EXPECT_LE(sheet.width, 4096);
            EXPECT_LE(sheet.height, 4096);
        }
    }
}

TEST_F(ArtAssets, EveryFrameRectangleLiesInsideItsTextureWithoutOverlap) {
    for (const auto& [folder, sheets] : s_sheets) {
        for (const auto& [name, sheet] : sheets) {
            std::vector<SheetRect> seen;
            for (const auto& [frame, f] : sheet.frames) {
                SCOPED_TRACE(folder + "/" + name + ": " + frame);
                const int w = f.rotated ? f.frame.height : f.frame.width, h = f.rotated ? f.frame.width : f.frame.height;
                EXPECT_GT(w, 0);
                EXPECT_GT(h, 0);
                EXPECT_GE(f.frame.x, 0);
                EXPECT_GE(f.frame.y, 0);
                EXPECT_LE(f.frame.x + w, sheet.width);
                EXPECT_LE(f.frame.y + h, sheet.height);
                for (const SheetRect& o : seen) {
                    const bool apart = f.frame.x + w <= o.x || o.x + o.width <= f.frame.x || f.frame.y + h <= o.y ||
                                       o.y + o.height <= f.frame.y;
                    EXPECT_TRUE(apart) << "overlaps another frame";
                }
                seen.push_back({f.frame.x, f.frame.y, w, h});
            }
        }
    }
}

TEST_F(ArtAssets, EachSheetHoldsExactlyItsInventoryFramesAndNoNameIsInTwoSheets) {
    for (const auto& [folder, sheets] : s_sheets) {
        std::map<std::string, std::string> owner;
        for (const auto& [name, sheet] : sheets) {
            std::set<std::string> expected;
            for (const auto& f : s_inventory.framesOf(name)) expected.insert(f);
            std::set<std::string> actual;
            for (const auto& [frame, f] : sheet.frames) {
                actual.insert(frame);
                const auto [it, fresh] = owner.emplace(frame, name);
                EXPECT_TRUE(fresh) << folder << ": frame " << frame << " is in " << it->second << " and " << name;
            }
            EXPECT_EQ(actual, expected) << folder << "/" << name;
        }
    }
}

TEST_F(ArtAssets, LowFramesAreExactlyHalfTheHighFrames) {
    for (const auto& entry : s_inventory.frames()) {
        const SheetFrame& high = s_sheets.at("high").at(entry.sheet).frames.at(entry.name);
        const SheetFrame& low = s_sheets.at("low").at(entry.sheet).frames.at(entry.name);
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(low.sourceWidth * 2, high.sourceWidth);
        EXPECT_EQ(low.sourceHeight * 2, high.sourceHeight);
        EXPECT_EQ(high.frame.width, high.sourceWidth);
        EXPECT_EQ(low.frame.width, low.sourceWidth);
    }
}

double meanAlpha(const Sheet& sheet, const SheetFrame& f) {
    double sum = 0;
    for (int y = 0; y < f.frame.height; ++y) {
        for (int x = 0; x < f.frame.width; ++x) sum += pixelAt(sheet, f.frame.x + x, f.frame.y + y).a;
    }
    return sum / (255.0 * f.frame.width * f.frame.height);
}

// A blank frame, or a "low" frame drawn at the wrong scale (cut off, or shrunk into a corner),
// shows as a coverage that differs from the "high" frame's.
TEST_F(ArtAssets, NoFrameIsBlankAndLowCoversWhatHighCovers) {
    for (const auto& entry : s_inventory.frames()) {
        const Sheet& hs = s_sheets.at("high").at(entry.sheet);
        const Sheet& ls = s_sheets.at("low").at(entry.sheet);
        const double high = meanAlpha(hs, hs.frames.at(entry.name)), low = meanAlpha(ls, ls.frames.at(entry.name));
        EXPECT_GT(high, 0.005) << entry.name << " is blank";
        EXPECT_NEAR(low, high, 0.04) << entry.name;
    }
}

// Links of each connection-code prefix: up, right, down, left.
struct Links {
    bool up, right, down, left, square;
};

const std::map<std::string, Links>& prefixLinks() {
    static const std::map<std::string, Links> t = {
        {"B__", {0, 0, 0, 0, 0}}, {"M__", {1, 1, 1, 1, 0}}, {"H_U", {1, 0, 1, 0, 0}}, {"H_R", {0, 1, 0, 1, 0}},
        {"U_U", {1, 0, 0, 0, 0}}, {"U_R", {0, 1, 0, 0, 0}}, {"U_D", {0, 0, 1, 0, 0}}, {"U_L", {0, 0, 0, 1, 0}},
        {"L_U", {1, 1, 0, 0, 1}}, {"L_R", {0, 1, 1, 0, 1}}, {"L_D", {0, 0, 1, 1, 1}}, {"L_L", {1, 0, 0, 1, 1}},
        {"C_U", {1, 1, 0, 0, 0}}, {"C_R", {0, 1, 1, 0, 0}}, {"C_D", {0, 0, 1, 1, 0}}, {"C_L", {1, 0, 0, 1, 0}},
        {"I_U", {1, 1, 1, 0, 0}}, {"I_R", {0, 1, 1, 1, 0}}, {"I_D", {1, 0, 1, 1, 0}}, {"I_L", {1, 1, 0, 1, 0}},
    };
    return t;
}

int difference(const Rgba& p, const Rgba& q) {
    return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
}

// Pixel line `line` (negative: from the far side) of a frame, across its width or height.
Rgba lineAt(const Sheet& sheet, const SheetFrame& f, bool across, int line, int i) {
    const int l = line < 0 ? (across ? f.frame.width : f.frame.height) + line : line;
    return across ? pixelAt(sheet, f.frame.x + l, f.frame.y + i) : pixelAt(sheet, f.frame.x + i, f.frame.y + l);
}

// Largest difference between a's last pixel line and b's first, where b lies to the right of
// a (`across`) or below it. Plain cells shade only along their free edges, so where two cells
// of one piece meet the two lines must be the same.
int seam(const Sheet& sheet, const SheetFrame& a, const SheetFrame& b, bool across) {
    int worst = 0;
    for (int i = 0; i < (across ? a.frame.height : a.frame.width); ++i) {
        worst = std::max(worst, difference(lineAt(sheet, a, across, -1, i), lineAt(sheet, b, across, 0, i)));
    }
    return worst;
}

// Where a picture runs across the shared edge (the target piece's star, a rippling jelly), the
// two lines differ as much as the picture changes from line to line. A break is a step across
// the edge well beyond that change on either side; returns how many pixels break.
int seamBreaks(const Sheet& sheet, const SheetFrame& a, const SheetFrame& b, bool across) {
    int breaks = 0;
    for (int i = 0; i < (across ? a.frame.height : a.frame.width); ++i) {
        const Rgba a1 = lineAt(sheet, a, across, -2, i), a0 = lineAt(sheet, a, across, -1, i);
        const Rgba b0 = lineAt(sheet, b, across, 0, i), b1 = lineAt(sheet, b, across, 1, i);
        const int local = std::max(difference(a1, a0), difference(b0, b1));
        if (difference(a0, b0) > 2 * local + 24) ++breaks;
    }
    return breaks;
}

// Largest alpha along one outer edge of a frame: 0 = top, 1 = right, 2 = bottom, 3 = left.
int edgeAlpha(const Sheet& sheet, const SheetFrame& f, int side) {
    int worst = 0;
    for (int i = 0; i < f.frame.width; ++i) {
        const int x = side == 1 ? f.frame.width - 1 : side == 3 ? 0 : i;
        const int y = side == 0 ? 0 : side == 2 ? f.frame.height - 1 : i;
        worst = std::max(worst, pixelAt(sheet, f.frame.x + x, f.frame.y + y).a);
    }
    return worst;
}

constexpr int kSeamTolerance = 6;
constexpr int kAllowedBreaks = 3;

// Two cells of one piece side by side must continue each other exactly at the shared edge,
// and a cell must leave its unlinked edges clear so that two pieces never touch.
TEST_F(ArtAssets, CellsOfOnePieceMeetWithoutSeamAndPiecesKeepApart) {
    const char* colours[] = {"turquoise", "yellow", "blue", "green", "purple", "orange", "pink"};
    for (const char* folder : kFolders) {
        const Sheet& sheet = s_sheets.at(folder).at("128-pieces");
        auto frame = [&](const std::string& n) -> const SheetFrame& { return sheet.frames.at(n); };
        for (const char* colour : colours) {
            const std::string suffix = std::string("-") + colour;
            for (const auto& [pa, la] : prefixLinks()) {
                const SheetFrame& a = frame(pa + suffix);
                const bool links[4] = {la.up, la.right, la.down, la.left};
                for (int side = 0; side < 4; ++side) {
                    if (!links[side]) {
                        EXPECT_EQ(edgeAlpha(sheet, a, side), 0) << folder << " " << pa << suffix << " side " << side;
                    }
                }
                for (const auto& [pb, lb] : prefixLinks()) {
                    if (la.square || lb.square) continue;  // the square's cells only meet each other
                    const SheetFrame& b = frame(pb + suffix);
                    if (la.right && lb.left) {
                        EXPECT_LE(seam(sheet, a, b, true), kSeamTolerance) << folder << " " << pa << "|" << pb << suffix;
                    }
                    if (la.down && lb.up) {
                        EXPECT_LE(seam(sheet, a, b, false), kSeamTolerance) << folder << " " << pa << "/" << pb << suffix;
                    }
                }
            }
        }
        for (const char* colour : colours) {
            const std::string look = std::string("-") + colour;
            SCOPED_TRACE(std::string(folder) + " square" + look);
            EXPECT_LE(seam(sheet, frame("L_R" + look), frame("L_D" + look), true), kSeamTolerance);
            EXPECT_LE(seam(sheet, frame("L_U" + look), frame("L_L" + look), true), kSeamTolerance);
            EXPECT_LE(seam(sheet, frame("L_R" + look), frame("L_U" + look), false), kSeamTolerance);
            EXPECT_LE(seam(sheet, frame("L_D" + look), frame("L_L" + look), false), kSeamTolerance);
        }
        for (const std::string look : {"-MAIN", "-MAIN8"}) {
            SCOPED_TRACE(std::string(folder) + " target piece" + look);
            EXPECT_LE(seamBreaks(sheet, frame("L_R" + look), frame("L_D" + look), true), kAllowedBreaks);
            EXPECT_LE(seamBreaks(sheet, frame("L_U" + look), frame("L_L" + look), true), kAllowedBreaks);
            EXPECT_LE(seamBreaks(sheet, frame("L_R" + look), frame("L_U" + look), false), kAllowedBreaks);
            EXPECT_LE(seamBreaks(sheet, frame("L_D" + look), frame("L_L" + look), false), kAllowedBreaks);
        }
    }
}

// The two cells of a tacklo domino wobble together: in every ripple frame they still meet.
TEST_F(ArtAssets, TackloDominoCellsMeetInEveryRippleFrame) {
    for (const char* folder : kFolders) {
        const Sheet& sheet = s_sheets.at(folder).at("128-tacklo");
        int pairs = 0;
        for (const auto& [name, f] : sheet.frames) {
            const std::string rest = name.substr(3);
            if (name.rfind("U_R-", 0) == 0) {
                EXPECT_LE(seamBreaks(sheet, f, sheet.frames.at("U_L" + rest), true), kAllowedBreaks) << folder << " " << name;
                ++pairs;
            }
            if (name.rfind("U_D-", 0) == 0) {
                EXPECT_LE(seamBreaks(sheet, f, sheet.frames.at("U_U" + rest), false), kAllowedBreaks) << folder << " " << name;
                ++pairs;
            }
        }
        EXPECT_GT(pairs, 0) << folder;
    }
}

}  // namespace
