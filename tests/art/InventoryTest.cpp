// The inventory files: the reader's checks, and the repository's inventory against the names
// the game builds from its own rules (so that a name the code can form is never missing).
#include "Inventory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Runs the inventory parser over hand-written frame and sheet lists, then checks the repository's
// own two lists against names assembled in the tests. A fixture loads the real files before each
// of its tests and gathers the frame names into a set. The tests build the expected names in a
// vector and pass it to one shared check, which reports those absent from the set. That check
// works in one direction, so an extra frame passes; only the sheet list and the contents of the
// numbered background sheets are compared exactly.
struct BadInventory {
    const char* what;
    const char* frames;
    const char* sheets;
    const char* message;  // a part of the expected error
};

TEST(InventoryReader, RejectsMalformedInventories) {
    const BadInventory cases[] = {
        {"a frame line with one field", "grid-square\n", "game\n", "frames.txt:1"},
        {"a frame line with three fields", "# header\ngrid-square game extra\n", "game\n", "frames.txt:2"},
        {"a sheet that is not listed", "grid-square game\npit ui/misc\n", "game\n", "'ui/misc' is not in sheets.txt"},
        {"a frame listed twice", "pit game\npit game\n", "game\n", "'pit' is listed twice"},
        {"a sheet listed twice", "pit game\n", "game\ngame\n", "listed twice"},
        {"a sheet line with two fields", "pit game\n", "game trophy\n", "sheets.txt:1"},
        {"a sheet without frames", "pit game\n", "game\ntrophy\n", "'trophy' holds no frame"},
    };
    for (const auto& c : cases) {
        // A new Inventory for each case keeps entries taken in before one failure from causing, or
        // hiding, the next.
        Inventory inv;
        std::string error;
        EXPECT_FALSE(inv.parse(c.frames, c.sheets, error)) << c.what;
        // Only a fragment has to match, so the wording around it may change, but the position or
        // quoted name must stay.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(InventoryReader, ReadsEntriesAndSkipsCommentsAndBlankLines) {
    Inventory inv;
    std::string error;
    // The input mixes what the reader must drop (a whole-line comment, a blank line, a trailing
    // comment, leading spaces) with three real entries.
    ASSERT_TRUE(inv.parse("# frames\n\npit game   # the gem's hole\n  cup ui/legacy\ngrid-square game\n",
                          "ui/legacy\n# comment\ngame\n", error))
        << error;
    // Order is part of the contract: sheets come back as listed, where sorting would put game
    // before ui/legacy.
    EXPECT_EQ(inv.sheets(), (std::vector<std::string>{"ui/legacy", "game"}));
    // The frames of one sheet keep their file order even when a frame of another sheet stands
    // between them, as cup does here.
    EXPECT_EQ(inv.framesOf("game"), (std::vector<std::string>{"pit", "grid-square"}));
    // Fatal on a wrong count, because the next checks index element 1.
    ASSERT_EQ(inv.frames().size(), 3u);
    EXPECT_EQ(inv.frames()[1].name, "cup");
    EXPECT_EQ(inv.frames()[1].line, 4);
}

class RepositoryInventory : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so an unreadable inventory gives
    // one error with its reason and not a long list of missing names.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_inventory.load(std::string(TACKLO_INVENTORY_DIR) + "/frames.txt",
                                     std::string(TACKLO_INVENTORY_DIR) + "/sheets.txt", error))
            << error;
        for (const auto& f : m_inventory.frames()) m_names.insert(f.name);
    }

    // Uses EXPECT, so one run lists every missing name. The rule text only labels the failure, and
    // a name given twice does no harm.
    void expectAll(const std::vector<std::string>& names, const char* rule) {
        for (const auto& n : names) EXPECT_TRUE(m_names.count(n)) << rule << ": " << n << " is missing";
    }

    Inventory m_inventory;
    // The names of all sheets together. A lookup here proves that a frame exists, not which sheet
    // holds it; framesOf answers that.
    std::set<std::string> m_names;
};

