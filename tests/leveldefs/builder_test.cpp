// One entry from one loaded puzzle: tile codes of the classified shapes on the upright board,
// tacklo flags, the play screen's colours, 99 for the target piece, and empty entries for
// puzzles that do not load or do not fit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelDefFixtures.h"
#include "LevelDefBuilder.h"
#include "LevelDefTable.h"

namespace {

DecodedEntry bytesOf(const LevelDef& def) {
    std::vector<std::uint8_t> bytes(kEntrySize, 0xee);
    LevelDefTable::encodeEntry(def, bytes.data());
    return decodeEntry(bytes, 0);
}

class LevelDefBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { m_engine->setCatalogue(m_catalogue.view()); }

    std::unique_ptr<CTackloEngine> m_engine = std::make_unique<CTackloEngine>();
    CFixtureCatalogue m_catalogue = leveldefs::catalogue();
    LevelDefBuilder m_builder{*m_engine};
};

TEST_F(LevelDefBuilderTest, EntryIsTheUprightPictureOfTheClassifiedShapes) {
    const struct {
        int number;
        UprightPicture picture;
        const char* what;
    } cases[] = {
        {leveldefs::kMixedNumber, leveldefs::mixedPicture(), "mixed pieces"},
        {1, leveldefs::tutorialPicture(), "target piece alone"},
        {leveldefs::kFullBoardNumber, leveldefs::fullBoardPicture(), "every cell of 5 x 7"},
    };
    for (const auto& c : cases) {
        LevelDef def;
        const LevelDefResult result = m_builder.build(c.number, def);
        EXPECT_EQ(result.m_outcome, LevelDefOutcome::Built) << c.what;
        expectPicture(bytesOf(def), c.picture, c.what);
    }
}

TEST_F(LevelDefBuilderTest, PuzzleThatDoesNotLoadLeavesNothingOfTheLastOne) {
    for (int number : {leveldefs::kLastNumber + 1, 600}) {
        LevelDef def;
        ASSERT_EQ(m_builder.build(leveldefs::kMixedNumber, def).m_outcome, LevelDefOutcome::Built);
        const LevelDefResult result = m_builder.build(number, def);
        EXPECT_EQ(result.m_outcome, LevelDefOutcome::NotLoaded) << number;
        EXPECT_TRUE(isEmpty(bytesOf(def))) << number << "\n" << bytesOf(def);
    }
}

TEST(LevelDefFitTest, BoardBeyondFiveByFiveOrSevenIsRefusedAndLeftEmpty) {
    const std::string wide(6, '.');
    const struct {
        TFixturePuzzle puzzle;
        int width;
        int height;
    } cases[] = {
        // Square boards are turned but stay as wide as they were.
        {{{"11....", "11....", wide, wide, wide, wide},
          {"%%%%11", "%%%%11", "%%%%%%", "%%%%%%", "%%%%%%", "%%%%%%"},
          {}},
         6, 6},
        // Eight columns stand eight rows tall.
        {{{"11......", "11......", "........", "........", "........"},
          {"%%%%%%11", "%%%%%%11", "%%%%%%%%", "%%%%%%%%", "%%%%%%%%"},
          {}},
         5, 8},
    };
    auto engine = std::make_unique<CTackloEngine>();
    for (const auto& c : cases) {
        const CFixtureCatalogue catalogue({fixtures::tutorialOne(), c.puzzle}, {}, {});
        engine->setCatalogue(catalogue.view());
        LevelDefBuilder builder(*engine);
        LevelDef def;
        ASSERT_EQ(builder.build(1, def).m_outcome, LevelDefOutcome::Built);
        const LevelDefResult result = builder.build(2, def);
        EXPECT_EQ(result.m_outcome, LevelDefOutcome::DoesNotFit);
        EXPECT_EQ(result.m_width, c.width);
        EXPECT_EQ(result.m_height, c.height);
        EXPECT_TRUE(isEmpty(bytesOf(def))) << bytesOf(def);

        LevelDefTable table;
        std::string error;
        EXPECT_FALSE(table.build(*engine, error));
        EXPECT_NE(error.find("level puzzle 2 "), std::string::npos) << error;
    }
}

// The icon must show a piece in the colour the play screen draws it: the play screen names the
// engine's colours 1..7, the picker reads a palette index into its own suffix table.
TEST(LevelDefPaletteTest, EveryEngineColourKeepsItsNameInThePicker) {
    const char* const playScreenName[8] = {nullptr, "turquoise", "yellow", "blue", "green",
                                           "purple", "orange", "pink"};
    const char* const pickerSuffix[8] = {"-blue", "-green", "-orange", "-pink", "-purple", "", "-turquoise",
                                         "-yellow"};
    for (int colour = 1; colour <= 7; ++colour) {
        const int index = LevelDefBuilder::paletteIndex(colour);
        ASSERT_GE(index, 0);
        ASSERT_LE(index, 7);
        EXPECT_EQ(std::string(pickerSuffix[index]), std::string("-") + playScreenName[colour]) << colour;
    }
    // Out of range, the play screen falls back to index 7.
    for (int colour : {0, 8, -1, 99}) {
        EXPECT_EQ(LevelDefBuilder::paletteIndex(colour), 7) << colour;
    }
}

}  // namespace