// Twenty prefixes of three characters each, shared by the board and picker tests. A prefix added
// here adds eight expected board names and nine expected picker names.
const std::vector<std::string> kPrefixes = {"B__", "M__", "H_U", "H_R", "U_U", "U_R", "U_D", "U_L", "L_U", "L_R",
                                            "L_D", "L_L", "C_U", "C_R", "C_D", "C_L", "I_U", "I_R", "I_D", "I_L"};

TEST_F(RepositoryInventory, ListsTheSheetsStartUpAndTheScreensLoad) {
    std::vector<std::string> expected = {"ui/mouse", "ui/legacy", "backgrounds/splash", "backgrounds/splash-landscape",
                                         "48-pieces", "128-pieces", "128-tacklo", "game", "ui/misc", "trophy"};
    // Twelve numbered backgrounds join the ten fixed sheets, which makes 22 expected names.
    for (int i = 0; i <= 11; ++i) expected.push_back("backgrounds/background-" + std::to_string(i));
    const std::set<std::string> listed(m_inventory.sheets().begin(), m_inventory.sheets().end());
    for (const auto& s : expected) EXPECT_TRUE(listed.count(s)) << s;
    // With each expected sheet found and no name repeated in the expected list, equal sizes mean
    // that no other sheet is listed. A new sheet therefore has to be added to this test as well.
    EXPECT_EQ(listed.size(), expected.size());
}

// Board cells: prefix + "-" + colour name; the target piece's square codes with "-MAIN", and
// "8" after it on a bonus puzzle; a highlight per prefix.
TEST_F(RepositoryInventory, HoldsEveryBoardCellName) {
    std::vector<std::string> names;
    for (const auto& p : kPrefixes) {
        // Seven colours and one highlight per prefix give 160 names, such as U_R-blue and
        // U_R-highlight.
        for (const char* c : {"turquoise", "yellow", "blue", "green", "purple", "orange", "pink"}) names.push_back(p + "-" + c);
        names.push_back(p + "-highlight");
    }
    // Only the four L_ prefixes have target piece frames, each plain and with the 8, which adds
    // eight names.
    for (const char* p : {"L_U", "L_R", "L_D", "L_L"}) {
        names.push_back(std::string(p) + "-MAIN");
        names.push_back(std::string(p) + "-MAIN8");
    }
    expectAll(names, "board cells");
}

// Picker cells: colour index 0..7 with 5 (and anything above 7) adding no colour, then "X";
// tacklo cells "-tackloX"; the marked piece "-MAIN", "8" on bonus icons, "X".
TEST_F(RepositoryInventory, HoldsEveryPickerCellName) {
    // The position in this array is the colour index. Index 5 is the empty suffix, so prefix U_R
    // gives U_RX there and U_R-blueX at index 0.
    const char* suffixes[] = {"-blue", "-green", "-orange", "-pink", "-purple", "", "-turquoise", "-yellow"};
    std::vector<std::string> names;
    for (const auto& p : kPrefixes) {
        for (const char* s : suffixes) names.push_back(p + s + "X");
        names.push_back(p + "-tackloX");
    }
    for (const char* p : {"L_U", "L_R", "L_D", "L_L"}) {
        // The X comes last, after the 8 where there is one: L_U-MAINX and L_U-MAIN8X.
        names.push_back(std::string(p) + "-MAINX");
        names.push_back(std::string(p) + "-MAIN8X");
    }
    expectAll(names, "picker cells");
}

// The ripple frame table: five groups by cell code, records 0..24 as the board draws them.
TEST_F(RepositoryInventory, HoldsEveryRippleFrameAndJoinMarker) {
    const char* levels[] = {"2", "3", "5", "7", "9"};
    std::vector<std::string> names;
    for (const char* l : levels) names.push_back(std::string("B__-tacklo_Rip") + l);
    // B__ has directed frames for levels 2, 3 and 5 only, while its undirected frames cover all
    // five levels. The 2 that ends a direction is fixed and does not follow the level, as in
    // B__-tacklo_Rip5_L2.
    for (const char* d : {"_L2", "_R2", "_U2", "_D2"}) {
        for (const char* l : {"2", "3", "5"}) names.push_back(std::string("B__-tacklo_Rip") + l + d);
    }
    // Each of these prefixes has just two directions, up and down for U_U and U_D, left and right
    // for U_R and U_L. Every level needs the undirected frame and both directed ones, so the table
    // yields 4 x 5 x 3 = 60 names.
    const std::pair<const char*, std::vector<const char*>> groups[] = {
        {"U_U", {"_U2", "_D2"}}, {"U_D", {"_U2", "_D2"}}, {"U_R", {"_L2", "_R2"}}, {"U_L", {"_L2", "_R2"}}};
    for (const auto& [p, dirs] : groups) {
        for (const char* l : levels) {
            names.push_back(std::string(p) + "-tacklo_Rip" + l);
            for (const char* d : dirs) names.push_back(std::string(p) + "-tacklo_Rip" + l + d);
        }
    }
    // The join markers count from 0, unlike the creature frames below, which start at 1.
    for (int i = 0; i < 3; ++i) {
        names.push_back("up_down_" + std::to_string(i));
        names.push_back("left_right_" + std::to_string(i));
    }
    expectAll(names, "ripple frames");
}

TEST_F(RepositoryInventory, HoldsEveryCreatureGemAndButterflyFrame) {
    std::vector<std::string> names;
    // Every shape comes in every colour, which makes 20 names such as gem_red.
    for (const char* shape : {"square_", "gem_", "diam_", "swirl_", "diamond_"}) {
        for (const char* colour : {"red", "blue", "green", "yellow"}) names.push_back(std::string(shape) + colour);
    }
    for (int i = 1; i <= 8; ++i) names.push_back("frogC_" + std::to_string(i));
    for (int i = 1; i <= 11; ++i) names.push_back("mole_" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) {
        names.push_back("ladybird_" + std::to_string(i));
        names.push_back("ladybird_fly_" + std::to_string(i));
    }
    // kinds 1..8 show pictures 1..7; poses 0..3 are "1", "2", "3L", "3R", higher poses their number
    for (int picture = 1; picture <= 7; ++picture) {
        // Seven poses for each of seven pictures give 49 names. The fourth pose of picture 3 is
        // butterfly3_003R: the number 3 is used twice, told apart by L and R, so pose 4 is named
        // 4.
        for (const char* pose : {"1", "2", "3L", "3R", "4", "5", "6"}) {
            names.push_back("butterfly" + std::to_string(picture) + "_00" + pose);
        }
    }
    expectAll(names, "creatures");
}

TEST_F(RepositoryInventory, HoldsEveryTrophyMedalAndBackground) {
    std::vector<std::string> names = {
        "1_solved_all_levels", "2_frog", "3_solved_all_novice", "4_solved_all_easy", "5_solved_all_medium",
        "6_solved_all_hard", "7_solved_all_difficult", "8_solved_all_bonus", "9_gem", "10_upgrade_silver_gold",
        "11_upgrade_bronze_silver", "12_upgrade_bronze_gold", "13_solved_1_novice", "14_solved_1_easy",
        "15_solved_1_medium", "16_solved_1_hard", "17_solved_1_difficult", "18_perfect_gold", "19_2_golds",
        "20_5_golds", "21_ladybird", "22_tutorial", "23_mole"};
    // The pgold grade has medals in both sizes but no progress frame, hence the shorter list in
    // the next loop.
    for (const char* m : {"bronze", "silver", "gold", "pgold"}) {
        names.push_back(std::string("medal-") + m + "-64");
        names.push_back(std::string("medal-") + m + "-256");
    }
    for (const char* m : {"bronze", "silver", "gold"}) names.push_back(std::string("progress_") + m);
    for (int i = 0; i <= 11; ++i) names.push_back("background" + std::to_string(i));
    expectAll(names, "awards and backgrounds");
    for (int i = 0; i <= 11; ++i) {
        // The name check above would pass with a background in any sheet. This one requires
        // background7 to be the sole frame of backgrounds/background-7, and so on for all twelve.
        EXPECT_EQ(m_inventory.framesOf("backgrounds/background-" + std::to_string(i)),
                  std::vector<std::string>{"background" + std::to_string(i)});
    }
}

}  // namespace
